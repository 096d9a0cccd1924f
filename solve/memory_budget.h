// What a search holds, counted against the memory it may take, so that a
// search that would need more stops with a reason instead of growing until
// the system ends it. Each holder counts its own bytes through a Held: the
// position sets, the layers of states, the kept history, the distance maps.
#pragma once

#include <cstddef>
#include <utility>

namespace rollumo::solve {

// Thrown by a charge that would pass the budget; nothing is charged then.
struct OverBudget {};

class MemoryBudget {
public:
    explicit MemoryBudget(std::size_t limit) : limit_(limit) {}
    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

    void charge(std::size_t bytes)
    {
        if (bytes > limit_ - held_) throw OverBudget{};
        held_ += bytes;
        if (held_ > peak_) peak_ = held_;
    }
    void refund(std::size_t bytes) { held_ -= bytes; }

    std::size_t limit() const { return limit_; }
    std::size_t held() const { return held_; }
    std::size_t peak() const { return peak_; }

private:
    std::size_t limit_;
    std::size_t held_ = 0;
    std::size_t peak_ = 0;
};

// The bytes one holder has charged, given back when it goes. A copy holds
// (and charges) as much again; a move takes the charge along.
class Held {
public:
    Held() = default;
    explicit Held(MemoryBudget* budget, std::size_t bytes = 0) : budget_(budget) { add(bytes); }
    Held(const Held& o) : budget_(o.budget_) { add(o.bytes_); }
    Held(Held&& o) noexcept : budget_(o.budget_), bytes_(std::exchange(o.bytes_, 0)) {}
    Held& operator=(const Held& o)
    {
        if (this != &o) *this = Held(o);
        return *this;
    }
    Held& operator=(Held&& o) noexcept
    {
        if (this == &o) return *this;
        release();
        budget_ = o.budget_;
        bytes_ = std::exchange(o.bytes_, 0);
        return *this;
    }
    ~Held() { release(); }

    void add(std::size_t bytes)
    {
        if (budget_) budget_->charge(bytes);
        bytes_ += bytes;
    }
    std::size_t bytes() const { return bytes_; }
    MemoryBudget* budget() const { return budget_; }

private:
    void release()
    {
        if (budget_) budget_->refund(bytes_);
        bytes_ = 0;
    }

    MemoryBudget* budget_ = nullptr;
    std::size_t bytes_ = 0;
};

} // namespace rollumo::solve
