// A frame's damage cut into banded rectangles must be exactly the union of
// what was added (the pixels of Qt's own region of it), its rectangles
// disjoint and in the order a region keeps them; merged with slack, it must still cover
// all of it; a difference must be the pixels of one rectangle outside the
// other.
#include "qt/render/dirty_rects.h"

#include <QRegion>

#include <gtest/gtest.h>

namespace rollumo {
namespace {

// The same sets every run.
class Numbers {
public:
    int next(int below)
    {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<int>((state_ >> 33) % static_cast<unsigned long long>(below));
    }

private:
    unsigned long long state_ = 21;
};

QRect someRect(Numbers& n) { return QRect(n.next(200) - 20, n.next(200) - 20, n.next(60) + 1, n.next(60) + 1); }

TEST(DirtyRects, BandedRectanglesAreTheUnionAsQtHoldsIt)
{
    Numbers n;
    DirtyRects dirty;
    for (int round = 0; round < 500; ++round) {
        dirty.clear();
        QRegion expected;
        const int count = n.next(12) + 1;
        for (int i = 0; i < count; ++i) {
            const QRect r = someRect(n);
            dirty.add(r);
            expected += r;
        }
        const QRect clip = round % 3 == 0 ? QRect(0, 0, 150, 150) : QRect();
        if (!clip.isNull()) expected &= clip;
        dirty.settle(0, clip);
        const auto rects = dirty.rects();
        // The same pixels (Qt does not always join alike bands that touch).
        ASSERT_TRUE(dirty.region().xored(expected).isEmpty()) << "round " << round;
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j)
                ASSERT_FALSE(rects[i].intersects(rects[j])) << "round " << round;
            if (i > 0) {
                ASSERT_TRUE(rects[i - 1].top() < rects[i].top() ||
                            (rects[i - 1].top() == rects[i].top() && rects[i - 1].right() + 1 < rects[i].left()))
                    << "round " << round;
            }
        }
    }
}

TEST(DirtyRects, MergedWithSlackTheyStillCoverAll)
{
    Numbers n;
    DirtyRects dirty;
    for (int round = 0; round < 300; ++round) {
        dirty.clear();
        QRegion added;
        for (int i = 0; i < 8; ++i) {
            const QRect r = someRect(n);
            dirty.add(r);
            added += r;
        }
        dirty.settle(1024);
        EXPECT_TRUE((added - dirty.region()).isEmpty()) << "round " << round;
    }
}

TEST(DirtyRects, ADifferenceIsThePixelsOfOneOutsideTheOther)
{
    Numbers n;
    DirtyRects dirty;
    for (int round = 0; round < 500; ++round) {
        const QRect a = someRect(n), b = someRect(n);
        dirty.clear();
        dirty.addDifference(a, b);
        dirty.settle(0);
        EXPECT_TRUE(dirty.region().xored(QRegion(a).subtracted(b)).isEmpty()) << "round " << round;
    }
}

} // namespace
} // namespace rollumo
