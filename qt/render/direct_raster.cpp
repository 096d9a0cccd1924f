#include "qt/render/direct_raster.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rollumo {

namespace {

// Qt's x * a / 255 on the four bytes of a pixel at once, rounded as its
// raster engine rounds it.
inline quint32 byteMul(quint32 x, quint32 a)
{
    quint32 t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// Source-over, premultiplied: an opaque pixel replaces, a clear one leaves
// the destination, the others blend.
inline void blendPixel(quint32& d, quint32 s)
{
    if (s >= 0xff000000u) d = s;
    else if (s != 0) d = s + byteMul(d, 255 - (s >> 24));
}

// A cached image is mostly wholly opaque or wholly clear, its blending pixels on
// a thin edge: four at a time are told apart and moved whole.
void blendLine(quint32* dst, const quint32* src, int n)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i opaque = _mm_set1_epi32(255), clear = _mm_setzero_si128();
    for (; x + 4 <= n; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, clear)) == 0xFFFF) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), opaque)) == 0xFFFF) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
            continue;
        }
        for (int k = x; k < x + 4; ++k) blendPixel(dst[k], src[k]);
    }
#endif
    for (; x < n; ++x) blendPixel(dst[x], src[x]);
}

} // namespace

quint32 sourceOver(quint32 destination, quint32 source)
{
    blendPixel(destination, source);
    return destination;
}

std::optional<DirectRaster> DirectRaster::of(QImage& image)
{
    if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32_Premultiplied)
        return std::nullopt;
    // Written through bits(), a shared image would be copied first, away
    // from where the caller paints.
    if (!image.isDetached()) return std::nullopt;
    return DirectRaster(image.bits(), image.bytesPerLine(), image.rect());
}

void DirectRaster::fillRect(const QRect& device, QRgb color)
{
    const QRect r = device & clip_;
    if (r.isEmpty()) return;
    const quint32 value = color; // opaque: premultiplied as it is
    for (int y = r.top(); y <= r.bottom(); ++y) std::fill_n(line(y) + r.left(), r.width(), value);
}

void DirectRaster::drawImage(const QPoint& device, const QImage& image)
{
    const QRect at(device, image.size());
    const QRect r = at & clip_;
    if (r.isEmpty()) return;
    const bool opaque = image.format() == QImage::Format_RGB32;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* src = reinterpret_cast<const quint32*>(image.constScanLine(y - at.top())) + (r.left() - at.left());
        quint32* dst = line(y) + r.left();
        if (opaque) {
            std::copy_n(src, r.width(), dst);
            continue;
        }
        blendLine(dst, src, r.width());
    }
}

} // namespace rollumo
