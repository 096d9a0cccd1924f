// What the fuzz targets share: the input's lines as rollumo-sim counts
// them, written out independently of its reader, and how a broken
// contract is reported (the fuzzer keeps the input that did it).
#pragma once

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace rollumo::fuzz {

// LF, CRLF and a lone CR each end a line; a byte-order mark opens the
// first; bytes after the last end make one more line.
inline std::vector<std::string_view> scriptLines(std::string_view s)
{
    if (s.substr(0, 3) == "\xEF\xBB\xBF") s.remove_prefix(3);
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\n' && s[i] != '\r') continue;
        lines.push_back(s.substr(start, i - start));
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < s.size()) lines.push_back(s.substr(start));
    return lines;
}

// Inputs that ask for more ticks than this are left out of the headless
// targets: each may take a second, and the tick itself is the same code
// at every count.
inline constexpr long long kTickBudget = 20000;

[[noreturn]] inline void broken(const std::string& what, std::string_view detail = {})
{
    std::fprintf(stderr, "contract broken: %s\n%.*s\n", what.c_str(), static_cast<int>(detail.size()), detail.data());
    std::abort();
}

// The lines of a stream that must end each with a line end.
inline std::vector<std::string_view> outputLines(std::string_view s)
{
    std::vector<std::string_view> lines;
    while (!s.empty()) {
        const std::size_t end = s.find('\n');
        if (end == std::string_view::npos) broken("output does not end with a line end", s);
        lines.push_back(s.substr(0, end));
        s.remove_prefix(end + 1);
    }
    return lines;
}

// Valid UTF-8 with no C0 control but the line end, no DEL and no C1
// control: nothing it echoes can steer a terminal.
inline void noControlBytes(std::string_view stream, const char* name)
{
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const auto u = static_cast<unsigned char>(stream[i]);
        if (stream[i] != '\n' && (u < 0x20 || u == 0x7F)) broken(std::string("a control byte on ") + name, stream);
        if (u < 0x80) continue;
        // A UTF-8 sequence, written out here on its own: a lead byte, then
        // its continuation bytes; C1 controls are C2 80 to C2 9F.
        const std::size_t length = u >= 0xF0 && u <= 0xF4   ? 4
                                   : u >= 0xE0 && u <= 0xEF ? 3
                                   : u >= 0xC2 && u <= 0xDF ? 2
                                                            : 0;
        if (length == 0 || stream.size() - i < length)
            broken(std::string("a byte that is not UTF-8 on ") + name, stream);
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(stream[i + k]) & 0xC0) != 0x80)
                broken(std::string("a byte that is not UTF-8 on ") + name, stream);
        if (u == 0xC2 && static_cast<unsigned char>(stream[i + 1]) < 0xA0)
            broken(std::string("a C1 control on ") + name, stream);
        i += length - 1;
    }
}

// The error lines of a stream, each "NAME:N: WHY" with a reason, NAME
// being the program and the script ("rollumo-sim: -"): N after the one
// before and within the script's `lineCount` lines, at most 20 of them,
// then, when there were more, one "NAME: K more errors" ("1 more error").
// Anything else breaks the contract.
struct ErrorLines {
    std::vector<std::string_view> shown;
    long long hidden = 0;
    long long total() const { return static_cast<long long>(shown.size()) + hidden; }
};

inline ErrorLines errorLines(const std::vector<std::string_view>& lines, std::string_view name, std::size_t lineCount,
                             std::string_view stream)
{
    constexpr std::size_t kShown = 20;
    ErrorLines out;
    long long previous = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        if (!line.starts_with(name)) broken("not an error line on standard error", line);
        std::string_view rest = line.substr(name.size());
        long long n = 0;
        if (rest.starts_with(": ")) {
            // The count of the rest: only last, only after all that are shown.
            rest.remove_prefix(2);
            const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
            const std::string_view tail(end, static_cast<std::size_t>(rest.data() + rest.size() - end));
            if (ec != std::errc() || n < 1 || tail != (n == 1 ? " more error" : " more errors"))
                broken("not an error line on standard error", line);
            if (i + 1 != lines.size() || out.shown.size() != kShown) broken("a count of errors out of place", stream);
            out.hidden = n;
            break;
        }
        if (!rest.starts_with(':')) broken("not an error line on standard error", line);
        rest.remove_prefix(1);
        const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
        const auto after = static_cast<std::size_t>(end - rest.data());
        if (ec != std::errc() || rest.substr(after, 2) != ": " || rest.size() == after + 2)
            broken("not an error line on standard error", line);
        if (n <= previous) broken("error lines out of order", stream);
        if (n > static_cast<long long>(lineCount)) broken("an error names a line the script does not have", stream);
        if (out.shown.size() == kShown) broken("more than 20 error lines", stream);
        previous = n;
        out.shown.push_back(line);
    }
    return out;
}

// At least the ticks a script asks for, counted no further than past
// `budget`: every run of digits on a tick line might be a count.
inline long long ticksAskedFor(const std::vector<std::string_view>& lines, long long budget)
{
    long long total = 0;
    for (const std::string_view line : lines) {
        if (line.find("tick") == std::string_view::npos) continue;
        total += 1;
        // A count larger than the tool takes costs nothing.
        for (std::size_t i = 0; i < line.size();) {
            if (line[i] < '0' || line[i] > '9') {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < line.size() && line[end] >= '0' && line[end] <= '9') ++end;
            long long n = 0;
            const auto [p, ec] = std::from_chars(line.data() + i, line.data() + end, n);
            if (ec == std::errc() && n <= INT32_MAX) total += n;
            i = end;
        }
        if (total > budget) return total;
    }
    return total;
}

} // namespace rollumo::fuzz
