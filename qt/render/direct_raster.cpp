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

// A run of blending pixels (no clear or opaque one among them): four at a
// time, then the rest one by one.
// Inlined: most runs are a pixel or two, shorter than a call.
[[gnu::always_inline]] inline void blendLine(quint32* dst, const quint32* src, int n)
{
    int x = 0;
#if defined(__SSE2__)
    const __m128i rb = _mm_set1_epi32(0x00ff00ff), full = _mm_set1_epi16(255), half = _mm_set1_epi16(0x80);
    // byteMul on four pixels, in 16-bit lanes: the same sums, so the same
    // rounding.
    const auto blend4 = [&](__m128i d, __m128i s) {
        __m128i a = _mm_srli_epi32(s, 24);
        a = _mm_sub_epi16(full, _mm_or_si128(a, _mm_slli_epi32(a, 16)));
        __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(d, 8), a);
        __m128i lo = _mm_mullo_epi16(_mm_and_si128(d, rb), a);
        lo = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(lo, _mm_srli_epi16(lo, 8)), half), 8);
        ag = _mm_andnot_si128(rb, _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), half));
        return _mm_add_epi32(s, _mm_or_si128(ag, lo));
    };
    for (; x + 4 <= n; x += 4) {
        auto* q = reinterpret_cast<__m128i*>(dst + x);
        _mm_storeu_si128(q, blend4(_mm_loadu_si128(q), _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x))));
    }
#endif
    for (; x < n; ++x) dst[x] = src[x] + byteMul(dst[x], 255 - (src[x] >> 24));
}

// QRect's & is a call into Qt, made for every item in every rectangle;
// `a` is not empty, `b` may be. Empty where they do not meet.
inline QRect common(const QRect& a, const QRect& b)
{
    const int left = std::max(a.left(), b.left()), right = std::min(a.right(), b.right());
    const int top = std::max(a.top(), b.top()), bottom = std::min(a.bottom(), b.bottom());
    if (left > right || top > bottom) return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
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
    if (device.isEmpty()) return;
    const QRect r = common(device, clip_);
    if (r.isEmpty()) return;
    const quint32 value = color; // opaque: premultiplied as it is
    for (int y = r.top(); y <= r.bottom(); ++y) std::fill_n(at(r.left(), y), r.width(), value);
}

void DirectRaster::drawImage(const QPoint& device, const QImage& image, const ImageRuns* runs)
{
    const QRect placed(device, image.size());
    if (placed.isEmpty()) return;
    const QRect r = common(placed, clip_);
    if (r.isEmpty()) return;
    const uchar* bits = image.constBits();
    const qsizetype stride = image.bytesPerLine();
    // The clip in the image's own columns.
    const int from = r.left() - placed.left(), to = r.right() + 1 - placed.left();
    for (int y = r.top(); y <= r.bottom(); ++y) {
        const auto* src = reinterpret_cast<const quint32*>(bits + (y - placed.top()) * stride) + from;
        quint32* dst = at(r.left(), y);
        if (!runs) {
            std::copy_n(src, r.width(), dst);
            continue;
        }
        for (const ImageRuns::Run& run : runs->row(y - placed.top())) {
            const int left = std::max(run.left, from), right = std::min(run.left + run.length, to);
            if (left >= right) continue;
            quint32* d = dst + (left - from);
            const quint32* s = src + (left - from);
            const int n = right - left;
            if (run.kind == ImageRuns::Kind::Opaque) {
                std::copy_n(s, n, d);
                continue;
            }
            if (run.kind == ImageRuns::Kind::Twice) blendLine(d, runs->lower(run) + (left - run.left), n);
            blendLine(d, s, n);
        }
    }
}

} // namespace rollumo
