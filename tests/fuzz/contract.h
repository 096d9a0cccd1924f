// What the fuzz targets share: the input's lines as rollumo-sim counts
// them, written out independently of its reader, and how a broken
// contract is reported (the fuzzer keeps the input that did it).
#pragma once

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

[[noreturn]] inline void broken(const std::string& what, std::string_view detail = {})
{
    std::fprintf(stderr, "contract broken: %s\n%.*s\n", what.c_str(), static_cast<int>(detail.size()), detail.data());
    std::abort();
}

} // namespace rollumo::fuzz
