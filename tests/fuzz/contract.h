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

// N of an error line, "error: line N: WHY" with a reason, on `stream`:
// after the `previous` error line's and within the script's `lineCount`
// lines. Anything else breaks the contract.
inline long long errorLineNumber(std::string_view line, long long previous, std::size_t lineCount,
                                 std::string_view stream)
{
    constexpr std::string_view prefix = "error: line ";
    long long n = 0;
    const char* digits = line.data() + prefix.size();
    const auto [end, ec] = std::from_chars(digits, line.data() + line.size(), n);
    if (!line.starts_with(prefix) || ec != std::errc() || std::string_view(end, 2) != ": " ||
        line.size() == static_cast<std::size_t>(end - line.data()) + 2)
        broken("not an error line on standard error", line);
    if (n <= previous) broken("error lines out of order", stream);
    if (n > static_cast<long long>(lineCount)) broken("an error names a line the script does not have", stream);
    return n;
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
