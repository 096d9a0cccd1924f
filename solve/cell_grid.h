// A set of ball positions on one lattice of the playfield, one bit per
// position: a row of bits per lattice row, the lowest bit leftmost. The
// search moves whole sets at once: every position of a set takes all nine
// steps of a tick with a few shifts and ors per machine word.
#pragma once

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

class CellSet {
public:
    CellSet() = default;
    explicit CellSet(const GridShape& g) : w_(g.words()), cols_(g.cols), rows_(g.rows), bits_(std::size_t(w_) * g.rows) {}

    bool test(int k, int j) const { return (row(j)[k >> 6] >> (k & 63)) & 1u; }
    void set(int k, int j) { row(j)[k >> 6] |= std::uint64_t{1} << (k & 63); }
    bool inside(int k, int j) const { return k >= 0 && k < cols_ && j >= 0 && j < rows_; }

    std::uint64_t* row(int j) { return bits_.data() + std::size_t(j) * w_; }
    const std::uint64_t* row(int j) const { return bits_.data() + std::size_t(j) * w_; }
    int words() const { return w_; }
    int rows() const { return rows_; }
    int cols() const { return cols_; }

    bool empty() const
    {
        return std::all_of(bits_.begin(), bits_.end(), [](std::uint64_t v) { return v == 0; });
    }
    std::size_t count() const
    {
        std::size_t n = 0;
        for (std::uint64_t v : bits_) n += static_cast<std::size_t>(std::popcount(v));
        return n;
    }

    CellSet& operator|=(const CellSet& o)
    {
        for (std::size_t i = 0; i < bits_.size(); ++i) bits_[i] |= o.bits_[i];
        return *this;
    }
    // Takes away every cell of `o`.
    void remove(const CellSet& o)
    {
        for (std::size_t i = 0; i < bits_.size(); ++i) bits_[i] &= ~o.bits_[i];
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

    // Every cell one step or none away from a cell of this set, in either
    // axis or both: the nine steps of one tick, clipped to the grid.
    CellSet grown() const
    {
        CellSet out(*this);
        std::vector<std::uint64_t> across(bits_.size());
        const std::uint64_t lastMask = columnMask(w_ - 1, 0, cols_ - 1);
        for (int j = 0; j < rows_; ++j) {
            const std::uint64_t* r = row(j);
            std::uint64_t* a = across.data() + std::size_t(j) * w_;
            for (int i = 0; i < w_; ++i) {
                const std::uint64_t left = (r[i] << 1) | (i > 0 ? r[i - 1] >> 63 : 0);
                const std::uint64_t right = (r[i] >> 1) | (i + 1 < w_ ? r[i + 1] << 63 : 0);
                a[i] = r[i] | left | right;
            }
            a[w_ - 1] &= lastMask;
        }
        for (int j = 0; j < rows_; ++j) {
            std::uint64_t* o = out.row(j);
            const std::uint64_t* a = across.data() + std::size_t(j) * w_;
            for (int i = 0; i < w_; ++i) {
                std::uint64_t v = a[i];
                if (j > 0) v |= a[i - w_];
                if (j + 1 < rows_) v |= a[i + w_];
                o[i] = v;
            }
        }
        return out;
    }

    // The first cell, row by row; false when there is none.
    bool first(int& k, int& j) const
    {
        for (std::size_t i = 0; i < bits_.size(); ++i) {
            if (!bits_[i]) continue;
            j = static_cast<int>(i / std::size_t(w_));
            k = static_cast<int>(i % std::size_t(w_)) * 64 + std::countr_zero(bits_[i]);
            return true;
        }
        return false;
    }

    // Calls f(k, j) for every cell, row by row.
    template <class F>
    void forEach(F&& f) const
    {
        for (int j = 0; j < rows_; ++j) {
            const std::uint64_t* r = row(j);
            for (int i = 0; i < w_; ++i) {
                for (std::uint64_t v = r[i]; v; v &= v - 1) f(i * 64 + std::countr_zero(v), j);
            }
        }
    }

    bool operator==(const CellSet&) const = default;

private:
    int w_ = 0, cols_ = 0, rows_ = 0;
    std::vector<std::uint64_t> bits_;
};

} // namespace rollumo::solve
