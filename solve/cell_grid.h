// A set of ball positions on one lattice of the playfield, one bit per
// position: a row of bits per lattice row, the lowest bit leftmost. The
// search moves whole sets at once: every position of a set takes all nine
// steps of a tick with a few shifts and ors per machine word. A set keeps
// the band of rows that may hold positions, so that the work on it follows
// the rows in use, not the whole grid.
#pragma once

#include "solve/memory_budget.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rollumo::solve {

// Columns and rows of every lattice's grid; fixed for one search.
struct GridShape {
    int cols = 0;
    int rows = 0;
    int words() const { return (cols + 63) / 64; }
};

// The rows of a set's band, kept without the empty rows around them.
struct PackedCells {
    int lo = 0, hi = -1;
    std::vector<std::uint64_t> words;
};

class CellSet {
public:
    CellSet() = default;
    // Its bits are charged to `budget`, if one is given, before they are made.
    explicit CellSet(const GridShape& g, MemoryBudget* budget = nullptr)
        : w_(g.words()), cols_(g.cols), rows_(g.rows), lo_(g.rows),
          held_(budget, std::size_t(w_) * std::size_t(g.rows) * sizeof(std::uint64_t)), bits_(std::size_t(w_) * g.rows)
    {
    }

    bool test(int k, int j) const { return (row(j)[k >> 6] >> (k & 63)) & 1u; }
    void set(int k, int j)
    {
        row(j)[k >> 6] |= std::uint64_t{1} << (k & 63);
        widen(j, j);
    }
    bool inside(int k, int j) const { return k >= 0 && k < cols_ && j >= 0 && j < rows_; }

    // Raw rows. A caller that sets bits through row() widens the band first.
    std::uint64_t* row(int j) { return bits_.data() + std::size_t(j) * w_; }
    const std::uint64_t* row(int j) const { return bits_.data() + std::size_t(j) * w_; }
    void widen(int j0, int j1)
    {
        lo_ = std::min(lo_, std::max(j0, 0));
        hi_ = std::max(hi_, std::min(j1, rows_ - 1));
    }
    int words() const { return w_; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }
    int firstRow() const { return lo_; }
    int lastRow() const { return hi_; }

    bool empty() const
    {
        for (int j = lo_; j <= hi_; ++j)
            for (int i = 0; i < w_; ++i)
                if (row(j)[i]) return false;
        return true;
    }
    std::size_t count() const
    {
        std::size_t n = 0;
        for (int j = lo_; j <= hi_; ++j)
            for (int i = 0; i < w_; ++i) n += static_cast<std::size_t>(std::popcount(row(j)[i]));
        return n;
    }

    CellSet& operator|=(const CellSet& o)
    {
        orRows(o, o.lo_, o.hi_);
        return *this;
    }
    // Takes away every cell of `o`.
    void remove(const CellSet& o)
    {
        for (int j = std::max(lo_, o.lo_); j <= std::min(hi_, o.hi_); ++j)
            for (int i = 0; i < w_; ++i) row(j)[i] &= ~o.row(j)[i];
    }
    // Adds rows j0 to j1 of `o`.
    void orRows(const CellSet& o, int j0, int j1)
    {
        j0 = std::max(j0, 0);
        j1 = std::min(j1, rows_ - 1);
        if (j0 > j1) return;
        widen(j0, j1);
        for (int j = j0; j <= j1; ++j) {
            std::uint64_t* r = row(j);
            const std::uint64_t* s = o.row(j);
            for (int i = 0; i < w_; ++i) r[i] |= s[i];
        }
    }
    PackedCells pack() const
    {
        PackedCells p;
        if (hi_ < lo_) return p;
        p.lo = lo_;
        p.hi = hi_;
        p.words.assign(row(lo_), row(hi_) + w_);
        return p;
    }
    // Fills an empty set with the cells of `p`.
    void unpack(const PackedCells& p)
    {
        if (p.hi < p.lo) return;
        widen(p.lo, p.hi);
        std::copy(p.words.begin(), p.words.end(), row(p.lo));
    }

    // Narrows the band to the rows that hold cells.
    void shrink()
    {
        while (lo_ <= hi_ && rowEmpty(lo_)) ++lo_;
        while (hi_ >= lo_ && rowEmpty(hi_)) --hi_;
        if (lo_ > hi_) {
            lo_ = rows_;
            hi_ = -1;
        }
    }
    bool rowEmpty(int j) const
    {
        const std::uint64_t* r = row(j);
        for (int i = 0; i < w_; ++i)
            if (r[i]) return false;
        return true;
    }
    // Empties the set, in the rows of its band only.
    void reset()
    {
        for (int j = lo_; j <= hi_; ++j) {
            std::uint64_t* r = row(j);
            for (int i = 0; i < w_; ++i) r[i] = 0;
        }
        lo_ = rows_;
        hi_ = -1;
    }

    // The bits of columns k0 to k1 (inclusive) of word `word`.
    static std::uint64_t columnMask(int word, int k0, int k1)
    {
        const int lo = std::max(k0 - word * 64, 0);
        const int hi = std::min(k1 - word * 64, 63);
        if (lo > hi) return 0;
        const std::uint64_t upTo = hi == 63 ? ~std::uint64_t{0} : (std::uint64_t{1} << (hi + 1)) - 1;
        return upTo & ~((std::uint64_t{1} << lo) - 1);
    }

    // The first cell, row by row; false when there is none.
    bool first(int& k, int& j) const
    {
        for (int r = lo_; r <= hi_; ++r)
            for (int i = 0; i < w_; ++i)
                if (const std::uint64_t v = row(r)[i]) {
                    j = r;
                    k = i * 64 + std::countr_zero(v);
                    return true;
                }
        return false;
    }

    // Adds to `into` every cell one step or none away from a cell of this
    // set that is not in `minus` (null: none), in either axis or both: the
    // nine steps of one tick, clipped to the grid.
    void growInto(CellSet& into, const CellSet* minus = nullptr) const
    {
        constexpr int kMaxWords = 16;
        if (hi_ < lo_) return;
        std::vector<std::uint64_t> heap;
        std::uint64_t stack[3][kMaxWords];
        std::uint64_t* rows[3] = {stack[0], stack[1], stack[2]};
        if (w_ > kMaxWords) {
            heap.resize(std::size_t{3} * std::size_t(w_));
            for (int i = 0; i < 3; ++i) rows[i] = heap.data() + std::ptrdiff_t(i) * w_;
        }
        const std::uint64_t lastMask = columnMask(w_ - 1, 0, cols_ - 1);
        bool any[3] = {false, false, false};
        // The spread of row j along its row, into `out`.
        const auto spread = [&](int j, std::uint64_t* out) {
            if (j < lo_ || j > hi_) return false;
            const std::uint64_t* src = row(j);
            const std::uint64_t* cut = minus ? minus->row(j) : nullptr;
            std::uint64_t prev = 0;
            bool nonzero = false;
            for (int i = 0; i < w_; ++i) {
                const std::uint64_t r = cut ? src[i] & ~cut[i] : src[i];
                const std::uint64_t next = i + 1 < w_ ? (cut ? src[i + 1] & ~cut[i + 1] : src[i + 1]) : 0;
                out[i] = r | (r << 1) | (prev >> 63) | (r >> 1) | (next << 63);
                nonzero = nonzero || r;
                prev = r;
            }
            out[w_ - 1] &= lastMask;
            return nonzero;
        };
        const int first = std::max(lo_ - 1, 0), last = std::min(hi_ + 1, rows_ - 1);
        into.widen(first, last);
        // rows[(j + 1) % 3] holds the spread of row j.
        any[first % 3] = spread(first - 1, rows[first % 3]);
        any[(first + 1) % 3] = spread(first, rows[(first + 1) % 3]);
        for (int j = first; j <= last; ++j) {
            const int above = j % 3, here = (j + 1) % 3, below = (j + 2) % 3;
            any[below] = spread(j + 1, rows[below]);
            std::uint64_t* o = into.row(j);
            for (int i = 0; i < w_; ++i) {
                std::uint64_t v = 0;
                if (any[above]) v |= rows[above][i];
                if (any[here]) v |= rows[here][i];
                if (any[below]) v |= rows[below][i];
                o[i] |= v;
            }
        }
    }

    // Calls f(k, j) for every cell, row by row.
    template <class F>
    void forEach(F&& f) const
    {
        for (int j = lo_; j <= hi_; ++j) {
            const std::uint64_t* r = row(j);
            for (int i = 0; i < w_; ++i) {
                for (std::uint64_t v = r[i]; v; v &= v - 1) f(i * 64 + std::countr_zero(v), j);
            }
        }
    }

private:
    int w_ = 0, cols_ = 0, rows_ = 0;
    int lo_ = 0, hi_ = -1; // the band of rows that may hold cells
    Held held_;
    std::vector<std::uint64_t> bits_;
};

} // namespace rollumo::solve
