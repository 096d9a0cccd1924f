// A script's input that arrives over time, from a pipe or a terminal whose
// writer may hold back its next line for as long as it likes: the buffer
// holds what has arrived, and says whether reading on now could wait. A
// reader that must not wait (the windows' replay, the ghost) asks first.
#pragma once

#include <streambuf>

namespace rollumo {

class ArrivingInput : public std::streambuf {
public:
    // Whether reading could wait for the writer: what has arrived and is
    // not yet read holds no line end, not more than a line's limit
    // (LineReader::kDefaultLimit), and the input has not ended.
    virtual bool wouldWait() const = 0;
};

} // namespace rollumo
