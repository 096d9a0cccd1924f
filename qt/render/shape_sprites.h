// Shapes whose drawing is dear, drawn once and kept: curved shapes (ovals,
// rounded rectangles), whose antialiased outlines are flattened and filled
// afresh each time, and hatched rectangles, a fill per line. The same few
// looks come back in every frame. Each is kept per size, colours and device
// pixel ratio. A curved look is two layers, the border pass and the fill
// pass, each one colour with the outline's coverage as alpha: laid in turn
// over the window they blend exactly as the two passes drawn there do. A
// hatch is aligned to the window, so it is kept per phase of the pattern,
// its lines opaque and the rest clear. The pixels are the same either way.
#pragma once

#include "shell/controls.h"

#include <QImage>

#include <optional>
#include <vector>

class QPainter;
class QRect;

namespace rollumo {

class ShapeSprites {
public:
    // Draws a curved or hatched shape at `rect` (logical pixels) from its
    // sprites, and true; false, drawing nothing, for other shapes, for a
    // curved hatch, and where the painter does not put the shape on whole
    // device pixels at one plain scale: the caller then draws it directly.
    bool draw(QPainter& painter, const Shape& shape, const QRect& rect);

    // The two layers to lay in turn, border first (either may be null),
    // for a curved or hatched shape at `rect` drawn at `scale`; null for
    // the other shapes.
    struct Layers {
        const QImage* border;
        const QImage* fill;
    };
    std::optional<Layers> layers(const Shape& shape, const QRect& rect, qreal scale);

private:
    struct Key {
        Outline outline;
        Fill fill;
        Color fillColor;    // the solid fill's colour
        bool bordered;
        Color borderColor;
        int width, height;  // logical pixels
        qreal scale;        // device pixels per logical pixel
        int phase;          // a hatch's: left edge modulo the line spacing

        bool operator==(const Key&) const = default;
    };
    struct Sprite {
        Key key;
        QImage border;   // null without a border, and for a hatch
        QImage fill;     // a hatch's lines and border
    };

    static Sprite build(const Key& key, const Shape& shape);
    static bool kept(const ShapeLook& look);

    std::vector<Sprite> sprites_;   // a handful: a look per kind of curved shape
};

} // namespace rollumo
