// Labels drawn once and kept: laying out and drawing a caption is dear,
// and a label whose place a moving shape crosses is drawn again in every
// frame with the same text. A label paints its whole rectangle opaquely,
// background then text, so what lies below never shows through it: the
// kept image, laid on whole device pixels, is the label to the pixel.
#pragma once

#include "shell/controls.h"

#include <QImage>

#include <vector>

class QPainter;
class QRect;

namespace rollumo {

class LabelSprites {
public:
    // Draws a shown label at `rect` (logical pixels) from its kept image,
    // and true; false, drawing nothing, where the painter does not put it
    // on whole device pixels at one plain scale: the caller then draws it.
    bool draw(QPainter& painter, const Label& label, const QRect& rect);

    // The kept image of a shown label at `rect` drawn at `scale`.
    const QImage& image(const Label& label, const QRect& rect, qreal scale);

private:
    struct Sprite {
        Label look;   // what it shows; its place does not count
        QSize size;   // logical pixels
        qreal scale;  // device pixels per logical pixel
        QImage image;
    };

    std::vector<Sprite> sprites_;
};

} // namespace rollumo
