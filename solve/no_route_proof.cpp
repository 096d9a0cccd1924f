// Where the layout alone shows that no route wins, said at once, before
// any search: a level with nothing that ends it, an end that no path of
// the ball's lattice reaches, a door that no score of the squares before
// it opens.
//
// Each proof leaves out nothing a route could do. A path is any chain of
// the nine steps, around the walls that cost a life and never move; every
// moving wall counts as open, and every place a rule puts the ball (a jump,
// or the restart after a lost life, which any route may take) starts paths
// of its own. An end or a square that moves is taken as reached, and a
// jump that moves gives no proof.
#include "solve/search.h"

namespace rollumo::solve::detail {

namespace {

std::string squaresText(std::size_t n) { return std::to_string(n) + (n == 1 ? " square" : " squares"); }

} // namespace

std::vector<std::pair<Single, Single>> Search::restarts(const PlayPosition& world, const Targets& t) const
{
    std::vector<std::pair<Single, Single>> from{{world.controls.shpball.Left, world.controls.shpball.Top}};
    if (t.death) from.push_back(t.deathTo);
    return from;
}

bool Search::pathTo(const PlayPosition& world, const std::vector<std::size_t>& blocking,
                    const std::vector<std::size_t>& set, const Targets& t)
{
    // Moving walls of the set are reached wherever they go, and a jump
    // that moves could start a path from anywhere.
    PlayPosition later = world;
    for (int i = 0; i < 2; ++i) later = play(later, nowhereX_, nowhereY_).after;
    for (const std::vector<std::size_t>* walls : {&set, &t.jumps})
        for (std::size_t w : *walls)
            if (!stays(world, later, w)) return true;
    const std::vector<std::pair<Single, Single>> from = restarts(world, t);
    LevelMaps maps;
    const auto addLattice = [&maps](std::pair<Single, Single> p) {
        const Lattice l = latticeOf(p.first, p.second);
        if (std::find(maps.lattices.begin(), maps.lattices.end(), l) == maps.lattices.end()) maps.lattices.push_back(l);
    };
    for (const auto& p : from) addLattice(p);
    for (const auto& p : t.jumpTo) addLattice(p);
    const std::vector<std::vector<std::int32_t>> dist = distances(world, maps, blocking, set, t);
    for (const auto& p : from) {
        const Lattice l = latticeOf(p.first, p.second);
        const auto li = std::size_t(std::find(maps.lattices.begin(), maps.lattices.end(), l) - maps.lattices.begin());
        int k = 0, j = 0;
        // A start off the grid proves nothing.
        if (!cellOf(l, p.first, p.second, k, j)) return true;
        if (dist[li][std::size_t(j * shape_.cols + k)] < kUnreached) return true;
    }
    return false;
}

std::optional<Search::NoRoute> Search::proveNoRoute()
{
    PlayPosition world = start_;
    if (world.state.level < 2) {
        const NoRoute none{"the exit of level 1", ""};
        const Targets t = targets(world);
        if (t.ends.empty()) return NoRoute{none.unreached, "level 1 has no exit"};
        const std::vector<std::size_t> blocking = blockingWalls(world);
        if (!pathTo(world, blocking, t.ends, t)) return NoRoute{none.unreached, "no path of the ball leads to it"};
        if (std::optional<std::string> why = doorStaysShut(world, blocking, t)) return NoRoute{none.unreached, *why};

        // Level 2 as the exit begins it.
        const std::size_t exit = t.ends.front();
        PlayPosition probe = world;
        probe.controls.shpball.Left = probe.controls.wall[exit].Left;
        probe.controls.shpball.Top = probe.controls.wall[exit].Top;
        game_.setPosition(probe);
        if (game_.checkwall(static_cast<i16>(exit))) return std::nullopt; // the exit itself wins
        world = game_.position();
        if (world.state.level < 2) return std::nullopt;
    }
    const NoRoute none{"the goal of level 2", ""};
    const Targets t = targets(world);
    if (t.ends.empty()) return NoRoute{none.unreached, "level 2 has no goal"};
    if (!pathTo(world, blockingWalls(world), t.ends, t))
        return NoRoute{none.unreached, "no path of the ball leads to it"};
    return std::nullopt;
}

std::optional<std::string> Search::doorStaysShut(const PlayPosition& world, const std::vector<std::size_t>& blocking,
                                                 const Targets& t)
{
    const std::size_t door = walls::door;
    const Effect& e = effect(world, door, world.state.level);
    if (!e.acts || e.lives >= 0) return std::nullopt; // no door in the way
    std::vector<std::size_t> shut = blocking;
    shut.push_back(door);
    if (pathTo(world, shut, t.ends, t)) return std::nullopt;
    // The squares that can be collected before the door opens.
    std::size_t before = 0;
    for (std::size_t s : t.squares)
        if (pathTo(world, shut, {s}, t)) ++before;
    // The score of each count of squares, as the game's own rules make it,
    // and whether the door rule moves the door at that score.
    std::optional<std::pair<std::size_t, i16>> opens;
    for (std::size_t n = 0; n <= t.squares.size() && !opens; ++n) {
        game_.setPosition(world);
        for (std::size_t i = 0; i < n; ++i) game_.addsquare();
        const i16 score = game_.position().state.score;
        game_.c().shpball.Left = nowhereX_;
        game_.c().shpball.Top = nowhereY_;
        game_.step();
        if (!stays(world, game_.position(), door)) opens = std::pair{n, score};
    }
    if (opens && opens->first <= before) return std::nullopt;
    const std::string side = before == 0 ? "no square lies before it"
                                         : "only " + squaresText(before) + " can be collected before it";
    if (!opens) return "the door before it never opens, and " + side;
    return "the door before it opens at a score of " + std::to_string(opens->second) + ", and " + side;
}

} // namespace rollumo::solve::detail
