// The fast path: fills and image blends written straight into a 32-bit
// image, in device pixels. A frame of the play window is a few dozen small
// fills and blends; through QPainter each one walks a long way through Qt
// (state, clipping, span functions), and between two frames, a
// sixty-fourth of a second apart, that code has left the processor's
// caches. These loops are short and compute what Qt's raster engine
// computes for the same operations, to the pixel: an opaque fill stores the
// colour, and an image is laid source-over, premultiplied, with Qt's
// rounding.
#pragma once

#include "qt/render/image_runs.h"

#include <QImage>
#include <QRect>
#include <QRgb>

#include <optional>

namespace rollumo {

// Source-over of one premultiplied pixel on another, rounded as Qt's raster
// engine rounds it.
quint32 sourceOver(quint32 destination, quint32 source);

class DirectRaster {
public:
    // For an RGB32 or premultiplied ARGB32 image that is not shared;
    // otherwise nothing.
    static std::optional<DirectRaster> of(QImage& image);
    // Rows of 32-bit pixels (RGB32) that hold the device pixels of `area`:
    // `bits` is its top-left pixel, `stride` the bytes from a row to the next.
    static DirectRaster over(quint32* bits, qsizetype stride, const QRect& area)
    {
        return DirectRaster(reinterpret_cast<uchar*>(bits), stride, area);
    }

    // Everything below is cut to this rectangle.
    void setClip(const QRect& device) { clip_ = device & bounds_; }

    // An opaque colour over a rectangle.
    void fillRect(const QRect& device, QRgb color);
    // An image with its top-left corner at a point: an RGB32 one (no runs)
    // copied, a premultiplied ARGB32 one laid by its runs, opaque ones
    // copied, clear pixels left alone.
    void drawImage(const QPoint& device, const QImage& image, const ImageRuns* runs);

private:
    DirectRaster(uchar* bits, qsizetype stride, const QRect& bounds)
        : bits_(bits), stride_(stride), bounds_(bounds), clip_(bounds)
    {
    }
    // The pixel at (x, y), inside bounds_.
    quint32* at(int x, int y) const
    {
        return reinterpret_cast<quint32*>(bits_ + (y - bounds_.top()) * stride_) + (x - bounds_.left());
    }

    uchar* bits_;      // bounds_'s top-left pixel
    qsizetype stride_; // bytes
    QRect bounds_;     // the pixels held
    QRect clip_;
};

} // namespace rollumo
