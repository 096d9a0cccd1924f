// The game's faces and sizes on this system.
#include "qt/render/font_mapping.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace rollumo {
namespace {

TEST(FontMapping, PointsBecomeWholePixelsAtFourThirds)
{
    struct Case {
        Single points;
        int pixels;
    };
    for (const Case c : {Case{8.25f, 11}, Case{9.75f, 13}, Case{12, 16}, Case{13.5f, 18}, Case{18, 24}, Case{24, 32},
                         Case{36, 48}, Case{18.25f, 24}, Case{1000, 1333}}) {
        EXPECT_EQ(fontPixelSize(c.points), c.pixels) << c.points;
        EXPECT_EQ(toQFont(Font{"MS Sans Serif", c.points, false, false}).pixelSize(), c.pixels) << c.points;
    }
}

TEST(FontMapping, MissingFacesAreDrawnInTheFirstInstalledLookAlike)
{
    // An empty face is the screens' default, MS Sans Serif.
    for (std::string_view face : {"MS Sans Serif", "Agency FB", ""}) {
        SCOPED_TRACE(face);
        const QFontInfo info(toQFont(Font{face, 12, true, false}));
        const QStringList candidates = substitutesFor(face);
        ASSERT_FALSE(candidates.isEmpty());
        // The face drawn is one of the chosen look-alikes, not whatever
        // the system's fallback would be.
        EXPECT_TRUE(candidates.contains(info.family())) << info.family().toStdString();
        EXPECT_EQ(info.pixelSize(), 16);
    }
}

} // namespace
} // namespace rollumo
