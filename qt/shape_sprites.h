// Curved shapes (ovals, rounded rectangles) drawn once and kept: flattening
// and filling their antialiased outlines is the dearest part of a frame,
// and the same few looks come back in every one. Each look is kept per
// size, colours and device pixel ratio as two layers, the border pass and
// the fill pass, each one colour with the outline's coverage as alpha.
// Laying them in turn over the window blends exactly as drawing the two
// passes there does, so the pixels are the same.
#pragma once

#include "shell/controls.h"

#include <QImage>

#include <vector>

class QPainter;
class QRect;

namespace rollumo {

class ShapeSprites {
public:
    // Draws a curved shape at `rect` (logical pixels) from its sprites, and
    // true; false, drawing nothing, when the painter does not put the
    // shape on whole device pixels at one plain scale, or the look depends
    // on where it lies (a hatch): the caller then draws it directly.
    bool draw(QPainter& painter, const Shape& shape, const QRect& rect);

    std::size_t size() const { return sprites_.size(); }

private:
    struct Key {
        Outline outline;
        Fill fill;
        Color fillColor;    // the solid fill's colour
        bool bordered;
        Color borderColor;
        int width, height;  // logical pixels
        qreal scale;        // device pixels per logical pixel

        bool operator==(const Key&) const = default;
    };
    struct Sprite {
        Key key;
        QImage border;   // null without a border
        QImage fill;
    };

    static Sprite build(const Key& key, const Shape& shape);

    std::vector<Sprite> sprites_;   // a handful: a look per kind of curved shape
};

} // namespace rollumo
