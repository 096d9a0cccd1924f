// A script or a recording as its lines, and back: for the tests that edit
// a recording line by line.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace rollumo::test {

inline std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

inline std::string joinLines(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) out += l + '\n';
    return out;
}

} // namespace rollumo::test
