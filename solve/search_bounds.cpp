// The lower bounds of the ticks a route still needs, and the trims they
// allow: distances around the walls that cost a life and never move,
// through the squares still to collect, to the end of each level.
#include "solve/search.h"

namespace rollumo::solve::detail {

// Computes lower bounds on the ticks left before a win and clears from a search state the ball
// positions that cannot finish within the limit. It does so in two ways: by distance maps flooded
// backwards from the ends and squares of a level, and, where no map fits, by plain rectangles
// grown by the ticks left. level2Bound builds the maps and records the start of level 2, so it has
// to run before trim and startBound. A bound may be too low but must not be too high, or a
// position of a real route would be dropped.
Search::Targets Search::targets(const PlayPosition& world)
{
    Targets t;
    const i16 level = world.state.level;
    for (std::size_t i = 0; i < kWallCount; ++i) {
        const Shape& w = world.controls.wall[i];
        if (w.Width <= 0 || w.Height <= 0) continue;
        const Effect& e = effect(world, i, level);
        if (!e.acts) continue;
        // A wall that ends the level is filed as an end alone, even if it also scores; a scoring
        // wall that moves the ball is listed again as a jump below.
        if (e.wins || e.levelUp) t.ends.push_back(i);
        else if (e.squares > 0) t.squares.push_back(i);
        if (e.movesBall && !e.levelUp && !e.wins) {
            if (e.lives < 0) {
                // Without bounds_.deaths, a lost life is no way onward in the bounds, which suits
                // only a goal that a route with a lost life cannot meet.
                if (bounds_.deaths) {
                    t.death = true;
                    t.deathTo = {e.toX, e.toY};
                }
            } else {
                // jumps and jumpTo are filled together: entry n of one belongs to entry n of the
                // other.
                t.jumps.push_back(i);
                t.jumpTo.emplace_back(e.toX, e.toY);
            }
        }
    }
    return t;
}

// The columns and rows whose positions overlap w; touching edges alone do not count, hence floor +
// 1 and ceil - 1. With a pitch of 50, xb 0, a ball 300 wide and a wall from 1000 to 1200, the
// limits 700 and 1200 give 14 and 24, so columns 15 to 23. The box is not clipped to the search
// area.
Box Search::touchBox(const Shape& w, Lattice l) const
{
    const double xb = xbase(l.ox), yb = ybase(l.oy);
    const double r = w.Left + w.Width, b = w.Top + w.Height;
    return {static_cast<int>(std::floor((w.Left - ballW_ - xb) / kPitch)) + 1,
            static_cast<int>(std::ceil((r - xb) / kPitch)) - 1,
            static_cast<int>(std::floor((w.Top - ballH_ - yb) / kPitch)) + 1,
            static_cast<int>(std::ceil((b - yb) / kPitch)) - 1};
}

// Ticks at least from ball position p to a position touching w.
long Search::ticksTo(std::pair<Single, Single> p, const Shape& w) const
{
    // The gap on each axis, or 0 where ball and wall already overlap on it.
    const auto dx = std::max<double>({0.0, double(w.Left) - ballW_ - p.first, double(p.first) - w.Left - w.Width});
    const auto dy = std::max<double>({0.0, double(w.Top) - ballH_ - p.second, double(p.second) - w.Top - w.Height});
    // One tick can step on both axes at once, so the longer gap decides, not the sum. Rounding
    // down keeps this a lower bound: gaps of 120 and 60 at a pitch of 50 give 2.
    return static_cast<long>(std::floor(std::max(dx, dy) / kPitch));
}

// Ticks at least from a position touching a to one touching b.
long Search::gapTicks(const Shape& a, const Shape& b) const
{
    // The ball starts anywhere touching a, so the best case counts. If a ends at 400, b begins at
    // 1000 and the ball is 300 wide, its left edge has to go from just under 400 to past 700: 300,
    // or 6 ticks at a pitch of 50.
    const auto dx = std::max<double>(
        {0.0, double(b.Left) - ballW_ - a.Left - a.Width, double(a.Left) - ballW_ - b.Left - b.Width});
    const auto dy = std::max<double>(
        {0.0, double(b.Top) - ballH_ - a.Top - a.Height, double(a.Top) - ballH_ - b.Top - b.Height});
    return static_cast<long>(std::floor(std::max(dx, dy) / kPitch));
}

// From where a jump or a lost life puts the ball, the ticks at least to
// touch one wall of `set`.
long Search::destTo(const PlayPosition& world, const Targets& t, const std::vector<std::size_t>& set) const
{
    // kFar stays when `set` is empty or nothing in t moves the ball; callers read it as no such
    // way.
    long best = kFar;
    for (std::size_t w : set) {
        for (const auto& d : t.jumpTo) best = std::min(best, ticksTo(d, world.controls.wall[w]));
        if (t.death) best = std::min(best, ticksTo(t.deathTo, world.controls.wall[w]));
    }
    return best;
}

// From a position touching wall `from`, the ticks at least to touch `set`:
// straight, or by way of a jump or a lost life.
long Search::boxTo(const PlayPosition& world, const Targets& t, std::size_t from,
                   const std::vector<std::size_t>& set) const
{
    const Shape& a = world.controls.wall[from];
    return viaTargets(world, t, set, [&](const Shape& w) { return gapTicks(a, w); });
}

// The bound at one position of a level-2 world (the start of level 2).
long Search::pointBound(const PlayPosition& world, std::pair<Single, Single> p)
{
    const Targets t = targets(world);
    // With no end known there is nothing to measure to, and 0 is the bound that drops nothing.
    if (t.ends.empty()) return 0;
    const auto reachSet = [&](const std::vector<std::size_t>& set) {
        return viaTargets(world, t, set, [&](const Shape& w) { return ticksTo(p, w); });
    };
    long bound = reachSet(t.ends);
    // Each square has to be visited before the end, so each gives a valid bound by itself and the
    // largest is taken. Adding them up could pass the true cost, since one path may serve several
    // squares.
    if (bounds_.allSquares)
        for (std::size_t s : t.squares) bound = std::max(bound, reachSet({s}) + boxTo(world, t, s, t.ends));
    return bound >= kFar ? 0 : bound;
}

// Clears the positions of m that cannot finish within bounds_.limit. The maps are tried first; the
// boxes below ignore walls in the way, so they are looser but work for any lattice.
void Search::trim(Mode& m, long layer)
{
    const PlayPosition& world = m.world;
    if (useMaps_ && trimByMaps(m, layer)) return;
    const Targets t = targets(world);
    if (t.ends.empty()) return;
    // Layers left until a position touches the end; level 1 also needs level 2.
    long budget = bounds_.limit - 1 - layer;
    // With limit 300 at layer 100 there are 199 ticks left; if level 2 takes at least 110, a
    // position in level 1 must touch the exit within 89.
    if (world.state.level < 2) budget -= bounds_.level2Start;
    // Positions from which `set` can be touched within `within` ticks.
    const auto region = [&](const std::vector<std::size_t>& set, long within) {
        Region r;
        for (std::size_t w : set) r.add(touchBox(world.controls.wall[w], m.lattice), within);
        // From a landing place `via` more ticks are needed, so the wall causing the jump has to be
        // touched that much earlier: with 40 ticks left and 15 from the landing, within 25.
        const long via = destTo(world, t, set);
        if (via < kFar) {
            for (std::size_t j : t.jumps) r.add(touchBox(world.controls.wall[j], m.lattice), within - via);
            // No boxes are made for the walls that cost a life, so when their landing place is
            // near enough every position is kept.
            if (t.death && via <= within) r.all = true;
        }
        return r;
    };
    const auto keepOnly = [&](const Region& r) {
        if (r.all) return;
        for (int j = m.cells.firstRow(); j <= m.cells.lastRow(); ++j) {
            std::uint64_t* row = m.cells.row(j);
            for (int i = 0; i < m.cells.words(); ++i) {
                if (!row[i]) continue;
                // The boxes of one region are alternatives, so their masks are joined. Separate
                // keepOnly calls are all binding, since each one cuts what the last one left.
                std::uint64_t mask = 0;
                for (const Box& b : r.boxes)
                    if (j >= b.j0 && j <= b.j1) mask |= CellSet::columnMask(i, b.k0, b.k1);
                row[i] &= mask;
            }
        }
    };
    keepOnly(region(t.ends, budget));
    // A square has to be touched early enough to leave time for the way from it to an end.
    if (bounds_.allSquares)
        for (std::size_t s : t.squares) keepOnly(region({s}, budget - boxTo(world, t, s, t.ends)));
    m.cells.shrink();
}

// A breadth-first flood from the cells touching `target` back over all lattices of the level at
// once. dist[lattice][cell] is the fewest ticks to a touch, 0 on the target itself and kUnreached
// where no path was found.
std::vector<std::vector<std::int32_t>> Search::distances(const PlayPosition& world, const LevelMaps& maps,
                                                         const std::vector<std::size_t>& blocking,
                                                         const std::vector<std::size_t>& target, const Targets& t)
{
    const int cells = shape_.cols * shape_.rows;
    const std::size_t n = maps.lattices.size();
    // The kinds and the queue while it runs.
    const Held scratch(&budget_, n * std::size_t(cells) * (sizeof(std::uint8_t) + sizeof(int)));
    enum : std::uint8_t { Free, Blocked, Target, Jump };
    std::vector<std::vector<std::uint8_t>> kind(n, std::vector<std::uint8_t>(std::size_t(cells), Free));
    std::vector<std::vector<int>> jumpCells(t.jumps.size());
    const auto paint = [&](std::size_t li, std::size_t wall, std::uint8_t what, int jump) {
        Box b = touchBox(world.controls.wall[wall], maps.lattices[li]);
        b.k0 = std::max(b.k0, 0);
        b.k1 = std::min(b.k1, shape_.cols - 1);
        b.j0 = std::max(b.j0, 0);
        b.j1 = std::min(b.j1, shape_.rows - 1);
        for (int j = b.j0; j <= b.j1; ++j)
            for (int k = b.k0; k <= b.k1; ++k) {
                const int c = j * shape_.cols + k;
                // Blocked fills only free cells, so a position touching both a target and a deadly
                // wall still counts as reaching the target. This relies on blocking walls being
                // painted last.
                if (what == Blocked && kind[li][std::size_t(c)] != Free) continue;
                kind[li][std::size_t(c)] = what;
                // A node number joins lattice and cell: with 1000 cells, node 2345 is cell 345 of
                // lattice 2. The jump's cells are gathered over every lattice, as it can be
                // touched from any of them.
                if (what == Jump) jumpCells[std::size_t(jump)].push_back(int(li) * cells + c);
            }
    };
    for (std::size_t li = 0; li < n; ++li) {
        for (std::size_t w : target) paint(li, w, Target, -1);
        for (std::size_t ji = 0; ji < t.jumps.size(); ++ji) paint(li, t.jumps[ji], Jump, int(ji));
        for (std::size_t w : blocking) paint(li, w, Blocked, -1);
    }
    std::vector<std::vector<std::int32_t>> dist(n, std::vector<std::int32_t>(std::size_t(cells), kUnreached));
    std::vector<int> queue;
    for (std::size_t li = 0; li < n; ++li)
        for (int c = 0; c < cells; ++c)
            if (kind[li][std::size_t(c)] == Target) {
                dist[li][std::size_t(c)] = 0;
                queue.push_back(int(li) * cells + c);
            }
    // Where each jump puts the ball, as a lattice and a cell.
    std::vector<std::pair<int, int>> dest(t.jumps.size(), {-1, -1});
    for (std::size_t ji = 0; ji < t.jumps.size(); ++ji) {
        const Lattice l = latticeOf(t.jumpTo[ji].first, t.jumpTo[ji].second);
        for (std::size_t li = 0; li < n; ++li) {
            int k = 0, j = 0;
            // A landing outside the area keeps {-1, -1}, which matches no lattice below, so that
            // jump is never taken.
            if (maps.lattices[li] == l && cellOf(l, t.jumpTo[ji].first, t.jumpTo[ji].second, k, j))
                dest[ji] = {int(li), j * shape_.cols + k};
        }
    }
    std::vector<bool> jumpDone(t.jumps.size(), false);
    for (std::size_t head = 0; head < queue.size(); ++head) {
        const int node = queue[head];
        const auto li = std::size_t(node / cells);
        const int c = node % cells;
        const std::int32_t d = dist[li][std::size_t(c)];
        const int k = c % shape_.cols, j = c / shape_.cols;
        for (int dj = -1; dj <= 1; ++dj)
            for (int dk = -1; dk <= 1; ++dk) {
                const int k2 = k + dk, j2 = j + dj;
                if (k2 < 0 || k2 >= shape_.cols || j2 < 0 || j2 >= shape_.rows) continue;
                const int c2 = j2 * shape_.cols + k2;
                // Plain steps enter free cells only. Blocked cells stay kUnreached, and jump cells
                // get their distance from the landing place instead, since the ball does not walk
                // on from them.
                if (kind[li][std::size_t(c2)] != Free || dist[li][std::size_t(c2)] != kUnreached) continue;
                dist[li][std::size_t(c2)] = d + 1;
                queue.push_back(int(li) * cells + c2);
            }
        // A jump whose landing is next to this position: touching it is one
        // tick further.
        for (std::size_t ji = 0; ji < t.jumps.size(); ++ji) {
            if (jumpDone[ji] || dest[ji].first != int(li)) continue;
            const int dk = dest[ji].second % shape_.cols - k, dj = dest[ji].second / shape_.cols - j;
            if (std::abs(dk) > 1 || std::abs(dj) > 1) continue;
            // The queue runs in order of distance, so the first position found next to the landing
            // is the nearest one and the jump needs no second look.
            jumpDone[ji] = true;
            for (int node2 : jumpCells[ji]) {
                auto& slot = dist[std::size_t(node2 / cells)][std::size_t(node2 % cells)];
                // A cell under two jumps keeps the value of the one handled first, which is the
                // smaller or an equal one.
                if (slot != kUnreached) continue;
                slot = d + 1;
                queue.push_back(node2);
            }
        }
    }
    return dist;
}

std::vector<std::size_t> Search::blockingWalls(const PlayPosition& world)
{
    // The same after two ticks, and not the door, which the rules move.
    PlayPosition later = world;
    // The ball is out of reach, so whatever moves here moves by itself. Such a wall is left open
    // in the maps, which can only shorten a distance.
    for (int i = 0; i < 2; ++i) later = play(later, nowhereX_, nowhereY_).after;
    std::vector<std::size_t> blocking;
    for (std::size_t i = 0; i < kWallCount; ++i) {
        const Effect& e = effect(world, i, world.state.level);
        if (!e.acts || e.lives >= 0 || i == walls::door || !stays(world, later, i)) continue;
        blocking.push_back(i);
    }
    return blocking;
}

bool Search::stays(const PlayPosition& world, const PlayPosition& later, std::size_t wall)
{
    const Shape& a = world.controls.wall[wall];
    const Shape& b = later.controls.wall[wall];
    return a.Left == b.Left && a.Top == b.Top && a.Width == b.Width && a.Height == b.Height;
}

// Needs a world at the start of its level, as the ball's place there gives the first lattice.
// finishMaps has to follow before the bounds are read.
void Search::buildMaps(const PlayPosition& world, LevelMaps& maps)
{
    const Targets t = targets(world);
    maps.ends = t.ends;
    // The ball's own lattice must stay at index 0: startBound reads the map there without a
    // search.
    maps.lattices = {latticeOf(world.controls.shpball.Left, world.controls.shpball.Top)};
    for (const auto& d : t.jumpTo) {
        const Lattice l = latticeOf(d.first, d.second);
        if (std::find(maps.lattices.begin(), maps.lattices.end(), l) == maps.lattices.end()) maps.lattices.push_back(l);
    }
    const std::vector<std::size_t> blocking = blockingWalls(world);
    maps.to.clear();
    const std::size_t mapBytes = maps.lattices.size() * std::size_t(shape_.cols) * std::size_t(shape_.rows) *
                                 sizeof(std::int32_t);
    mapsHeld_.add(mapBytes);
    // kWallCount is no wall's number, so it serves as the key of the map to the ends; loops over
    // the squares skip it.
    maps.to[kWallCount] = distances(world, maps, blocking, t.ends, t);
    for (std::size_t s : t.squares) {
        mapsHeld_.add(mapBytes);
        maps.to[s] = distances(world, maps, blocking, {s}, t);
    }
}

// The larger of the way straight to an end and, for each square, the way through it. With an end
// 40 away, and a square 25 away that lies 30 from the end, the bound is 55. The result can pass
// kUnreached, so callers test with >= or <.
long Search::mapBound(std::size_t level, std::size_t lattice, int cell, const std::vector<std::size_t>& squares) const
{
    const LevelMaps& maps = maps_[level];
    long bound = maps.at(kWallCount, lattice, cell);
    for (std::size_t s : squares) {
        const auto it = maps.to.find(s);
        if (it == maps.to.end()) continue;
        // To the square, then from wherever touching it to the end.
        const auto cached = squareToEnd_[level].find(s);
        const long from = cached != squareToEnd_[level].end() ? cached->second : kUnreached;
        bound = std::max<long>(bound, long(it->second[lattice][std::size_t(cell)]) + from);
    }
    return bound;
}

// Returns false, with m untouched, when no map covers its lattice; trim then falls back to the
// boxes.
bool Search::trimByMaps(Mode& m, long layer)
{
    const PlayPosition& world = m.world;
    const std::size_t level = world.state.level >= 2 ? 1 : 0;
    const LevelMaps& maps = maps_[level];
    const auto li = std::find(maps.lattices.begin(), maps.lattices.end(), m.lattice);
    if (li == maps.lattices.end() || maps.to.empty()) return false;
    const std::size_t lattice = std::size_t(li - maps.lattices.begin());
    // The squares still to collect in this level.
    std::vector<std::size_t> squares;
    for (const auto& [wall, map] : maps.to) {
        if (wall == kWallCount) continue;
        const Shape& now = world.controls.wall[wall];
        const Shape& then = (level == 0 ? start_ : level2Start_).controls.wall[wall];
        // A square still at its place from the start of the level counts as uncollected. One that
        // has moved is left out, which only lowers the bound.
        if (now.Top == then.Top && now.Left == then.Left) squares.push_back(wall);
    }
    long budget = bounds_.limit - 1 - layer;
    if (level == 0) budget -= bounds_.level2Start;
    const std::int32_t* need = boundMap(level, lattice, squares).data();
    for (int j = m.cells.firstRow(); j <= m.cells.lastRow(); ++j) {
        std::uint64_t* row = m.cells.row(j);
        for (int i = 0; i < m.cells.words(); ++i)
            for (std::uint64_t v = row[i]; v; v &= v - 1) {
                const int b = std::countr_zero(v);
                const std::size_t cell = std::size_t(j) * std::size_t(shape_.cols) + std::size_t(i * 64 + b);
                if (need[cell] > budget) row[i] &= ~(std::uint64_t{1} << b);
            }
    }
    m.cells.shrink();
    return true;
}

// The values of mapBound for a whole lattice, worked out once for each set of squares and then
// reused by every state with the same set.
const std::vector<std::int32_t>& Search::boundMap(std::size_t level, std::size_t lattice,
                                                  const std::vector<std::size_t>& squares)
{
    std::uint64_t set = 0;
    // One bit for each wall number, so the numbers must stay below 64.
    for (std::size_t sq : squares) set |= std::uint64_t{1} << sq;
    std::vector<std::int32_t>& need = boundMaps_[{level, lattice, set}];
    // An empty vector is an entry just created by the lookup; a filled one has a value for every
    // cell.
    if (!need.empty()) return need;
    mapsHeld_.add(std::size_t(shape_.cols) * std::size_t(shape_.rows) * sizeof(std::int32_t));
    // Each term: a distance map and what must follow it; the bound is the
    // largest, kept below kUnreached so that it stays an int.
    std::vector<std::pair<const std::int32_t*, long>> terms{{maps_[level].to.at(kWallCount)[lattice].data(), 0}};
    for (std::size_t sq : squares) {
        const auto cached = squareToEnd_[level].find(sq);
        terms.emplace_back(maps_[level].to.at(sq)[lattice].data(),
                           cached != squareToEnd_[level].end() ? cached->second : long(kUnreached));
    }
    need.assign(std::size_t(shape_.cols) * std::size_t(shape_.rows), 0);
    for (std::size_t cell = 0; cell < need.size(); ++cell) {
        long most = 0;
        for (const auto& [map, after] : terms) most = std::max(most, long(map[cell]) + after);
        need[cell] = static_cast<std::int32_t>(std::min<long>(most, kUnreached));
    }
    return need;
}

// For each square, the shortest way to an end from any position touching it. Cells with distance 0
// are those touching it: if the end lies 12, 9 and 15 ticks from them, 9 is kept. Until this has
// run, a square's onward way counts as kUnreached.
void Search::finishMaps(std::size_t level)
{
    LevelMaps& maps = maps_[level];
    squareToEnd_[level].clear();
    const auto& toEnd = maps.to.at(kWallCount);
    for (const auto& [wall, map] : maps.to) {
        if (wall == kWallCount) continue;
        long best = kUnreached;
        for (std::size_t li = 0; li < maps.lattices.size(); ++li)
            for (std::size_t c = 0; c < map[li].size(); ++c)
                if (map[li][c] == 0) best = std::min<long>(best, toEnd[li][c]);
        squareToEnd_[level][wall] = best;
    }
}

// The bound for the whole route, from which run() raises its limit. It reads bounds_.level2Start,
// so level2Bound has to come first: 140 ticks for level 1 and 110 for level 2 give 250.
long Search::startBound()
{
    if (!useMaps_ || maps_[0].to.empty()) return bounds_.level2Start;
    int k = 0, j = 0;
    const Lattice l = latticeOf(start_.controls.shpball.Left, start_.controls.shpball.Top);
    if (!cellOf(l, start_.controls.shpball.Left, start_.controls.shpball.Top, k, j)) return 0;
    std::vector<std::size_t> squares;
    for (const auto& [wall, map] : maps_[0].to)
        if (wall != kWallCount) squares.push_back(wall);
    const long b = mapBound(0, 0, j * shape_.cols + k, squares);
    // Where the maps show no way through level 1, only the part for level 2 is used, so the limit
    // still starts from a usable number.
    return b >= kUnreached ? bounds_.level2Start : b + bounds_.level2Start;
}

// The fewest ticks level 2 can take from where its start puts the ball:
// the exit is touched on a copy, and the bound read there.
long Search::level2Bound()
{
    for (std::size_t i = 0; i < kWallCount; ++i) {
        const Effect& e = effect(start_, i, start_.state.level);
        if (!e.levelUp) continue;
        PlayPosition probe = start_;
        probe.controls.shpball.Left = probe.controls.wall[i].Left;
        probe.controls.shpball.Top = probe.controls.wall[i].Top;
        game_.setPosition(probe);
        game_.checkwall(static_cast<i16>(i));
        const PlayPosition level2 = game_.position();
        // Kept for trimByMaps, which compares the squares of level 2 with their places here.
        level2Start_ = level2;
        if (useMaps_) {
            // Releases the charge for the maps of an earlier call before the new ones are added.
            mapsHeld_ = Held(&budget_);
            buildMaps(start_, maps_[0]);
            buildMaps(level2, maps_[1]);
            finishMaps(0);
            finishMaps(1);
            // The cached bounds were worked out from the old maps and would be wrong for the new
            // ones.
            boundMaps_.clear();
            int k = 0, j = 0;
            const Lattice l = latticeOf(level2.controls.shpball.Left, level2.controls.shpball.Top);
            const auto li = std::find(maps_[1].lattices.begin(), maps_[1].lattices.end(), l);
            if (li != maps_[1].lattices.end() &&
                cellOf(l, level2.controls.shpball.Left, level2.controls.shpball.Top, k, j)) {
                std::vector<std::size_t> squares;
                for (const auto& [wall, map] : maps_[1].to)
                    if (wall != kWallCount) squares.push_back(wall);
                const long b = mapBound(1, std::size_t(li - maps_[1].lattices.begin()), j * shape_.cols + k, squares);
                if (b < kUnreached) return b;
            }
        }
        // Reached without maps, or when they give no finite bound: the straight distances still
        // hold.
        return pointBound(level2, {level2.controls.shpball.Left, level2.controls.shpball.Top});
    }
    // No wall leads to level 2, so nothing can be added for it.
    return 0;
}

} // namespace rollumo::solve::detail
