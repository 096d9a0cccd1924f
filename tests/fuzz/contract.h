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

// Inputs that ask for more ticks than this are left out: each may take a
// second, and the tick itself is the same code at every count.
inline constexpr long long kTickBudget = 20000;

inline long long ticksAskedFor(const std::vector<std::string_view>& lines)
{
    long long total = 0;
    for (const std::string_view line : lines) {
        if (line.find("tick") == std::string_view::npos) continue;
        total += 1;
        // Every run of digits might be a count; larger than the tool
        // takes, it costs nothing.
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
        if (total > kTickBudget) return total;
    }
    return total;
}

[[noreturn]] inline void broken(const std::string& what, std::string_view detail = {})
{
    std::fprintf(stderr, "contract broken: %s\n%.*s\n", what.c_str(), static_cast<int>(detail.size()), detail.data());
    std::abort();
}

} // namespace rollumo::fuzz
