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
// limit, rebuilt from checkpoints instead, the same layers since the
// search is deterministic), and each state notes which states of the
// layer before reached it; one of those, asked in layer order, gives the
// position and the step before.
//
// Search area. Positions far enough beyond every wall (left of x 0, right
// of the widest wall, above the highest place a falling ball comes back,
// below the lowest wall) touch nothing that can act, so a route that goes
// further out can be folded back onto the edge of the area: the folded
// route touches the same walls at the same ticks. A collected square is
// parked below the field; a route that goes round the field to touch it
// again would collect it twice, and is not counted as a route.
#include "solve/solver.h"

#include "play/game_screen.h"
#include "shell/intersect_rect.h"
#include "solve/cell_grid.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace rollumo::solve {

namespace {

constexpr int kPitch = kBallStep;
constexpr long kCheckpointEvery = 64;

struct Lattice {
    int ox = 0, oy = 0; // the origin, 0 to 49 on each axis
    bool operator==(const Lattice&) const = default;
};

int floorMod(double v) { return static_cast<int>(v - kPitch * std::floor(v / kPitch)); }
Lattice latticeOf(Single x, Single y) { return {floorMod(x), floorMod(y)}; }

// True when every value a rule reads is the same in both.
bool sameFuture(const PlayPosition& a, const PlayPosition& b)
{
    if (!(a.state == b.state) || !(a.random == b.random) || a.ticks != b.ticks || a.fallspeed != b.fallspeed)
        return false;
    for (std::size_t i = 0; i < kWallCount; ++i) {
        const Shape& p = a.controls.wall[i];
        const Shape& q = b.controls.wall[i];
        if (p.Left != q.Left || p.Top != q.Top || p.Width != q.Width || p.Height != q.Height ||
            p.BackColor != q.BackColor)
            return false;
    }
    return a.controls.shpball.Width == b.controls.shpball.Width &&
           a.controls.shpball.Height == b.controls.shpball.Height &&
           a.controls.lbltime.Caption == b.controls.lbltime.Caption;
}

std::size_t hashOf(const PlayPosition& p, Lattice l)
{
    std::uint64_t h = 1469598103934665603ull;
    const auto mix = [&h](std::uint64_t v) { h = (h ^ v) * 1099511628211ull; };
    const GameState& s = p.state;
    mix(static_cast<std::uint16_t>(s.squares) | std::uint64_t(static_cast<std::uint16_t>(s.lives)) << 16 |
        std::uint64_t(static_cast<std::uint16_t>(s.level)) << 32);
    mix(std::uint64_t(l.ox) << 8 | std::uint64_t(l.oy));
    for (const Shape& w : p.controls.wall) {
        std::uint32_t top = 0, left = 0;
        std::memcpy(&top, &w.Top, sizeof top);
        std::memcpy(&left, &w.Left, sizeof left);
        mix(std::uint64_t(top) << 32 | left);
        mix(w.BackColor);
    }
    return static_cast<std::size_t>(h);
}

struct Mode {
    PlayPosition world; // the ball's place in it means nothing
    Lattice lattice;
    std::size_t hash = 0;
    CellSet cells;
};

struct Layer {
    std::vector<Mode> modes;
    std::unordered_multimap<std::size_t, std::size_t> index;
    std::vector<CellSet>* spare = nullptr; // empty sets to take before making new ones
    // While tracing a route back: for each state, the states of the layer
    // before whose expansion reached it, in their order (`source` is the
    // one being expanded).
    bool recordParents = false;
    std::size_t source = 0;
    std::vector<std::vector<std::size_t>> parents;
    // Once the layer is done with: each state's positions, packed (its
    // CellSet then goes back to the spare ones).
    std::vector<PackedCells> packed;

    Mode& at(const PlayPosition& world, Lattice l, const GridShape& g)
    {
        const std::size_t h = hashOf(world, l);
        const auto [b, e] = index.equal_range(h);
        for (auto it = b; it != e; ++it) {
            Mode& m = modes[it->second];
            if (m.lattice == l && sameFuture(m.world, world)) {
                noteParent(it->second);
                return m;
            }
        }
        noteParent(modes.size());
        index.emplace(h, modes.size());
        if (spare && !spare->empty()) {
            modes.push_back({world, l, h, std::move(spare->back())});
            spare->pop_back();
        } else {
            modes.push_back({world, l, h, CellSet(g)});
        }
        return modes.back();
    }
    bool empty() const
    {
        return std::all_of(modes.begin(), modes.end(), [](const Mode& m) { return m.cells.empty(); });
    }
    // The index of the state equal to `m`, if there is one.
    std::optional<std::size_t> find(const Mode& m) const
    {
        const auto [b, e] = index.equal_range(hashOf(m.world, m.lattice));
        for (auto it = b; it != e; ++it) {
            const Mode& n = modes[it->second];
            if (n.lattice == m.lattice && sameFuture(n.world, m.world)) return it->second;
        }
        return std::nullopt;
    }

private:
    void noteParent(std::size_t mode)
    {
        if (!recordParents) return;
        if (parents.size() <= mode) parents.resize(mode + 1);
        if (parents[mode].empty() || parents[mode].back() != source) parents[mode].push_back(source);
    }
};

// What the goal of a pass asks: a win with at least `squares` and `lives`,
// or, when `beat` is set, a win better than that.
struct Goal {
    i16 squares = 0;
    i16 lives = 0;
    bool beat = false;
};

// What one contact does, as checkwall answered it for a colour and a level.
struct Effect {
    bool acts = false;
    bool wins = false;
    bool levelUp = false;
    bool movesBall = false; // to (toX, toY)
    int squares = 0;
    int lives = 0;
    Single toX = 0, toY = 0;
};

// Ball positions touching a wall, as a box of lattice cells (not clipped).
struct Box {
    int k0, k1, j0, j1;
};

// A union of boxes, or every cell.
struct Region {
    bool all = false;
    std::vector<Box> boxes;
    void add(const Box& b, long grow)
    {
        if (grow < 0) return;
        const int g = static_cast<int>(std::min<long>(grow, 1 << 20));
        boxes.push_back({b.k0 - g, b.k1 + g, b.j0 - g, b.j1 + g});
    }
};

constexpr long kFar = 1L << 40;

// What a pass lets a route do, for the lower bound of its remaining ticks.
struct BoundRules {
    long limit = 0; // 0: no limit; else the win must come by this tick
    bool allSquares = false;
    bool deaths = true;
    long level2Start = 0; // the fewest ticks of level 2 from its start
};

// A state of the route being traced back: a game state of a layer and a
// ball position on its lattice.
struct Place {
    const Mode* mode = nullptr;
    int k = 0, j = 0;
};

struct Found {
    std::size_t mode = 0;
    int k = 0, j = 0;
    Step step;
};

class Search {
public:
    Search(Program& program, const Limits& limits) : game_(program.frmgame), limits_(limits), start_(game_.position())
    {
        frame();
    }

    Solution run();

private:
    struct Outcome {
        GameEnd end = GameEnd::None;
        PlayPosition after;
        Single x = 0, y = 0;  // the ball after the contact tests
        bool stepKept = true; // false: a rule set the step to 0
        bool fatal = false;
    };
    struct Win {
        long layer = -1; // the win is in tick layer + 1
        Mode mode;       // the state before the winning tick (its cells unused)
        int k = 0, j = 0;
        i16 squares = 0, score = 0, lives = 0;
    };

    void frame();
    Single left(Lattice l, int k) const { return static_cast<Single>(xbase(l.ox) + kPitch * k); }
    Single top(Lattice l, int j) const { return static_cast<Single>(ybase(l.oy) + kPitch * j); }
    double xbase(int ox) const { return ox + kPitch * std::floor((xlo_ - ox) / kPitch); }
    double ybase(int oy) const { return oy + kPitch * std::floor((ylo_ - oy) / kPitch); }
    bool cellOf(Lattice l, Single x, Single y, int& k, int& j) const;

    Outcome play(const PlayPosition& world, Single x, Single y);
    const Effect& effect(const PlayPosition& world, std::size_t wall, i16 level);
    void reach(const PlayPosition& world, int& squares, int& lives);
    bool keep(const PlayPosition& world, const Goal& goal);

    // One tick from every state of `from` into `to`. With `query`, also
    // finds a state of `from` and a step that lead to it.
    // `sources` (null: all) limits it to those states of `from`.
    std::optional<Found> expand(const Layer& from, Layer& to, const Goal& goal, long layer,
                                const std::optional<Place>& query, bool collectWins,
                                const std::vector<std::size_t>* sources = nullptr);
    bool isQuery(const std::optional<Place>& q, const PlayPosition& world, Lattice l) const
    {
        return q && q->mode->lattice == l && sameFuture(q->mode->world, world);
    }

    // Wins under `goal`; with `improve`, goes on after the first win for
    // better ones.
    Solution searchPass(const Goal& goal, bool improve, bool& won);

    // The lower bound of the ticks a route still needs: every position of
    // `m` that cannot win by bounds_.limit is taken out.
    struct Targets {
        std::vector<std::size_t> ends;    // the goal (level 2) or the exit (level 1)
        std::vector<std::size_t> squares; // squares still to collect
        std::vector<std::size_t> jumps;   // walls that move the ball without a lost life
        std::vector<std::pair<Single, Single>> jumpTo;
        bool death = false; // a lost life puts the ball at deathTo
        std::pair<Single, Single> deathTo;
    };
    Targets targets(const PlayPosition& world);
    Box touchBox(const Shape& w, Lattice l) const;
    long ticksTo(std::pair<Single, Single> p, const Shape& w) const;
    long gapTicks(const Shape& a, const Shape& b) const;
    long destTo(const PlayPosition& world, const Targets& t, const std::vector<std::size_t>& set) const;
    long boxTo(const PlayPosition& world, const Targets& t, std::size_t from,
               const std::vector<std::size_t>& set) const;
    // The ticks at least to touch `set`, each wall's distance measured by
    // `ticksToWall`: straight, or by way of a jump or a lost life.
    template <class Distance>
    long viaTargets(const PlayPosition& world, const Targets& t, const std::vector<std::size_t>& set,
                    Distance ticksToWall) const
    {
        long best = kFar;
        for (std::size_t w : set) best = std::min(best, ticksToWall(world.controls.wall[w]));
        const long via = destTo(world, t, set);
        if (via < kFar) {
            for (std::size_t j : t.jumps) best = std::min(best, ticksToWall(world.controls.wall[j]) + via);
            if (t.death) best = std::min(best, via);
        }
        return best;
    }
    long pointBound(const PlayPosition& world, std::pair<Single, Single> p);
    void trim(Mode& m, long layer);
    bool trimByMaps(Mode& m, long layer);
    // For a level, a lattice and the squares still to collect there: the
    // ticks at least from each position to the end of the level (at most
    // kUnreached), the largest of the map bounds, built once.
    const std::vector<std::int32_t>& boundMap(std::size_t level, std::size_t lattice,
                                              const std::vector<std::size_t>& squares);
    std::map<std::tuple<std::size_t, std::size_t, std::uint64_t>, std::vector<std::int32_t>> boundMaps_;
    // The ticks at least from a position to the end of the level, with the
    // squares still to collect on the way; kUnreached-like when none.
    long mapBound(std::size_t level, std::size_t lattice, int cell, const std::vector<std::size_t>& squares) const;
    long level2Bound();
    // The bound at the first position of the game.
    long startBound();

    // Distances over the fixed walls, for the pass that forbids lost
    // lives: for one level, the ticks from every position of its lattices
    // to a position touching one wall, around every wall that would cost a
    // life and never moves. Walls that move count as open, which keeps the
    // distance a lower bound.
    struct LevelMaps {
        std::vector<Lattice> lattices;
        std::map<std::size_t, std::vector<std::vector<std::int32_t>>> to; // by target wall
        std::vector<std::size_t> ends;
        std::int32_t at(std::size_t wall, std::size_t lattice, int cell) const { return to.at(wall)[lattice][cell]; }
    };
    void buildMaps(const PlayPosition& world, LevelMaps& maps);
    std::vector<std::vector<std::int32_t>> distances(const PlayPosition& world, const LevelMaps& maps,
                                                     const std::vector<std::size_t>& blocking,
                                                     const std::vector<std::size_t>& target, const Targets& t);
    bool useMaps_ = false;
    PlayPosition level2Start_;
    std::map<std::size_t, long> squareToEnd_[2]; // from touching a square to touching the end
    void finishMaps(std::size_t level);
    LevelMaps maps_[2];                                     // level 1, level 2
    std::map<std::size_t, std::vector<int>> touchCells_[2]; // wall -> cells (lattice * cells + cell)
    void trim(Layer& l, long layer)
    {
        if (bounds_.limit == 0) return;
        for (Mode& m : l.modes) trim(m, layer);
    }
    std::vector<Step> traceBack(std::map<long, Layer>& checkpoints, const Win& win, const Goal& goal);
    // The same from every layer of the pass, kept packed.
    std::vector<Step> traceBack(std::vector<Layer>& history, const Win& win, const Goal& goal);
    CellSet spareSet();

    GameScreen& game_;
    Limits limits_;
    PlayPosition start_;
    double xlo_ = 0, ylo_ = 0;
    Single ballW_ = 0, ballH_ = 0;
    Single xArea_[2] = {0, 0}, yArea_[2] = {0, 0};
    GridShape shape_;
    // What a contact does, by colour and level: a small open-addressed table.
    struct EffectSlot {
        std::uint32_t key = 0; // colour << 2 | level, plus one; 0: empty
        Effect effect;
    };
    std::vector<EffectSlot> effects_ = std::vector<EffectSlot>(256);
    std::uint64_t expanded_ = 0;
    bool sawLevel2_ = false;
    std::vector<Win> wins_;
    bool counting_ = false;
    BoundRules bounds_;
    CellSet touched_, twice_;
    std::vector<std::unique_ptr<CellSet>> pool_;
    std::vector<CellSet> spare_;
};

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
    xArea_[0] = static_cast<Single>(xlo_ - kPitch);
    xArea_[1] = static_cast<Single>(xhi + 2 * kPitch + ballW_);
    yArea_[0] = static_cast<Single>(ylo_ - kPitch);
    yArea_[1] = static_cast<Single>(yhi + 2 * kPitch + ballH_);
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
    const std::uint32_t key = ((world.controls.wall[wall].BackColor << 2) | static_cast<std::uint32_t>(level & 3)) + 1;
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
        if (w.Width <= 0 || w.Height <= 0 || w.Left >= xArea_[1] || w.Left + w.Width <= xArea_[0] ||
            w.Top >= yArea_[1] || w.Top + w.Height <= yArea_[0])
            continue;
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
    const int s = world.state.squares + squares, l = world.state.lives + lives;
    if (goal.beat) return s > goal.squares || (s == goal.squares && l > goal.lives);
    return s > goal.squares || (s == goal.squares && l >= goal.lives);
}

Search::Targets Search::targets(const PlayPosition& world)
{
    Targets t;
    const i16 level = world.state.level;
    for (std::size_t i = 0; i < kWallCount; ++i) {
        const Shape& w = world.controls.wall[i];
        if (w.Width <= 0 || w.Height <= 0 || w.Left >= xArea_[1] || w.Left + w.Width <= xArea_[0] ||
            w.Top >= yArea_[1] || w.Top + w.Height <= yArea_[0])
            continue;
        const Effect& e = effect(world, i, level);
        if (!e.acts) continue;
        if (e.wins || e.levelUp) t.ends.push_back(i);
        else if (e.squares > 0) t.squares.push_back(i);
        if (e.movesBall && !e.levelUp && !e.wins) {
            if (e.lives < 0) {
                if (bounds_.deaths) {
                    t.death = true;
                    t.deathTo = {e.toX, e.toY};
                }
            } else {
                t.jumps.push_back(i);
                t.jumpTo.emplace_back(e.toX, e.toY);
            }
        }
    }
    return t;
}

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
    const auto dx = std::max<double>({0.0, double(w.Left) - ballW_ - p.first, double(p.first) - w.Left - w.Width});
    const auto dy = std::max<double>({0.0, double(w.Top) - ballH_ - p.second, double(p.second) - w.Top - w.Height});
    return static_cast<long>(std::floor(std::max(dx, dy) / kPitch));
}

// Ticks at least from a position touching a to one touching b.
long Search::gapTicks(const Shape& a, const Shape& b) const
{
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
    if (t.ends.empty()) return 0;
    const auto reachSet = [&](const std::vector<std::size_t>& set) {
        return viaTargets(world, t, set, [&](const Shape& w) { return ticksTo(p, w); });
    };
    long bound = reachSet(t.ends);
    if (bounds_.allSquares)
        for (std::size_t s : t.squares) bound = std::max(bound, reachSet({s}) + boxTo(world, t, s, t.ends));
    return bound >= kFar ? 0 : bound;
}

void Search::trim(Mode& m, long layer)
{
    const PlayPosition& world = m.world;
    if (useMaps_ && trimByMaps(m, layer)) return;
    const Targets t = targets(world);
    if (t.ends.empty()) return;
    // Layers left until a position touches the end; level 1 also needs level 2.
    long budget = bounds_.limit - 1 - layer;
    if (world.state.level < 2) budget -= bounds_.level2Start;
    // Positions from which `set` can be touched within `within` ticks.
    const auto region = [&](const std::vector<std::size_t>& set, long within) {
        Region r;
        for (std::size_t w : set) r.add(touchBox(world.controls.wall[w], m.lattice), within);
        const long via = destTo(world, t, set);
        if (via < kFar) {
            for (std::size_t j : t.jumps) r.add(touchBox(world.controls.wall[j], m.lattice), within - via);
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
                std::uint64_t mask = 0;
                for (const Box& b : r.boxes)
                    if (j >= b.j0 && j <= b.j1) mask |= CellSet::columnMask(i, b.k0, b.k1);
                row[i] &= mask;
            }
        }
    };
    keepOnly(region(t.ends, budget));
    if (bounds_.allSquares)
        for (std::size_t s : t.squares) keepOnly(region({s}, budget - boxTo(world, t, s, t.ends)));
    m.cells.shrink();
}

namespace {
constexpr std::int32_t kUnreached = INT32_MAX / 4;
} // namespace

std::vector<std::vector<std::int32_t>> Search::distances(const PlayPosition& world, const LevelMaps& maps,
                                                         const std::vector<std::size_t>& blocking,
                                                         const std::vector<std::size_t>& target, const Targets& t)
{
    const int cells = shape_.cols * shape_.rows;
    const std::size_t n = maps.lattices.size();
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
                if (what == Blocked && kind[li][std::size_t(c)] != Free) continue;
                kind[li][std::size_t(c)] = what;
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
            jumpDone[ji] = true;
            for (int node2 : jumpCells[ji]) {
                auto& slot = dist[std::size_t(node2 / cells)][std::size_t(node2 % cells)];
                if (slot != kUnreached) continue;
                slot = d + 1;
                queue.push_back(node2);
            }
        }
    }
    return dist;
}

void Search::buildMaps(const PlayPosition& world, LevelMaps& maps)
{
    const Targets t = targets(world);
    maps.ends = t.ends;
    maps.lattices = {latticeOf(world.controls.shpball.Left, world.controls.shpball.Top)};
    for (const auto& d : t.jumpTo) {
        const Lattice l = latticeOf(d.first, d.second);
        if (std::find(maps.lattices.begin(), maps.lattices.end(), l) == maps.lattices.end()) maps.lattices.push_back(l);
    }
    // The walls that cost a life and stay where they are: the same after
    // two ticks, and not the door, which the rules move.
    PlayPosition later = world;
    for (int i = 0; i < 2; ++i) later = play(later, xArea_[0] - 100000, yArea_[0] - 100000).after;
    std::vector<std::size_t> blocking;
    for (std::size_t i = 0; i < kWallCount; ++i) {
        const Shape& a = world.controls.wall[i];
        const Shape& b = later.controls.wall[i];
        const Effect& e = effect(world, i, world.state.level);
        if (!e.acts || e.lives >= 0 || i == walls::door) continue;
        if (a.Left != b.Left || a.Top != b.Top || a.Width != b.Width || a.Height != b.Height) continue;
        blocking.push_back(i);
    }
    maps.to.clear();
    maps.to[kWallCount] = distances(world, maps, blocking, t.ends, t);
    for (std::size_t s : t.squares) maps.to[s] = distances(world, maps, blocking, {s}, t);
}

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

const std::vector<std::int32_t>& Search::boundMap(std::size_t level, std::size_t lattice,
                                                  const std::vector<std::size_t>& squares)
{
    std::uint64_t set = 0;
    for (std::size_t sq : squares) set |= std::uint64_t{1} << sq;
    std::vector<std::int32_t>& need = boundMaps_[{level, lattice, set}];
    if (!need.empty()) return need;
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
    return b >= kUnreached ? bounds_.level2Start : b + bounds_.level2Start;
}

std::optional<Found> Search::expand(const Layer& from, Layer& to, const Goal& goal, long layer,
                                    const std::optional<Place>& query, bool collectWins,
                                    const std::vector<std::size_t>* sources)
{
    struct Hit {
        std::size_t wall;
        int k0, k1, j0, j1;
    };
    std::optional<Found> found;
    // Looks for the queried position among the positions `cells` reach
    // (each cell itself when the step was taken away).
    // A query only looks: it builds no next layer.
    const auto lookFor = [&](std::size_t modeIndex, const PlayPosition& world, Lattice l, const CellSet& cells,
                             bool stepKept) {
        if (found || !isQuery(query, world, l)) return;
        for (int dj = -1; dj <= 1 && !found; ++dj)
            for (int dk = -1; dk <= 1 && !found; ++dk) {
                if (!stepKept && (dj || dk)) continue;
                const int k = query->k - dk, j = query->j - dj;
                if (cells.inside(k, j) && cells.test(k, j))
                    found = Found{modeIndex, k, j, {static_cast<i16>(dk * kPitch), static_cast<i16>(dj * kPitch)}};
            }
    };

    const std::size_t count = sources ? sources->size() : from.modes.size();
    for (std::size_t si = 0; si < count; ++si) {
        const std::size_t mi = sources ? (*sources)[si] : si;
        to.source = mi;
        const Mode& m = from.modes[mi];
        if (m.cells.empty()) continue;
        if (counting_) expanded_ += m.cells.count();
        const PlayPosition& world = m.world;
        if (world.state.level >= 2) sawLevel2_ = true;

        // The walls that can act and that some position touches.
        std::vector<Hit> hits;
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

        // Scratch sets, zero between uses.
        if (touched_.rows() == 0) {
            touched_ = CellSet(shape_);
            twice_ = CellSet(shape_);
        }
        CellSet& touched = touched_;
        CellSet& twice = twice_;
        for (const Hit& h : hits) {
            touched.widen(h.j0, h.j1);
            twice.widen(h.j0, h.j1);
            for (int j = h.j0; j <= h.j1; ++j) {
                const std::uint64_t* r = m.cells.row(j);
                std::uint64_t* t = touched.row(j);
                std::uint64_t* d = twice.row(j);
                for (int i = h.k0 / 64; i <= h.k1 / 64; ++i) {
                    const std::uint64_t b = r[i] & CellSet::columnMask(i, h.k0, h.k1);
                    d[i] |= b & t[i];
                    t[i] |= b;
                }
            }
        }

        // Positions that touch nothing: the game goes on without them.
        {
            const Outcome o = play(world, xArea_[0] - 100000, yArea_[0] - 100000);
            if (!o.fatal && o.end == GameEnd::None) {
                if (query) {
                    if (!found && isQuery(query, o.after, m.lattice)) {
                        CellSet free = m.cells;
                        free.remove(touched);
                        lookFor(mi, o.after, m.lattice, free, true);
                    }
                } else {
                    m.cells.growInto(to.at(o.after, m.lattice, shape_).cells, &touched);
                }
            }
        }

        // Groups of positions that touch the same walls.
        struct Group {
            std::uint64_t set;
            CellSet* cells; // from the pool, zero outside rows j0 to j1
            int j0, j1;
        };
        std::vector<Group> groups;
        std::size_t used = 0;
        const auto take = [&]() -> CellSet& {
            if (used == pool_.size()) pool_.push_back(std::make_unique<CellSet>(shape_));
            return *pool_[used++];
        };
        for (std::size_t hi = 0; hi < hits.size(); ++hi) {
            const Hit& h = hits[hi];
            CellSet& g = take();
            g.widen(h.j0, h.j1);
            bool any = false;
            for (int j = h.j0; j <= h.j1; ++j) {
                const std::uint64_t* r = m.cells.row(j);
                const std::uint64_t* d = twice.row(j);
                std::uint64_t* o = g.row(j);
                for (int i = h.k0 / 64; i <= h.k1 / 64; ++i) {
                    o[i] = r[i] & ~d[i] & CellSet::columnMask(i, h.k0, h.k1);
                    any = any || o[i];
                }
            }
            groups.push_back({std::uint64_t{1} << hi, &g, h.j0, h.j1});
            if (!any) groups.back().set = 0;
        }
        twice.forEach([&](int k, int j) {
            std::uint64_t set = 0;
            for (std::size_t hi = 0; hi < hits.size(); ++hi) {
                const Hit& h = hits[hi];
                if (k >= h.k0 && k <= h.k1 && j >= h.j0 && j <= h.j1) set |= std::uint64_t{1} << hi;
            }
            auto it = std::find_if(groups.begin(), groups.end(), [set](const Group& g) { return g.set == set; });
            if (it == groups.end()) {
                groups.push_back({set, &take(), j, j});
                it = groups.end() - 1;
            }
            it->cells->set(k, j);
            it->j0 = std::min(it->j0, j);
            it->j1 = std::max(it->j1, j);
        });

        touched.reset();
        twice.reset();

        for (const Group& group : groups) {
            if (group.set == 0) continue;
            const CellSet& cells = *group.cells;
            int k = 0, j = 0;
            if (!cells.first(k, j)) continue;
            const Single x = left(m.lattice, k), y = top(m.lattice, j);
            const Outcome o = play(world, x, y);
            if (o.fatal || o.end == GameEnd::LivesOut) continue;
            if (o.end == GameEnd::Won) {
                if (!collectWins) continue;
                const GameState& s = o.after.state;
                const bool better = goal.beat ? s.squares > goal.squares ||
                                                    (s.squares == goal.squares && s.lives > goal.lives)
                                              : s.squares > goal.squares ||
                                                    (s.squares == goal.squares && s.lives >= goal.lives);
                if (better)
                    wins_.push_back({layer, Mode{m.world, m.lattice, m.hash, {}}, k, j, s.squares, s.score, s.lives});
                continue;
            }
            const GameState& was = world.state;
            const GameState& is = o.after.state;
            const bool same = was.squares == is.squares && was.lives == is.lives && was.level == is.level;
            if (!same && !keep(o.after, goal)) continue;
            if (o.x != x || o.y != y) {
                // The rules put the ball at one place, whichever position of
                // the group it came from.
                const Lattice l = latticeOf(o.x, o.y);
                int dk = 0, dj = 0;
                if (!cellOf(l, o.x, o.y, dk, dj)) continue;
                if (query) {
                    if (!found && isQuery(query, o.after, l)) {
                        const int sk = query->k - dk, sj = query->j - dj;
                        if ((o.stepKept && std::abs(sk) <= 1 && std::abs(sj) <= 1) || (sk == 0 && sj == 0))
                            found = Found{mi, k, j, {static_cast<i16>(sk * kPitch), static_cast<i16>(sj * kPitch)}};
                    }
                    continue;
                }
                Mode& next = to.at(o.after, l, shape_);
                for (int sj = -1; sj <= 1; ++sj)
                    for (int sk = -1; sk <= 1; ++sk) {
                        if (!o.stepKept && (sj || sk)) continue;
                        if (next.cells.inside(dk + sk, dj + sj)) next.cells.set(dk + sk, dj + sj);
                    }
            } else {
                if (query) {
                    lookFor(mi, o.after, m.lattice, cells, o.stepKept);
                    continue;
                }
                Mode& next = to.at(o.after, m.lattice, shape_);
                if (o.stepKept) cells.growInto(next.cells);
                else next.cells |= cells;
            }
        }
        for (const Group& group : groups) group.cells->reset();
        if (found) return found;
    }
    return found;
}

std::vector<Step> Search::traceBack(std::map<long, Layer>& checkpoints, const Win& win, const Goal& goal)
{
    // Steps of ticks 1 to win.layer + 1; the winning tick keeps the step
    // held before it.
    std::vector<Step> route(static_cast<std::size_t>(win.layer + 1));
    long t = win.layer;
    Mode mode = win.mode;
    int k = win.k, j = win.j;
    std::vector<Layer> segment;
    long segmentStart = -1;
    const auto release = [this](Layer& l) {
        for (Mode& m : l.modes) {
            m.cells.reset();
            spare_.push_back(std::move(m.cells));
        }
    };
    while (t > 0) {
        if (segmentStart < 0 || t - 1 < segmentStart) {
            segmentStart = ((t - 1) / kCheckpointEvery) * kCheckpointEvery;
            for (Layer& l : segment) release(l);
            segment.clear();
            // Each checkpoint is rebuilt from once, going back.
            segment.push_back(std::move(checkpoints.at(segmentStart)));
            for (long n = segmentStart; n < t; ++n) {
                Layer next;
                next.spare = &spare_;
                next.recordParents = true;
                expand(segment.back(), next, goal, n, std::nullopt, false);
                trim(next, n + 1);
                segment.push_back(std::move(next));
            }
        }
        const Layer& before = segment[static_cast<std::size_t>(t - 1 - segmentStart)];
        const Layer& after = segment[static_cast<std::size_t>(t - segmentStart)];
        // Only the states that reached the traced one can lead to it, and
        // they are asked in the order a full query would ask them.
        const std::optional<std::size_t> at = after.find(mode);
        const std::vector<std::size_t>* sources = at && *at < after.parents.size() ? &after.parents[*at] : nullptr;
        Layer scratch;
        const Place target{&mode, k, j};
        std::optional<Found> f = expand(before, scratch, goal, t - 1, target, false, sources);
        if (!f && sources) f = expand(before, scratch, goal, t - 1, target, false);
        if (!f) throw std::logic_error("the route could not be traced back");
        route[static_cast<std::size_t>(t - 1)] = f->step;
        mode = Mode{before.modes[f->mode].world, before.modes[f->mode].lattice, 0, {}};
        k = f->k;
        j = f->j;
        --t;
    }
    route.back() = route.size() > 1 ? route[route.size() - 2] : Step{};
    return route;
}

CellSet Search::spareSet()
{
    if (spare_.empty()) return CellSet(shape_);
    CellSet s = std::move(spare_.back());
    spare_.pop_back();
    return s;
}

std::vector<Step> Search::traceBack(std::vector<Layer>& history, const Win& win, const Goal& goal)
{
    std::vector<Step> route(static_cast<std::size_t>(win.layer + 1));
    long t = win.layer;
    Mode mode = win.mode;
    int k = win.k, j = win.j;
    std::vector<std::size_t> sources;
    while (t > 0) {
        Layer& before = history[static_cast<std::size_t>(t - 1)];
        const Layer& after = history[static_cast<std::size_t>(t)];
        // Only the states that reached the traced one can lead to it, and
        // they are asked in the order a full query would ask them.
        const std::optional<std::size_t> at = after.find(mode);
        if (at && *at < after.parents.size()) {
            sources = after.parents[*at];
        } else {
            sources.resize(before.modes.size());
            for (std::size_t i = 0; i < sources.size(); ++i) sources[i] = i;
        }
        for (std::size_t s : sources) {
            CellSet& cells = before.modes[s].cells;
            cells = spareSet();
            cells.unpack(before.packed[s]);
        }
        Layer scratch;
        const Place target{&mode, k, j};
        const std::optional<Found> f = expand(before, scratch, goal, t - 1, target, false, &sources);
        if (!f) throw std::logic_error("the route could not be traced back");
        route[static_cast<std::size_t>(t - 1)] = f->step;
        Mode previous{before.modes[f->mode].world, before.modes[f->mode].lattice, 0, {}};
        for (std::size_t s : sources) {
            CellSet& cells = before.modes[s].cells;
            cells.reset();
            spare_.push_back(std::move(cells));
        }
        mode = std::move(previous);
        k = f->k;
        j = f->j;
        --t;
    }
    route.back() = route.size() > 1 ? route[route.size() - 2] : Step{};
    return route;
}

Solution Search::searchPass(const Goal& goal, bool improve, bool& won)
{
    Solution sol;
    std::map<long, Layer> checkpoints;
    // Under one goal, every layer is kept packed while it fits, so that the
    // route is traced back without rebuilding layers from checkpoints.
    std::vector<Layer> history;
    bool keepHistory = !improve;
    std::size_t historyBytes = 0;
    Layer layer;
    const Lattice l = latticeOf(start_.controls.shpball.Left, start_.controls.shpball.Top);
    int k = 0, j = 0;
    won = false;
    if (!cellOf(l, start_.controls.shpball.Left, start_.controls.shpball.Top, k, j)) return sol;
    layer.at(start_, l, shape_).cells.set(k, j);
    trim(layer, 0);
    Goal current = goal;
    std::optional<Win> bestWin;
    long n = 0;
    for (; n < limits_.horizon; ++n) {
        if (layer.empty()) break;
        if (n % kCheckpointEvery == 0) checkpoints.emplace(n, layer);
        Layer next;
        next.spare = &spare_;
        next.recordParents = keepHistory;
        wins_.clear();
        counting_ = true;
        expand(layer, next, current, n, std::nullopt, true);
        counting_ = false;
        trim(next, n + 1);
        for (const Win& w : wins_) {
            if (!bestWin || w.squares > bestWin->squares || (w.squares == bestWin->squares && w.lives > bestWin->lives))
                bestWin = w;
        }
        const bool stop = bestWin && bestWin->layer == n && !improve;
        // From here on only a better win is worth a state.
        if (bestWin && bestWin->layer == n && improve) current = Goal{bestWin->squares, bestWin->lives, true};
        // What the history holds in memory: the states' game states and
        // packed positions (a vector's unused room is never touched).
        if (keepHistory) layer.packed.reserve(layer.modes.size());
        for (Mode& m : layer.modes) {
            if (keepHistory) {
                layer.packed.push_back(m.cells.pack());
                historyBytes += sizeof(Mode) + sizeof(PackedCells) +
                                layer.packed.back().words.size() * sizeof(std::uint64_t);
            }
            m.cells.reset();
            spare_.push_back(std::move(m.cells));
        }
        if (keepHistory) {
            for (const auto& p : layer.parents) historyBytes += (p.size() + 3) * sizeof(std::size_t);
            history.push_back(std::move(layer));
            if (historyBytes > limits_.historyBytes) {
                // Too big: the checkpoints will do.
                keepHistory = false;
                history.clear();
                history.shrink_to_fit();
            }
        }
        if (stop) break;
        layer = std::move(next);
    }
    sol.horizonReached = n >= limits_.horizon;
    if (!bestWin) return sol;
    won = true;
    const Goal traceGoal{bestWin->squares, bestWin->lives, false};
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
    bool won = false;
    Solution sol;
    long limit = std::max<long>(1, startBound());
    while (!won && limit < limits_.horizon) {
        limit = std::min<long>(limits_.horizon, limit + std::max<long>(16, limit / 16));
        bounds_.limit = limit;
        sol = searchPass(perfect, false, won);
        if (sol.horizonReached) break;
    }
    if (!won) {
        // Any win, then only better ones, up to the horizon.
        bounds_ = BoundRules{limits_.horizon, false, true, 0};
        useMaps_ = false;
        bounds_.level2Start = level2Bound();
        sawLevel2_ = false;
        sol = searchPass(Goal{0, 1, false}, true, won);
        // Whatever it found holds for the routes within the horizon.
        sol.horizonReached = true;
    }
    sol.statesExpanded = expanded_;
    sol.horizon = limits_.horizon;
    if (!sol.won) sol.unreached = sawLevel2_ ? "the goal of level 2" : "the exit of level 1";
    return sol;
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
        level2Start_ = level2;
        if (useMaps_) {
            buildMaps(start_, maps_[0]);
            buildMaps(level2, maps_[1]);
            finishMaps(0);
            finishMaps(1);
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
        return pointBound(level2, {level2.controls.shpball.Left, level2.controls.shpball.Top});
    }
    return 0;
}

} // namespace

Solution solve(Program& program, const Limits& limits)
{
    Search search(program, limits);
    return search.run();
}

} // namespace rollumo::solve
