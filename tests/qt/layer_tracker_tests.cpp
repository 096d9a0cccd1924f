// Repainting only what changed: the dirty region of a tick that moved or recoloured.
#include "qt/render/layer_tracker.h"
#include "qt/render/twips.h"

#include <gtest/gtest.h>

namespace rollumo {
namespace {

struct Layer {
    Shape ball{{600, 600, 300, 300}, colors::red, true, {}};
    Shape wall{{3000, 0, 1500, 150}, colors::green, true, {}};
    Label text;
    Shape inFrame{{0, 0, 150, 150}, colors::blue, true, {}};
    std::vector<ControlRef> refs;
    LayerTracker tracker;

    Layer()
    {
        static_cast<Geometry&>(text) = {0, 1500, 1500, 300};
        text.Caption = std::string(1, '1'); // not "1": GCC 12 warns falsely (-Wrestrict) on it
        refs = {{"ball", &ball},
                {"wall", &wall},
                {"text", &text},
                {"frame", static_cast<Frame*>(nullptr)},
                {"inFrame", &inFrame, 3}};
        tracker.changes(refs, -1);
    }
    QRegion changes() { return tracker.changes(refs, -1); }
};

TEST(LayerTracker, AtFirstEveryVisibleControlIsNew)
{
    Layer l;
    LayerTracker fresh;
    const QRegion all = fresh.changes(l.refs, -1);
    EXPECT_TRUE(all.contains(pixelRect(l.ball)));
    EXPECT_TRUE(all.contains(pixelRect(l.wall)));
    EXPECT_TRUE(all.contains(pixelRect(l.text)));
    // The shape in the frame belongs to the frame's own layer.
    EXPECT_FALSE(all.intersects(pixelRect(l.inFrame)));
}

TEST(LayerTracker, NothingChangedNothingToRepaint)
{
    Layer l;
    EXPECT_TRUE(l.changes().isEmpty());
    l.ball.Left += 5; // a third of a pixel: the same pixels
    EXPECT_TRUE(l.changes().isEmpty());
}

TEST(LayerTracker, AChangeRepaintsTheOldPlaceAndTheNew)
{
    Layer l;
    const QRect was = pixelRect(l.ball);
    l.ball.Left += 1500;
    const QRegion r = l.changes();
    EXPECT_TRUE(r.contains(was));
    EXPECT_TRUE(r.contains(pixelRect(l.ball)));
    EXPECT_FALSE(r.intersects(pixelRect(l.wall)));

    l.wall.BackColor = colors::red;
    EXPECT_EQ(l.changes(), QRegion(pixelRect(l.wall)));
    l.text.Caption = std::string(1, '2');
    EXPECT_EQ(l.changes(), QRegion(pixelRect(l.text)));
    l.text.font.setSize(20);
    EXPECT_EQ(l.changes(), QRegion(pixelRect(l.text)));
    l.wall.Visible = false; // hidden: its place is cleared
    EXPECT_EQ(l.changes(), QRegion(pixelRect(l.wall)));
    l.wall.Left = 0; // moved while hidden: nothing to draw
    EXPECT_TRUE(l.changes().isEmpty());
}

TEST(LayerTracker, ControlsOfOtherContainersAreNotItsConcern)
{
    Layer l;
    l.inFrame.BackColor = colors::white;
    EXPECT_TRUE(l.changes().isEmpty());
}

} // namespace
} // namespace rollumo
