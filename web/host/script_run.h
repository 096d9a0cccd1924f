// A script run as rollumo-sim runs a file: its output, its error lines and
// its exit code, byte for byte; with `verify`, as rollumo-sim --verify
// NAME does.
#pragma once

#include <string>
#include <string_view>

namespace rollumo {

struct ScriptOutcome {
    std::string out;
    std::string err;
    int exitCode = 0;
};

ScriptOutcome runScript(std::string_view text, const std::string& name, bool verify);

} // namespace rollumo
