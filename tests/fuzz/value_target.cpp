// Fuzz target over the value parsers: every value that print writes must
// read back the same through set. Each input line that is a set command
// runs against a program with all four screens loaded; when set takes the
// value, what print then writes is set again and must print the same.
#include "contract.h"
#include "script/simulation.h"

#include <cstdint>
#include <sstream>

namespace {

using rollumo::fuzz::broken;

std::string_view word(std::string_view& s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    std::size_t n = 0;
    while (n < s.size() && !blank(s[n])) ++n;
    const std::string_view w = s.substr(0, n);
    s.remove_prefix(n);
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(reinterpret_cast<const char*>(data), size);
    std::ostringstream out, err;
    rollumo::Simulation simulation(out, err);
    rollumo::ScriptRunner& sim = simulation.runner;
    rollumo::Program& program = simulation.program;
    for (rollumo::Screen* screen : program.screens()) program.lifecycle.load(*screen);

    // Whether the line ran without an error (past twenty, error lines are
    // only counted).
    const auto ran = [&](const std::string& line) {
        err.str({});
        const long long before = sim.errorCount();
        sim.runLine(line, 1);
        return sim.errorCount() == before;
    };
    // The value as print writes it, or why print failed.
    const auto printed = [&](const std::string& name) {
        out.str({});
        const bool fine = ran("print " + name);
        const std::string o = out.str();
        const std::string head = name + " = ";
        if (!fine || !o.starts_with(head) || !o.ends_with('\n'))
            broken("print " + name + " failed after set took a value", o + err.str());
        return o.substr(head.size(), o.size() - head.size() - 1);
    };
    for (const std::string_view line : rollumo::fuzz::scriptLines(input)) {
        std::string_view rest = line;
        if (word(rest) != "set") continue;
        const std::string name(word(rest));
        if (!ran(std::string(line)) || sim.stopped()) continue; // not a value set takes
        const std::string first = printed(name);
        if (!ran("set " + name + " " + first)) broken("set " + name + " refuses what print wrote: " + first, err.str());
        const std::string second = printed(name);
        if (second != first) broken("set " + name + " " + first + " prints " + second);
    }
    return 0;
}
