// The search, and why the route it returns is the best there is.
//
// Lattice. Between two ticks the player can set each axis of the ball's
// step to -50, 0 or +50 (two key events at most), so every tick offers the
// same nine steps whatever came before. The ball stands on a lattice of
// 50-twip spacing whose origin is the last place a rule put it (the start
// of a level, the teleport's landing point); a state's lattice is part of
// its game state below.
//
// State kept. A search state at tick n is (game state, ball position). The
// game state is the play position with the ball taken out: the game
// variables, the random source, every wall's rectangle and colour, the
// screen's tick counter and fall speed, and the lattice. The door (moved
// once the score has been 20), the change of level (walls parked and
// shown, wall 19 red) and the falling balls (which depend on the tick the
// level began and on every random draw since) are all in it as the values
// themselves, not as a summary of how they came about. Two states are
// merged only when every value that any rule reads is equal (sameFuture):
// the rules are deterministic functions of those values and of the step
// chosen, so merged states have the same successors for every choice of
// steps, whatever their past. What is left out (labels, visibility, the
// teleport frame, the ball's colour) is written by the rules and never
// read by a decision. Every state at tick n is kept with the set of all
// its ball positions (CellSet), so nothing is dropped because another
// route looked better: every order of squares, every wait, every lost
// life is a route through these sets.
//
// One tick. For a game state and its positions, the positions touching no
// wall that can act (asked of checkwall once per colour and level: a
// contact with a green wall in level 2 does nothing) only move: all nine
// steps at once on the bits. The game state they reach is the play
// position after the game's own step() with the ball out of reach. The
// positions touching walls that can act are grouped by the set of walls
// they touch; for each group the game's own step() runs once from a
// position of the group, and the result (the new game state, where the
// rules put the ball, whether they zeroed the step) holds for the whole
// group, since a contact's effect depends on which walls are touched and
// the rules put the ball only at fixed places.
//
// Order. Ticks are expanded one layer at a time, so the first win found
// under a goal is the fastest one. A pass with goal (S, L) drops a state
// only when it can no longer end with S squares and L lives: its squares
// plus every square still in reach (walls whose colour checkwall counts as
// a square in this level or the next), and likewise its lives. The first
// pass asks for every square and every life; when it wins, no route is
// better in squares or lives, and none is faster. Otherwise a second pass
// keeps the best win found and drops every state that can no longer beat
// it, until no state is left or the horizon is reached.
//
// Limit. The first pass also runs under a limit on the ticks, raised until
// a win comes within it, and drops a position when a lower bound of the
// ticks it still needs passes the limit: the distance, around the walls
// that cost a life and never move (moving ones count as open), to every
// square it has still to collect and on to the exit, plus the same bound
// for level 2 from its start (teleports are steps of that distance). A
// lower bound never drops a position of a route within the limit, so a
// pass that ends with no state left proves that no win comes within its
// limit, and the first limit with a win gives the fastest one.
//
// Route. The route is traced back from the win one tick at a time: the
// layers of the pass are kept with their positions packed (past a memory
// limit, rebuilt from packed checkpoints instead, the same layers since
// the search is deterministic), and each state notes which states of the
// layer before reached it; one of those, asked in layer order, gives the
// position and the step before.
//
// Before any search. Where the layout alone shows that no route wins (a
// level with nothing that ends it, an end that no path of the lattice
// reaches around the walls that cost a life and never move, a door that no
// score of the squares before it opens), that is the answer, with its
// reason (no_route_proof.cpp). Those paths leave out nothing a route can
// do, so the answer is a proof.
//
// Memory. Everything the search holds (position sets, states, the history,
// checkpoints, distance maps) is charged to one budget; the history gives
// way first, and a search that would still pass the budget stops with
// overBudget rather than give an answer it has not proved.
//
// Search area. Positions far enough beyond every wall (left of x 0, right
// of the widest wall, above the highest place a falling ball comes back,
// below the lowest wall) touch nothing that can act, so a route that goes
// further out can be folded back onto the edge of the area: the folded
// route touches the same walls at the same ticks. The rules move a wall
// only within the area (obstacles between their bounds, falling balls back
// above the field, the exit to just above it) or out of play: a collected
// square, parked below the field, acts no more.
#include "solve/solver.h"

#include "shell/intersect_rect.h"
#include "solve/search.h"

namespace rollumo::solve {

namespace detail {

void Search::frame()
{
    const PlayfieldControls& c = start_.controls;
    ballW_ = c.shpball.Width;
    ballH_ = c.shpball.Height;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool first = true;
    for (std::size_t i = 0; i < kWallCount; ++i) {
        const Shape& w = c.wall[i];
        const double l = w.Left, t = w.Top, r = w.Left + w.Width, b = w.Top + w.Height;
        x0 = first ? l : std::min(x0, l);
        x1 = first ? r : std::max(x1, r);
        y0 = first ? t : std::min(y0, t);
        y1 = first ? b : std::max(y1, b);
        first = false;
    }
    // Falling balls come back from above the top edge and fall to just
    // below the bottom one.
    double ballSize = 0;
    for (std::size_t i = walls::firstBall; i <= walls::lastBall; ++i)
        ballSize = std::max<double>(ballSize, c.wall[i].Height);
    y0 = std::min<double>(y0, place::respawnTopLow);
    y1 = std::max<double>(y1, double(game_.ScaleHeight()) + start_.fallspeed + ballSize);
    // The area of ball positions: one free lattice step beyond where the
    // ball can touch anything.
    xlo_ = x0 - ballW_ - kPitch;
    ylo_ = y0 - ballH_ - kPitch;
    const double xhi = x1 + kPitch, yhi = y1 + kPitch;
    shape_.cols = static_cast<int>((xhi - xlo_) / kPitch) + 2;
    shape_.rows = static_cast<int>((yhi - ylo_) / kPitch) + 2;
    // Where the ball touches nothing: far above and left of the area.
    nowhereX_ = static_cast<Single>(xlo_ - kPitch - 100000);
    nowhereY_ = static_cast<Single>(ylo_ - kPitch - 100000);
}

bool Search::cellOf(Lattice l, Single x, Single y, int& k, int& j) const
{
    const double fk = (x - xbase(l.ox)) / kPitch, fj = (y - ybase(l.oy)) / kPitch;
    if (fk != std::floor(fk) || fj != std::floor(fj)) return false;
    k = static_cast<int>(fk);
    j = static_cast<int>(fj);
    return k >= 0 && k < shape_.cols && j >= 0 && j < shape_.rows;
}

Search::Outcome Search::play(const PlayPosition& world, Single x, Single y)
{
    Outcome o;
    game_.setPosition(world);
    PlayfieldControls& c = game_.c();
    c.shpball.Left = x;
    c.shpball.Top = y;
    // A step on both axes, to see whether a rule takes it away.
    game_.dx = kBallStep;
    game_.dy = kBallStep;
    try {
        o.end = game_.step();
    } catch (const FatalError&) {
        o.fatal = true;
        return o;
    }
    o.stepKept = game_.dx == kBallStep && game_.dy == kBallStep;
    o.x = c.shpball.Left;
    o.y = c.shpball.Top;
    if (o.end != GameEnd::Won && o.stepKept) {
        o.x -= kBallStep;
        o.y -= kBallStep;
    }
    o.after = game_.position();
    return o;
}

const Effect& Search::effect(const PlayPosition& world, std::size_t wall, i16 level)
{
    // A parked square does nothing, whatever its colour.
    const Shape& probed = world.controls.wall[wall];
    const std::uint32_t key = ((probed.BackColor << 3) | (parked(probed) ? 4u : 0u) |
                               static_cast<std::uint32_t>(level & 3)) +
                              1;
    std::size_t slot = (key * 2654435761u) >> 24;
    while (effects_[slot].key != 0) {
        if (effects_[slot].key == key) return effects_[slot].effect;
        slot = (slot + 1) & 255;
    }
    PlayPosition probe = world;
    probe.state.level = level;
    Shape& w = probe.controls.wall[wall];
    probe.controls.shpball.Left = w.Left;
    probe.controls.shpball.Top = w.Top;
    probe.dx = 0;
    probe.dy = 0;
    game_.setPosition(probe);
    Effect e;
    try {
        const bool won = game_.checkwall(static_cast<i16>(wall));
        const PlayPosition after = game_.position();
        e.movesBall = after.controls.shpball.Left != w.Left || after.controls.shpball.Top != w.Top;
        e.acts = won || !sameFuture(probe, after) || e.movesBall || after.dx != 0 || after.dy != 0;
        e.wins = won;
        e.levelUp = after.state.level > probe.state.level;
        e.squares = after.state.squares - probe.state.squares;
        e.lives = after.state.lives - probe.state.lives;
        e.toX = after.controls.shpball.Left;
        e.toY = after.controls.shpball.Top;
    } catch (const FatalError&) {
        e.acts = true;
    }
    effects_[slot] = {key, e};
    return effects_[slot].effect;
}

// The squares and lives a state can still gain: every wall in the search
// area whose colour counts as a square (or a life) now or in a later level.
void Search::reach(const PlayPosition& world, int& squares, int& lives)
{
    squares = 0;
    lives = 0;
    for (std::size_t i = 0; i < kWallCount; ++i) {
        const Shape& w = world.controls.wall[i];
        // A wall with no area is never touched.
        if (w.Width <= 0 || w.Height <= 0) continue;
        for (i16 level = world.state.level; level <= 2; ++level) {
            const Effect& e = effect(world, i, level);
            if (e.squares <= 0 && e.lives <= 0) continue;
            squares += std::max(e.squares, 0);
            lives += std::max(e.lives, 0);
            break;
        }
    }
}

bool Search::keep(const PlayPosition& world, const Goal& goal)
{
    int squares = 0, lives = 0;
    reach(world, squares, lives);
    return goal.beatenBy(world.state.squares + squares, world.state.lives + lives);
}

std::vector<Search::Hit> Search::hitsOf(const Mode& m)
{
    std::vector<Hit> hits;
    const PlayPosition& world = m.world;
    const double xb = xbase(m.lattice.ox), yb = ybase(m.lattice.oy);
    for (std::size_t w = 0; w < kWallCount; ++w) {
        Rect32 r;
        if (!convertContactRect(world.controls.wall[w], r) || r.right <= r.left || r.bottom <= r.top) continue;
        // Rows outside the band hold no position.
        Hit h{w, 0, 0, static_cast<int>(std::floor((double(r.top) - ballH_ - yb) / kPitch)) + 1,
              static_cast<int>(std::ceil((r.bottom - yb) / kPitch)) - 1};
        h.j0 = std::max(h.j0, m.cells.firstRow());
        h.j1 = std::min(h.j1, m.cells.lastRow());
        if (h.j0 > h.j1) continue;
        h.k0 = std::max(static_cast<int>(std::floor((double(r.left) - ballW_ - xb) / kPitch)) + 1, 0);
        h.k1 = std::min(static_cast<int>(std::ceil((r.right - xb) / kPitch)) - 1, shape_.cols - 1);
        if (h.k0 > h.k1) continue;
        if (!effect(world, w, world.state.level).acts) continue;
        hits.push_back(h);
    }
    return hits;
}

void Search::markTouches(const Mode& m, const std::vector<Hit>& hits)
{
    if (touched_.rows() == 0) {
        touched_ = CellSet(shape_, &budget_);
        twice_ = CellSet(shape_, &budget_);
    }
    for (const Hit& h : hits) {
        touched_.widen(h.j0, h.j1);
        twice_.widen(h.j0, h.j1);
        for (int j = h.j0; j <= h.j1; ++j) {
            const std::uint64_t* r = m.cells.row(j);
            std::uint64_t* t = touched_.row(j);
            std::uint64_t* d = twice_.row(j);
            for (int i = h.k0 / 64; i <= h.k1 / 64; ++i) {
                const std::uint64_t b = r[i] & CellSet::columnMask(i, h.k0, h.k1);
                d[i] |= b & t[i];
                t[i] |= b;
            }
        }
    }
}

std::vector<Search::Group> Search::groupsOf(const Mode& m, const std::vector<Hit>& hits)
{
    std::vector<Group> groups;
    std::size_t used = 0;
    const auto take = [&]() -> CellSet& {
        if (used == pool_.size()) pool_.push_back(std::make_unique<CellSet>(shape_, &budget_));
        return *pool_[used++];
    };
    // Positions that touch one wall only: its box less the positions
    // touching more.
    for (std::size_t hi = 0; hi < hits.size(); ++hi) {
        const Hit& h = hits[hi];
        CellSet& g = take();
        g.widen(h.j0, h.j1);
        bool any = false;
        for (int j = h.j0; j <= h.j1; ++j) {
            const std::uint64_t* r = m.cells.row(j);
            const std::uint64_t* d = twice_.row(j);
            std::uint64_t* o = g.row(j);
            for (int i = h.k0 / 64; i <= h.k1 / 64; ++i) {
                o[i] = r[i] & ~d[i] & CellSet::columnMask(i, h.k0, h.k1);
                any = any || o[i];
            }
        }
        groups.push_back({any ? std::uint64_t{1} << hi : 0, &g});
    }
    // Positions that touch several, one by one.
    twice_.forEach([&](int k, int j) {
        std::uint64_t set = 0;
        for (std::size_t hi = 0; hi < hits.size(); ++hi) {
            const Hit& h = hits[hi];
            if (k >= h.k0 && k <= h.k1 && j >= h.j0 && j <= h.j1) set |= std::uint64_t{1} << hi;
        }
        auto it = std::find_if(groups.begin(), groups.end(), [set](const Group& g) { return g.set == set; });
        if (it == groups.end()) {
            groups.push_back({set, &take()});
            it = groups.end() - 1;
        }
        it->cells->set(k, j);
    });
    return groups;
}

template <class OnMove>
void Search::successors(const Mode& m, const Goal& goal, long layer, Expansion kind, OnMove&& onMove)
{
    const PlayPosition& world = m.world;
    const std::vector<Hit> hits = hitsOf(m);
    markTouches(m, hits);

    // Positions that touch nothing: the game goes on without them.
    bool stop = false;
    const Outcome free = play(world, nowhereX_, nowhereY_);
    if (!free.fatal && free.end == GameEnd::None) {
        Move mv{&free.after, m.lattice, true};
        mv.cells = &m.cells;
        mv.minus = &touched_;
        stop = onMove(mv);
    }

    // Groups of positions that touch the same walls: the rules run once
    // for each, from any one of its positions.
    const std::vector<Group> groups = stop ? std::vector<Group>{} : groupsOf(m, hits);
    touched_.reset();
    twice_.reset();
    for (const Group& group : groups) {
        if (stop || group.set == 0) continue;
        const CellSet& cells = *group.cells;
        int k = 0, j = 0;
        if (!cells.first(k, j)) continue;
        const Single x = left(m.lattice, k), y = top(m.lattice, j);
        const Outcome o = play(world, x, y);
        if (o.fatal || o.end == GameEnd::LivesOut) continue;
        const GameState& is = o.after.state;
        if (o.end == GameEnd::Won) {
            if (kind == Expansion::Search && goal.beatenBy(is.squares, is.lives))
                wins_.push_back({layer, Mode{m.world, m.lattice, m.hash, {}}, k, j, is.squares, is.score, is.lives});
            continue;
        }
        const GameState& was = world.state;
        const bool same = was.squares == is.squares && was.lives == is.lives && was.level == is.level;
        if (!same && !keep(o.after, goal)) continue;
        Move mv{&o.after, m.lattice, o.stepKept};
        if (o.x != x || o.y != y) {
            // The rules put the ball at one place, whichever position of
            // the group it came from.
            mv.lattice = latticeOf(o.x, o.y);
            if (!cellOf(mv.lattice, o.x, o.y, mv.toK, mv.toJ)) continue;
            mv.fromK = k;
            mv.fromJ = j;
        } else {
            mv.cells = &cells;
        }
        stop = onMove(mv);
    }
    for (const Group& group : groups) group.cells->reset();
}

void Search::expand(const Layer& from, Layer& to, const Goal& goal, long layer, Expansion kind,
                    const std::vector<std::size_t>* sources)
{
    const std::size_t count = sources ? sources->size() : from.modes.size();
    for (std::size_t si = 0; si < count; ++si) {
        const std::size_t mi = sources ? (*sources)[si] : si;
        const Mode& m = from.modes[mi];
        if (m.cells.empty()) continue;
        if (kind == Expansion::Search) {
            expanded_ += m.cells.count();
            if (m.world.state.level >= 2) sawLevel2_ = true;
        }
        to.source = mi;
        successors(m, goal, layer, kind, [&](const Move& mv) {
            Mode& next = to.at(*mv.world, mv.lattice, shape_);
            if (mv.cells && mv.stepKept) {
                mv.cells->growInto(next.cells, mv.minus);
            } else if (mv.cells) {
                next.cells |= *mv.cells;
            } else {
                for (int sj = -1; sj <= 1; ++sj)
                    for (int sk = -1; sk <= 1; ++sk) {
                        if (!mv.stepKept && (sj || sk)) continue;
                        if (next.cells.inside(mv.toK + sk, mv.toJ + sj)) next.cells.set(mv.toK + sk, mv.toJ + sj);
                    }
            }
            return false;
        });
    }
}

std::optional<Found> Search::findBefore(const Layer& from, const Goal& goal, long layer, const Place& target,
                                        const std::vector<std::size_t>* sources)
{
    std::optional<Found> found;
    const auto step = [](int dk, int dj) { return Step{static_cast<i16>(dk * kPitch), static_cast<i16>(dj * kPitch)}; };
    const std::size_t count = sources ? sources->size() : from.modes.size();
    for (std::size_t si = 0; si < count && !found; ++si) {
        const std::size_t mi = sources ? (*sources)[si] : si;
        const Mode& m = from.modes[mi];
        if (m.cells.empty()) continue;
        successors(m, goal, layer, Expansion::Rebuild, [&](const Move& mv) {
            if (target.mode->lattice != mv.lattice || !sameFuture(target.mode->world, *mv.world)) return false;
            if (!mv.cells) {
                const int sk = target.k - mv.toK, sj = target.j - mv.toJ;
                if ((mv.stepKept && std::abs(sk) <= 1 && std::abs(sj) <= 1) || (sk == 0 && sj == 0))
                    found = Found{mi, mv.fromK, mv.fromJ, step(sk, sj)};
                return found.has_value();
            }
            // A position one step before the target (the same one when the
            // step was taken away).
            for (int dj = -1; dj <= 1 && !found; ++dj)
                for (int dk = -1; dk <= 1 && !found; ++dk) {
                    if (!mv.stepKept && (dj || dk)) continue;
                    const int k = target.k - dk, j = target.j - dj;
                    if (mv.cells->inside(k, j) && mv.cells->test(k, j) && !(mv.minus && mv.minus->test(k, j)))
                        found = Found{mi, k, j, step(dk, dj)};
                }
            return found.has_value();
        });
    }
    return found;
}

Solution Search::searchPass(const Goal& goal, bool improve)
{
    Solution sol;
    std::map<long, Layer> checkpoints;
    // Under one goal, every layer is kept packed while it fits, so that the
    // route is traced back without rebuilding layers from checkpoints.
    std::vector<Layer> history;
    bool keepHistory = !improve;
    std::size_t historyBytes = 0;
    Layer layer(&spare_, &budget_);
    const Lattice l = latticeOf(start_.controls.shpball.Left, start_.controls.shpball.Top);
    int k = 0, j = 0;
    if (!cellOf(l, start_.controls.shpball.Left, start_.controls.shpball.Top, k, j)) return sol;
    layer.at(start_, l, shape_).cells.set(k, j);
    trim(layer, 0);
    Goal current = goal;
    std::optional<Win> bestWin;
    long n = 0;
    for (; n < limits_.horizon; ++n) {
        if (layer.empty()) break;
        tick_ = n;
        if (n % kCheckpointEvery == 0) checkpoints.emplace(n, packedCopy(layer));
        Layer next(&spare_, &budget_);
        next.recordParents = keepHistory;
        wins_.clear();
        expand(layer, next, current, n, Expansion::Search);
        trim(next, n + 1);
        for (const Win& w : wins_)
            if (!bestWin || Goal{bestWin->squares, bestWin->lives, true}.beatenBy(w.squares, w.lives)) bestWin = w;
        const bool stop = bestWin && bestWin->layer == n && !improve;
        // From here on only a better win is worth a state.
        if (bestWin && bestWin->layer == n && improve) current = Goal{bestWin->squares, bestWin->lives, true};
        // The history keeps the states' game states and packed positions.
        if (keepHistory) {
            packLayer(layer);
            historyBytes += layer.held.bytes();
            history.push_back(std::move(layer));
            // It gives way while a quarter of the budget is still free
            // for the layers to come.
            if (historyBytes > limits_.historyBytes || budget_.held() > budget_.limit() / 4 * 3) {
                // Too big: the checkpoints will do.
                keepHistory = false;
                history.clear();
                history.shrink_to_fit();
            }
        } else {
            for (Mode& m : layer.modes) {
                m.cells.reset();
                spare_.push_back(std::move(m.cells));
            }
        }
        if (stop) break;
        layer = std::move(next);
    }
    sol.horizonReached = n >= limits_.horizon;
    if (!bestWin) return sol;
    const Goal traceGoal{bestWin->squares, bestWin->lives, false};
    tracing_ = true;
    // The history was built under `goal` itself, which the win meets exactly.
    if (keepHistory && !history.empty() && history.size() == std::size_t(bestWin->layer + 1))
        sol.route = traceBack(history, *bestWin, traceGoal);
    else sol.route = traceBack(checkpoints, *bestWin, traceGoal);
    sol.won = true;
    sol.squares = bestWin->squares;
    sol.score = bestWin->score;
    sol.lives = bestWin->lives;
    return sol;
}

Solution Search::run()
{
    std::optional<NoRoute> proof;
    try {
        proof = proveNoRoute();
    } catch (const FatalError&) {
        // A layout whose rules cannot even be probed: the search decides.
    }
    if (proof) {
        Solution sol;
        sol.unreached = proof->unreached;
        sol.why = proof->why;
        sol.horizon = limits_.horizon;
        sol.peakBytes = budget_.peak();
        return sol;
    }
    int squares = 0, lives = 0;
    reach(start_, squares, lives);
    const Goal perfect{static_cast<i16>(start_.state.squares + squares), static_cast<i16>(start_.state.lives + lives),
                       false};
    // First every square and every life, under a limit on the ticks that
    // grows until a win comes within it: a pass that ends with no state
    // left proves that no such win comes by its limit.
    bounds_ = BoundRules{0, true, false, 0};
    useMaps_ = true;
    bounds_.level2Start = level2Bound();
    Solution sol;
    long limit = std::max<long>(1, startBound());
    while (!sol.won && limit < limits_.horizon) {
        limit = std::min<long>(limits_.horizon, limit + std::max<long>(16, limit / 16));
        bounds_.limit = limit;
        sol = searchPass(perfect, false);
        if (sol.horizonReached) break;
    }
    if (!sol.won) {
        // Any win, then only better ones, up to the horizon.
        bounds_ = BoundRules{limits_.horizon, false, true, 0};
        useMaps_ = false;
        bounds_.level2Start = level2Bound();
        sawLevel2_ = false;
        sol = searchPass(Goal{0, 1, false}, true);
        // Whatever it found holds for the routes within the horizon.
        sol.horizonReached = true;
    }
    sol.statesExpanded = expanded_;
    sol.horizon = limits_.horizon;
    sol.peakBytes = budget_.peak();
    if (!sol.won) sol.unreached = sawLevel2_ ? "the goal of level 2" : "the exit of level 1";
    return sol;
}

} // namespace detail

Solution solve(Program& program, const Limits& limits)
{
    detail::Search search(program, limits);
    try {
        return search.run();
    } catch (const OverBudget&) {
        Solution sol;
        sol.overBudget = true;
        sol.stoppedAt = search.tick();
        sol.stoppedTracing = search.tracing();
        sol.peakBytes = search.peakBytes();
        sol.horizon = limits.horizon;
        return sol;
    }
}

} // namespace rollumo::solve
