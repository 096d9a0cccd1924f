// The search's own types: the states it keeps per tick layer, what a
// contact does, the bounds' inputs, and the Search itself, whose parts live
// in solver.cpp (the search and the argument for it), search_bounds.cpp
// (the lower bounds of the ticks a route still needs) and trace_back.cpp
// (the route, traced back from the win). Not for use outside solve/.
#pragma once

#include "play/game_screen.h"
#include "solve/cell_grid.h"
#include "solve/memory_budget.h"
#include "solve/solver.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

namespace rollumo::solve::detail {

constexpr int kPitch = kBallStep;
constexpr long kCheckpointEvery = 64;

struct Lattice {
    int ox = 0, oy = 0; // the origin, 0 to 49 on each axis
    bool operator==(const Lattice&) const = default;
};

inline int floorMod(double v) { return static_cast<int>(v - kPitch * std::floor(v / kPitch)); }
inline Lattice latticeOf(Single x, Single y) { return {floorMod(x), floorMod(y)}; }

// True when every value a rule reads is the same in both.
inline bool sameFuture(const PlayPosition& a, const PlayPosition& b)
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

inline std::size_t hashOf(const PlayPosition& p, Lattice l)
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

// What a layer counts for the parts of it that are not position sets,
// with the allocator's own words: an index entry, a state's list of
// parents, one parent in it, a packed set.
constexpr std::size_t kIndexEntryBytes = 56;
constexpr std::size_t kParentListBytes = sizeof(std::vector<std::size_t>) + 32;
constexpr std::size_t kParentBytes = sizeof(std::size_t);
constexpr std::size_t kPackedBytes = sizeof(PackedCells) + 16;

struct Layer {
    Layer() = default;
    Layer(std::vector<CellSet>* spareSets, MemoryBudget* budget) : spare(spareSets), held(budget) {}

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
    // What the layer holds beside its position sets, which count their own.
    Held held;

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
        // Charged before it is taken: room for more states, the index entry.
        if (modes.size() == modes.capacity()) {
            const std::size_t more = std::max<std::size_t>(modes.capacity(), 1);
            held.add(more * sizeof(Mode));
            modes.reserve(modes.capacity() + more);
        }
        held.add(kIndexEntryBytes);
        noteParent(modes.size());
        index.emplace(h, modes.size());
        if (spare && !spare->empty()) {
            modes.push_back({world, l, h, std::move(spare->back())});
            spare->pop_back();
        } else {
            modes.push_back({world, l, h, CellSet(g, held.budget())});
        }
        return modes.back();
    }
    void pack(const Mode& m)
    {
        PackedCells p = m.cells.pack();
        held.add(kPackedBytes + p.words.size() * sizeof(std::uint64_t));
        packed.push_back(std::move(p));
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
        if (parents.size() <= mode) {
            held.add((mode + 1 - parents.size()) * kParentListBytes);
            parents.resize(mode + 1);
        }
        if (parents[mode].empty() || parents[mode].back() != source) {
            held.add(kParentBytes);
            parents[mode].push_back(source);
        }
    }
};

// What the goal of a pass asks: a win with at least `squares` and `lives`,
// or, when `beat` is set, a win better than that.
struct Goal {
    i16 squares = 0;
    i16 lives = 0;
    bool beat = false;
    // Whether a win with these figures meets the goal: more squares, or as
    // many and more lives (or as many, unless the goal is to beat them).
    bool beatenBy(int winSquares, int winLives) const
    {
        if (winSquares != squares) return winSquares > squares;
        return beat ? winLives > lives : winLives >= lives;
    }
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
// A distance map's value where no path leads.
constexpr std::int32_t kUnreached = INT32_MAX / 4;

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
    Search(Program& program, const Limits& limits)
        : game_(program.frmgame), limits_(limits), budget_(limits.memoryBytes), start_(game_.position())
    {
        frame();
    }

    Solution run();
    // The tick layer being expanded or traced back, whether the route is
    // being traced back, and the most the search has held.
    long tick() const { return tick_; }
    bool tracing() const { return tracing_; }
    std::size_t peakBytes() const { return budget_.peak(); }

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

    // The walls that can act and that some position of a state touches,
    // with the rows and columns of the positions touching each.
    struct Hit {
        std::size_t wall;
        int k0, k1, j0, j1;
    };
    std::vector<Hit> hitsOf(const Mode& m);
    // Marks in touched_ the positions of `m` that touch a wall of `hits`,
    // and in twice_ those that touch more than one.
    void markTouches(const Mode& m, const std::vector<Hit>& hits);
    // The positions that touch walls, grouped by the set of walls they
    // touch (a bit per hit), each group's positions in a set of the pool.
    struct Group {
        std::uint64_t set;
        CellSet* cells;
    };
    std::vector<Group> groupsOf(const Mode& m, const std::vector<Hit>& hits);
    // Where one tick takes positions of a state: into the game state
    // `world`, on `lattice`. Either positions that stay where they are,
    // those of `cells` less those of `minus`, each going on by any of the
    // nine steps (none when the rules took the step away); or the one cell
    // (toK, toJ) where a rule put the ball, from the position (fromK,
    // fromJ), one of those that touched the same walls.
    struct Move {
        const PlayPosition* world;
        Lattice lattice;
        bool stepKept;
        const CellSet* cells = nullptr;
        const CellSet* minus = nullptr;
        int fromK = 0, fromJ = 0, toK = 0, toJ = 0;
    };
    // A tick of the search itself counts its states and keeps its wins; a
    // tick rebuilt while tracing a route back does neither.
    enum class Expansion { Search, Rebuild };
    // Every move of one tick from the positions of `m`, in a fixed order,
    // to `onMove`, until it returns true.
    template <class OnMove>
    void successors(const Mode& m, const Goal& goal, long layer, Expansion kind, OnMove&& onMove);
    // One tick from every state of `from` (or of `sources`, indexes into
    // it) into `to`.
    void expand(const Layer& from, Layer& to, const Goal& goal, long layer, Expansion kind,
                const std::vector<std::size_t>* sources = nullptr);
    // A state of `from` (or of `sources`), a position of it and a step
    // that lead to `target` in one tick, the first in the order of expand.
    std::optional<Found> findBefore(const Layer& from, const Goal& goal, long layer, const Place& target,
                                    const std::vector<std::size_t>* sources = nullptr);

    // Wins under `goal`; with `improve`, goes on after the first win for
    // better ones.
    Solution searchPass(const Goal& goal, bool improve);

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
    // The walls that cost a life in the level of `world` and never move.
    std::vector<std::size_t> blockingWalls(const PlayPosition& world);
    // Whether wall `wall` has the same place and size in both.
    static bool stays(const PlayPosition& world, const PlayPosition& later, std::size_t wall);

    // Proofs from the layout alone (no_route_proof.cpp): what no route
    // reaches, and why.
    struct NoRoute {
        std::string unreached, why;
    };
    std::optional<NoRoute> proveNoRoute();
    // Where paths of `world`'s level start: the ball, and the restart after
    // a lost life.
    std::vector<std::pair<Single, Single>> restarts(const PlayPosition& world, const Targets& t) const;
    // Whether some path around `blocking` touches a wall of `set`.
    bool pathTo(const PlayPosition& world, const std::vector<std::size_t>& blocking,
                const std::vector<std::size_t>& set, const Targets& t);
    // Why the door keeps every path from the end of level 1, if it does.
    std::optional<std::string> doorStaysShut(const PlayPosition& world, const std::vector<std::size_t>& blocking,
                                             const Targets& t);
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
    // The route to `win`, from the pass's checkpoints (layers kept packed
    // every kCheckpointEvery ticks, each rebuilt from once), or from every
    // layer of the pass, kept packed.
    std::vector<Step> traceBack(std::map<long, Layer>& checkpoints, const Win& win, const Goal& goal);
    std::vector<Step> traceBack(std::vector<Layer>& history, const Win& win, const Goal& goal);
    // The step into (mode, k, j) in tick t from a state of `before`,
    // packed, which it then names.
    Step traceStep(Layer& before, const Layer& after, const Goal& goal, long t, Mode& mode, int& k, int& j);
    // Copies of a layer with its positions packed, or unpacked from its
    // packed ones; packLayer packs a layer's own and frees its sets.
    Layer packedCopy(const Layer& layer);
    Layer unpackedCopy(const Layer& layer);
    void packLayer(Layer& layer);
    CellSet spareSet();

    GameScreen& game_;
    Limits limits_;
    MemoryBudget budget_;     // before everything that charges it
    Held mapsHeld_{&budget_}; // what the maps and the bound maps take
    PlayPosition start_;
    double xlo_ = 0, ylo_ = 0;
    Single ballW_ = 0, ballH_ = 0;
    Single nowhereX_ = 0, nowhereY_ = 0; // a ball there touches no wall
    GridShape shape_;
    // What a contact does, by colour and level: a small open-addressed table.
    struct EffectSlot {
        std::uint32_t key = 0; // colour << 3 | parked << 2 | level, plus one; 0: empty
        Effect effect;
    };
    std::vector<EffectSlot> effects_ = std::vector<EffectSlot>(256);
    std::uint64_t expanded_ = 0;
    long tick_ = 0;
    bool tracing_ = false;
    bool sawLevel2_ = false;
    std::vector<Win> wins_;
    BoundRules bounds_;
    CellSet touched_, twice_;
    std::vector<std::unique_ptr<CellSet>> pool_;
    std::vector<CellSet> spare_;
};

} // namespace rollumo::solve::detail
