// The route, traced back from the win one tick at a time, through the
// pass's kept layers or layers rebuilt from its checkpoints.
#include "solve/search.h"

namespace rollumo::solve::detail {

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
                expand(segment.back(), next, goal, n, Expansion::Rebuild);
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
        const Place target{&mode, k, j};
        std::optional<Found> f = findBefore(before, goal, t - 1, target, sources);
        if (!f && sources) f = findBefore(before, goal, t - 1, target);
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
        const Place target{&mode, k, j};
        const std::optional<Found> f = findBefore(before, goal, t - 1, target, &sources);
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

} // namespace rollumo::solve::detail
