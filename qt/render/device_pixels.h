// Logical pixels to device pixels at a window's scale, which need not be
// whole (--scale 1.5) nor above one (--scale 0.5). Qt's painter maps
// neither case onto whole device pixels, so the paint list is laid out in
// device pixels itself: every edge is rounded once, so that controls that
// touch in logical pixels touch in device pixels too, and at a whole scale
// the mapping is the plain product.
#pragma once

#include <QRect>
#include <QRegion>

#include <cmath>

namespace rollumo {

inline int deviceEdge(int logical, qreal scale) { return static_cast<int>(std::floor(logical * scale + 0.5)); }

inline QRect deviceRect(const QRect& logical, qreal scale)
{
    if (scale == 1) return logical;
    const int left = deviceEdge(logical.left(), scale), top = deviceEdge(logical.top(), scale);
    return {left, top, deviceEdge(logical.left() + logical.width(), scale) - left,
            deviceEdge(logical.top() + logical.height(), scale) - top};
}

// The logical pixels that hold a device rectangle whole: what to ask Qt to
// repaint or flush so that every device pixel of it goes out.
inline QRect logicalCover(const QRect& device, qreal scale)
{
    if (scale == 1) return device;
    const int left = static_cast<int>(std::floor(device.left() / scale));
    const int top = static_cast<int>(std::floor(device.top() / scale));
    const int right = static_cast<int>(std::ceil((device.left() + device.width()) / scale));
    const int bottom = static_cast<int>(std::ceil((device.top() + device.height()) / scale));
    return {left, top, right - left, bottom - top};
}

inline QRegion logicalCover(const QRegion& device, qreal scale)
{
    if (scale == 1) return device;
    QRegion out;
    for (const QRect& r : device) out += logicalCover(r, scale);
    return out;
}

// The device pixels a logical region covers, each rectangle widened to
// whole device pixels.
inline QRegion deviceCover(const QRegion& logical, qreal scale)
{
    if (scale == 1) return logical;
    QRegion out;
    for (const QRect& r : logical) {
        const int left = static_cast<int>(std::floor(r.left() * scale));
        const int top = static_cast<int>(std::floor(r.top() * scale));
        const int right = static_cast<int>(std::ceil((r.left() + r.width()) * scale));
        const int bottom = static_cast<int>(std::ceil((r.top() + r.height()) * scale));
        out += QRect(left, top, right - left, bottom - top);
    }
    return out;
}

} // namespace rollumo
