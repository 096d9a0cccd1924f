#include "qt/render/font_mapping.h"

#include <cmath>
#include <string>
#include <vector>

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

QFont makeQFont(const Font& font)
{
    QFont f(faceName(font.face));
    f.setPixelSize(fontPixelSize(font.size));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

// The play screen redraws a label in the same font again and again: a
// QFont made once is shared by every copy, and making one allocates.
struct MadeFont {
    std::string face;
    Single size;
    bool bold, italic;
    QFont font;
};
constexpr std::size_t kMadeFonts = 16;

// Never destroyed: a QFont destroyed after the application at exit would
// reach into Qt's font cache, gone by then.
std::vector<MadeFont>& madeFonts()
{
    static auto* fonts = new std::vector<MadeFont>;
    return *fonts;
}

} // namespace

int fontPixelSize(Single points)
{
    const int px = static_cast<int>(std::floor(double(points) * 4 / 3 + 0.5));
    return px < 1 ? 1 : px;
}

QFont toQFont(const Font& font)
{
    std::vector<MadeFont>& made = madeFonts();
    for (const MadeFont& m : made)
        if (m.face == font.face && m.size == font.size && m.bold == font.bold && m.italic == font.italic) return m.font;
    if (made.size() == kMadeFonts) made.clear();
    made.push_back({std::string(font.face), font.size, font.bold, font.italic, makeQFont(font)});
    return made.back().font;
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
    madeFonts().clear(); // matched before the look-alikes were known
}

} // namespace rollumo
