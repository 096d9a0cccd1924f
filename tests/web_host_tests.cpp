// The web host's changes, natively: a tick batch tells its moved shapes as
// numbers beside the JSON, each one the model's place in pixels, in order
// with the other changes.
#include "web/host/web_game.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace rollumo {
namespace {

// The (from, n) of each moves op in a list of changes, in order.
std::vector<std::pair<std::size_t, std::size_t>> movesOps(const std::string& changes)
{
    static const std::string from = R"({"op":"moves","from":)", n = R"(,"n":)";
    std::vector<std::pair<std::size_t, std::size_t>> ops;
    for (std::size_t at = changes.find(from); at != std::string::npos; at = changes.find(from, at + 1)) {
        std::size_t end = 0;
        const std::size_t first = std::stoul(changes.substr(at + from.size()), &end);
        const std::size_t count = std::stoul(changes.substr(at + from.size() + end + n.size()));
        ops.emplace_back(first, count);
    }
    return ops;
}

TEST(WebHostChanges, EveryFrameOfPlayTellsItsMovesAsTheModelsPlaces)
{
    WebGame::Nanos wall = 0;
    WebGame game("--difficulty easy", [&] { return wall; });
    game.start(0);
    game.host.click(ScreenId::frmstart, *game.program.frmstart.find("opt(0)"));
    game.host.click(ScreenId::frmstart, *game.program.frmstart.find("cmdplay"));
    ASSERT_NE(game.host.takeChanges().find("\"op\":\"open\""), std::string::npos);
    const auto controls = game.program.frmgame.controls();
    std::size_t told = 0;
    // Two seconds of frames at 60 a second: the obstacles go to and fro.
    for (int frame = 1; frame <= 120; ++frame) {
        wall = frame * 1'000'000'000LL / 60;
        game.frame(wall);
        const std::string changes = game.host.takeChanges();
        ASSERT_EQ(changes.find("\"op\":\"move\""), std::string::npos) << changes;
        const std::vector<std::int32_t>& numbers = game.host.sentMoves();
        std::size_t next = 0;
        for (const auto& [first, count] : movesOps(changes)) {
            EXPECT_EQ(first, next) << changes; // runs follow one another
            next += count;
        }
        ASSERT_EQ(numbers.size(), 4 * next) << changes;
        for (std::size_t k = 0; k < numbers.size(); k += 4) {
            ASSERT_EQ(numbers[k], static_cast<int>(ScreenId::frmgame));
            const auto i = static_cast<std::size_t>(numbers[k + 1]);
            ASSERT_LT(i, controls.size());
            const ControlRef& c = controls[i];
            const ControlView view = viewOf(c, controls);
            EXPECT_EQ(view.kind, ControlView::Kind::Shape) << c.name;
            EXPECT_EQ(numbers[k + 2], view.x) << c.name;
            EXPECT_EQ(numbers[k + 3], view.y) << c.name;
        }
        told += next;
    }
    EXPECT_GT(told, 120u); // several shapes move each frame
}

} // namespace
} // namespace rollumo
