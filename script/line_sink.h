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
    // Writes whole lines, each with its newline, together: a step of the
    // game (a tick line and its checkpoint) is all there or not at all.
    // Fails when the write did; what was written of it is then taken back
    // where it can be.
    virtual Result<void> writeStep(std::string_view lines) = 0;
    // What the sink is called in a message: the file's path.
    virtual const std::string& path() const = 0;

    // One line, its newline added.
    Result<void> writeLine(std::string_view line)
    {
        std::string step(line);
        step += '\n';
        return writeStep(step);
    }
};

// Lines kept in memory, appended in order to a list the caller owns, so
// that they outlive the recorder that writes them; a write never fails.
class MemoryLines final : public LineSink {
public:
    explicit MemoryLines(std::vector<std::string>& into) : lines_(into) {}
    Result<void> writeStep(std::string_view lines) override
    {
        for (std::size_t end = lines.find('\n'); end != std::string_view::npos; end = lines.find('\n')) {
            lines_.emplace_back(lines.substr(0, end));
            lines.remove_prefix(end + 1);
        }
        return {};
    }
    const std::string& path() const override { return name_; }

private:
    std::vector<std::string>& lines_;
    std::string name_ = "memory";
};

} // namespace rollumo
