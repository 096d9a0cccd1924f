#include "qt/render/font_mapping.h"

#include <cmath>

namespace rollumo {

namespace {

// MS Sans Serif is a plain, compact UI sans; Liberation Sans keeps its
// proportions at small sizes.
const QStringList kSansSubstitutes{"Liberation Sans", "DejaVu Sans", "Sans Serif"};
// Agency FB is a narrow, tall, squarish display face: Open DIN has its
// shape, lower case included; Routed Gothic Narrow comes next.
const QStringList kTitleSubstitutes{"OSP-DIN", "Routed Gothic Narrow", "DejaVu Sans Condensed", "Sans Serif"};

QString faceName(std::string_view face)
{
    if (face.empty()) face = faces::screenDefault;
    return QString::fromUtf8(face.data(), qsizetype(face.size()));
}

} // namespace

int fontPixelSize(Single points)
{
    const int px = static_cast<int>(std::floor(double(points) * 4 / 3 + 0.5));
    return px < 1 ? 1 : px;
}

QFont toQFont(const Font& font)
{
    QFont f(faceName(font.face));
    f.setPixelSize(fontPixelSize(font.size));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

QStringList substitutesFor(std::string_view face)
{
    const QString name = faceName(face);
    if (name == faceName(faces::sansSerif)) return kSansSubstitutes;
    if (name == faceName(faces::title)) return kTitleSubstitutes;
    return {};
}

void installFontSubstitutions()
{
    QFont::insertSubstitutions(faceName(faces::sansSerif), kSansSubstitutes);
    QFont::insertSubstitutions(faceName(faces::title), kTitleSubstitutes);
}

} // namespace rollumo
