// The uniform random source of single-precision values in [0, 1). It is
// never seeded: every run draws the same sequence, and the sequence carries
// on from one game to the next.
#pragma once

#include <cstdint>

namespace rollumo {

class RandomSource {
public:
    float next()
    {
        // xorshift32; its 24 high bits make a float in [0, 1) exactly.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (1.0f / 16777216.0f);
    }

    // Where the sequence stands: two sources with one state draw alike.
    std::uint32_t state() const { return state_; }

    // Two sources that compare equal draw the same sequence from here on.
    bool operator==(const RandomSource&) const = default;

private:
    std::uint32_t state_ = 0x2545F491u;
};

} // namespace rollumo
