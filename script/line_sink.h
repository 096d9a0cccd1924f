// Where a recorder's lines go: a file as the game plays, or memory when a
// program writes a route of its own.
#pragma once

#include "shell/result.h"

#include <string>
#include <string_view>
#include <vector>

namespace rollumo {

class LineSink {
public:
    virtual ~LineSink() = default;
    // Writes the line and its newline; fails when the write did.
    virtual Result<void> writeLine(std::string_view line) = 0;
    // What the sink is called in a message: the file's path.
    virtual const std::string& path() const = 0;
};

// Lines kept in memory, appended in order to a list the caller owns, so
// that they outlive the recorder that writes them; a write never fails.
class MemoryLines final : public LineSink {
public:
    explicit MemoryLines(std::vector<std::string>& into) : lines_(into) {}
    Result<void> writeLine(std::string_view line) override
    {
        lines_.emplace_back(line);
        return {};
    }
    const std::string& path() const override { return name_; }

private:
    std::vector<std::string>& lines_;
    std::string name_ = "memory";
};

} // namespace rollumo
