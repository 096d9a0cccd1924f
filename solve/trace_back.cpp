// The route, traced back from the win one tick at a time, through the
// pass's kept layers or layers rebuilt from its checkpoints. Both are
// held with their positions packed; a layer's sets are unpacked only for
// the states asked about.
#include "solve/search.h"

#include <numeric>

namespace rollumo::solve::detail {

CellSet Search::spareSet()
{
    if (spare_.empty()) return CellSet(shape_, &budget_);
    CellSet s = std::move(spare_.back());
    spare_.pop_back();
    return s;
}

Layer Search::packedCopy(const Layer& layer)
{
    Layer copy(&spare_, &budget_);
    copy.held.add(layer.modes.size() * (sizeof(Mode) + kIndexEntryBytes));
    copy.modes.reserve(layer.modes.size());
    copy.packed.reserve(layer.modes.size());
    for (const Mode& m : layer.modes) {
        copy.modes.push_back({m.world, m.lattice, m.hash, CellSet()});
        copy.pack(m);
    }
    copy.index = layer.index;
    return copy;
}

Layer Search::unpackedCopy(const Layer& layer)
{
    Layer copy(&spare_, &budget_);
    copy.held.add(layer.modes.size() * (sizeof(Mode) + kIndexEntryBytes));
    copy.modes.reserve(layer.modes.size());
    for (std::size_t i = 0; i < layer.modes.size(); ++i) {
        const Mode& m = layer.modes[i];
        copy.modes.push_back({m.world, m.lattice, m.hash, spareSet()});
        copy.modes.back().cells.unpack(layer.packed[i]);
    }
    copy.index = layer.index;
    return copy;
}

void Search::packLayer(Layer& layer)
{
    layer.packed.reserve(layer.modes.size());
    for (Mode& m : layer.modes) {
        layer.pack(m);
        m.cells.reset();
        spare_.push_back(std::move(m.cells));
    }
}

Step Search::traceStep(Layer& before, const Layer& after, const Goal& goal, long t, Mode& mode, int& k, int& j)
{
    // Only the states that reached the traced one can lead to it, and they
    // are asked in the order a full query would ask them; should none of
    // them do, every state is asked.
    std::vector<std::size_t> sources;
    const std::optional<std::size_t> at = after.find(mode);
    if (at && *at < after.parents.size()) sources = after.parents[*at];
    std::optional<Found> f;
    for (int round = 0; round < 2 && !f; ++round) {
        if (round == 1 || sources.empty()) {
            if (round == 1 && sources.size() == before.modes.size()) break;
            sources.resize(before.modes.size());
            std::iota(sources.begin(), sources.end(), std::size_t{0});
        }
        for (std::size_t s : sources) {
            before.modes[s].cells = spareSet();
            before.modes[s].cells.unpack(before.packed[s]);
        }
        f = findBefore(before, goal, t - 1, Place{&mode, k, j}, &sources);
        for (std::size_t s : sources) {
            CellSet& cells = before.modes[s].cells;
            cells.reset();
            spare_.push_back(std::move(cells));
        }
    }
    if (!f) throw std::logic_error("the route could not be traced back");
    mode = Mode{before.modes[f->mode].world, before.modes[f->mode].lattice, 0, {}};
    k = f->k;
    j = f->j;
    return f->step;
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
    while (t > 0) {
        tick_ = t;
        if (segmentStart < 0 || t - 1 < segmentStart) {
            // The layers from the checkpoint before to this one, rebuilt;
            // each checkpoint is rebuilt from once, going back.
            segmentStart = ((t - 1) / kCheckpointEvery) * kCheckpointEvery;
            segment.clear();
            const auto checkpoint = checkpoints.find(segmentStart);
            Layer layer = unpackedCopy(checkpoint->second);
            checkpoints.erase(checkpoint);
            for (long n = segmentStart; n < t; ++n) {
                Layer next(&spare_, &budget_);
                next.recordParents = true;
                expand(layer, next, goal, n, Expansion::Rebuild);
                trim(next, n + 1);
                packLayer(layer);
                segment.push_back(std::move(layer));
                layer = std::move(next);
            }
            packLayer(layer);
            segment.push_back(std::move(layer));
        }
        Layer& before = segment[static_cast<std::size_t>(t - 1 - segmentStart)];
        const Layer& after = segment[static_cast<std::size_t>(t - segmentStart)];
        route[static_cast<std::size_t>(t - 1)] = traceStep(before, after, goal, t, mode, k, j);
        --t;
    }
    route.back() = route.size() > 1 ? route[route.size() - 2] : Step{};
    return route;
}

std::vector<Step> Search::traceBack(std::vector<Layer>& history, const Win& win, const Goal& goal)
{
    std::vector<Step> route(static_cast<std::size_t>(win.layer + 1));
    long t = win.layer;
    Mode mode = win.mode;
    int k = win.k, j = win.j;
    while (t > 0) {
        tick_ = t;
        Layer& before = history[static_cast<std::size_t>(t - 1)];
        const Layer& after = history[static_cast<std::size_t>(t)];
        route[static_cast<std::size_t>(t - 1)] = traceStep(before, after, goal, t, mode, k, j);
        --t;
    }
    route.back() = route.size() > 1 ? route[route.size() - 2] : Step{};
    return route;
}

} // namespace rollumo::solve::detail
