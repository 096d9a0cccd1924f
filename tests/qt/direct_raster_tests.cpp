// The fast path's blend must be QPainter's source-over to the bit, on any
// premultiplied pixel and on both kinds of window image, through the
// four-at-a-time path and the single pixels at a line's end, for one image
// and for two stacked as one.
#include "qt/render/direct_raster.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <random>

namespace rollumo {
namespace {

// A premultiplied pixel of alpha `a`: no channel above it.
quint32 premultiplied(std::mt19937& rng, int a)
{
    std::uniform_int_distribution<int> channel(0, a);
    return qRgba(channel(rng), channel(rng), channel(rng), a);
}

// Runs of clear, opaque and partly covering pixels, as on a cached shape:
// clear outside, opaque inside, blending on the edge.
QImage randomImage(std::mt19937& rng, QSize size, QImage::Format format)
{
    std::uniform_int_distribution<int> kind(0, 2), run(1, 9), byte(0, 255);
    QImage image(size, format);
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<quint32*>(image.scanLine(y));
        for (int x = 0; x < size.width();) {
            const int k = kind(rng);
            for (int n = run(rng); n > 0 && x < size.width(); --n, ++x) {
                const int a = format == QImage::Format_RGB32 || k == 1 ? 255 : k == 0 ? 0 : byte(rng);
                line[x] = premultiplied(rng, a);
            }
        }
    }
    return image;
}

TEST(DirectRaster, SourceOverIsQPaintersOnEveryKindOfPixel)
{
    std::mt19937 rng(12);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QImage source = randomImage(rng, {64, 64}, QImage::Format_ARGB32_Premultiplied);
        const QImage destination = randomImage(rng, {64, 64}, format);
        QImage byPainter = destination.copy();
        QPainter(&byPainter).drawImage(0, 0, source);
        QImage direct = destination.copy();
        for (int y = 0; y < 64; ++y) {
            auto* d = reinterpret_cast<quint32*>(direct.scanLine(y));
            const auto* s = reinterpret_cast<const quint32*>(source.constScanLine(y));
            for (int x = 0; x < 64; ++x) d[x] = sourceOver(d[x], s[x]);
        }
        EXPECT_TRUE(direct == byPainter) << "destination format " << format;
    }
}

TEST(DirectRaster, ImagesAndFillsLandAsQPainterPutsThem)
{
    std::mt19937 rng(7);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QImage destination = randomImage(rng, {50, 40}, format);
        // Odd widths leave single pixels after the groups of four; the
        // rectangles run past the image's edges and the clip.
        const QImage blended = randomImage(rng, {23, 17}, QImage::Format_ARGB32_Premultiplied);
        const QImage opaque = randomImage(rng, {9, 30}, QImage::Format_RGB32);
        const QRect clip(3, 2, 40, 35);
        const QRgb fill = qRgb(12, 200, 99);

        QImage byPainter = destination.copy();
        {
            QPainter p(&byPainter);
            p.setClipRect(clip);
            p.fillRect(QRect(-4, 30, 20, 20), QColor::fromRgba(fill));
            p.drawImage(QPoint(30, -3), blended);
            p.drawImage(QPoint(-2, 5), opaque);
            p.drawImage(QPoint(5, 6), blended);
        }
        QImage direct = destination.copy();
        auto raster = DirectRaster::of(direct);
        ASSERT_TRUE(raster);
        raster->setClip(clip);
        raster->fillRect(QRect(-4, 30, 20, 20), fill);
        const ImageRuns runs(blended);
        raster->drawImage(QPoint(30, -3), blended, &runs);
        raster->drawImage(QPoint(-2, 5), opaque, nullptr);
        raster->drawImage(QPoint(5, 6), blended, &runs);
        EXPECT_TRUE(direct == byPainter) << "destination format " << format;
    }
}

TEST(DirectRaster, TwoImagesStackedLandAsTheTwoLaidInTurn)
{
    std::mt19937 rng(3);
    for (const QImage::Format format : {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied}) {
        const QImage destination = randomImage(rng, {40, 30}, format);
        // Both blend on many pixels, where one blend of their source-over
        // would round otherwise.
        const QImage lower = randomImage(rng, {31, 21}, QImage::Format_ARGB32_Premultiplied);
        const QImage upper = randomImage(rng, {31, 21}, QImage::Format_ARGB32_Premultiplied);
        const QRect clip(2, 1, 30, 26);
        QImage byPainter = destination.copy();
        {
            QPainter p(&byPainter);
            p.setClipRect(clip);
            p.drawImage(QPoint(4, 7), lower);
            p.drawImage(QPoint(4, 7), upper);
        }
        const RunImage stack = stackImages(lower, upper);
        ASSERT_TRUE(stack.runs && stack.runs->layers());
        QImage direct = destination.copy();
        auto raster = DirectRaster::of(direct);
        ASSERT_TRUE(raster);
        raster->setClip(clip);
        raster->drawImage(QPoint(4, 7), stack.image, stack.runs.get());
        EXPECT_TRUE(direct == byPainter) << "destination format " << format;
    }
}

TEST(DirectRaster, TakesOnlyUnsharedThirtyTwoBitImages)
{
    QImage image(8, 8, QImage::Format_RGB32);
    EXPECT_TRUE(DirectRaster::of(image));
    const QImage shared = image;
    EXPECT_FALSE(DirectRaster::of(image)); // writing would detach it from the painter's copy
    QImage other(8, 8, QImage::Format_RGB16);
    EXPECT_FALSE(DirectRaster::of(other));
}

} // namespace
} // namespace rollumo
