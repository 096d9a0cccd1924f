// Fills and image blends written straight into the 32-bit image a painter
// paints on. A frame of the play window is a few dozen small fills and
// blends; through QPainter each one walks a long way through Qt (state,
// clipping, span functions), and between two frames, a sixty-fourth of a
// second apart, that code has left the processor's caches. These loops
// are short and compute what Qt's raster engine computes for the same
// operations, to the pixel: an opaque fill stores the colour, and an image
// is laid source-over, premultiplied, with Qt's rounding.
#pragma once

#include <QColor>
#include <QImage>
#include <QRect>

#include <optional>

class QPainter;

namespace rollumo {

class DirectRaster {
public:
    // For a painter on a 32-bit image (RGB32 or premultiplied ARGB32) that
    // maps logical pixels to device pixels at a whole scale and a whole
    // offset; otherwise nothing, and the painter draws.
    static std::optional<DirectRaster> of(QPainter& painter);
    // For an image itself, at its device pixel ratio when that is whole.
    static std::optional<DirectRaster> of(QImage& image);

    int scale() const { return scale_; }

    // Everything below is cut to this rectangle (logical pixels).
    void setClip(const QRect& logical) { clip_ = toDevice(logical) & bounds_; }

    // An opaque colour over a rectangle (logical pixels).
    void fillRect(const QRect& logical, const QColor& color);
    void fillRect(int x, int y, int w, int h, const QColor& color) { fillRect(QRect(x, y, w, h), color); }

    // An image made at this scale (device pixels: RGB32, or premultiplied
    // ARGB32), its top-left corner at a logical point.
    void drawImage(const QPoint& logical, const QImage& image);

private:
    static std::optional<DirectRaster> of(QImage& image, qreal scale, qreal dx, qreal dy);
    DirectRaster(uchar* bits, qsizetype stride, const QRect& bounds, int scale, const QPoint& offset)
        : bits_(bits), stride_(stride), bounds_(bounds), clip_(bounds), scale_(scale), offset_(offset)
    {
    }

    QRect toDevice(const QRect& r) const
    {
        return {r.x() * scale_ + offset_.x(), r.y() * scale_ + offset_.y(), r.width() * scale_, r.height() * scale_};
    }
    quint32* line(int y) const { return reinterpret_cast<quint32*>(bits_ + y * stride_); }

    uchar* bits_;
    qsizetype stride_;
    QRect bounds_;   // the image, device pixels
    QRect clip_;     // device pixels
    int scale_;
    QPoint offset_;  // of logical (0, 0), device pixels
};

} // namespace rollumo
