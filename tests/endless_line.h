// Endless bytes with no line end, as /dev/zero gives, counting what it
// hands out: for the tests of what a line that never ends costs.
#pragma once

#include <cstdint>
#include <streambuf>

namespace rollumo::test {

class EndlessLine final : public std::streambuf {
public:
    static constexpr std::uint64_t kBlock = 4096;
    std::uint64_t served = 0;

protected:
    int_type underflow() override
    {
        served += sizeof(block_);
        setg(block_, block_, block_ + sizeof(block_));
        return traits_type::to_int_type(block_[0]);
    }

private:
    char block_[kBlock] = {};
};

} // namespace rollumo::test
