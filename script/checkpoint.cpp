/*
 * Writes the program's state as one line of JSON behind a comment mark, and reads such text back
 * to compare two states. CheckpointState extends the dump with the random generator's state and
 * with the play screen's values, which unloading() must have caught before that screen went. The
 * reader splits a flat object into names and values that are views of the caller's text, so that
 * text has to outlive them. Course is the small part of the state whose changes are put into
 * words.
 */
#include "script/checkpoint.h"

#include "script/names.h"
#include "script/value_text.h"

#include <algorithm>

#include <unordered_map>
#include <utility>
#include <vector>

namespace rollumo {

namespace {

constexpr std::string_view kMark = "# checkpoint ";
constexpr std::string_view kRandom = "checkpoint.random";
constexpr std::string_view kPlayAtEnd = "end.";

using Entries = std::vector<std::pair<std::string_view, std::string_view>>;

void skipBlanks(std::string_view& s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
}

// A JSON string at the front of `s`, quotes and escapes kept as written.
std::optional<std::string_view> takeString(std::string_view& s)
{
    if (s.empty() || s.front() != '"') return std::nullopt;
    for (std::size_t i = 1; i < s.size(); ++i) {
        // Steps over the escaped character, so that the quote in "a\"b" does not end the string.
        if (s[i] == '\\') ++i;
        else if (s[i] == '"') {
            const std::string_view token = s.substr(0, i + 1);
            s.remove_prefix(i + 1);
            return token;
        }
    }
    return std::nullopt;
}

// A number, true or false: the text up to the next comma or brace.
std::optional<std::string_view> takeWord(std::string_view& s)
{
    // Only the end of the word is decided here; its characters are not checked to form a number.
    std::size_t n = 0;
    while (n < s.size() && s[n] != ',' && s[n] != '}' && s[n] != ' ') ++n;
    if (n == 0) return std::nullopt;
    const std::string_view token = s.substr(0, n);
    s.remove_prefix(n);
    return token;
}

// The names and values of a flat JSON object, in their order, as text.
std::optional<Entries> readFlatObject(std::string_view s)
{
    Entries out;
    skipBlanks(s);
    if (s.empty() || s.front() != '{') return std::nullopt;
    s.remove_prefix(1);
    skipBlanks(s);
    if (!s.empty() && s.front() == '}') s.remove_prefix(1);
    else {
        while (true) {
            skipBlanks(s);
            const auto name = takeString(s);
            skipBlanks(s);
            if (!name || s.empty() || s.front() != ':') return std::nullopt;
            s.remove_prefix(1);
            skipBlanks(s);
            const auto value = !s.empty() && s.front() == '"' ? takeString(s) : takeWord(s);
            if (!value) return std::nullopt;
            // The name loses its quotes but the value keeps them, so the string "1" and the number
            // 1 stay different.
            out.emplace_back(name->substr(1, name->size() - 2), *value);
            skipBlanks(s);
            if (s.empty()) return std::nullopt;
            const char c = s.front();
            s.remove_prefix(1);
            if (c == '}') break;
            // After a comma the loop wants another name, so {"a":1,} fails in takeString.
            if (c != ',') return std::nullopt;
        }
    }
    skipBlanks(s);
    // Text after the closing brace makes the whole object unreadable.
    if (!s.empty()) return std::nullopt;
    return out;
}

} // namespace

Course courseOf(const Program& program)
{
    const GameState& s = program.state;
    return {s.lives, s.squares, s.level, program.frmgame.loaded(), program.lifecycle.ended()};
}

// Tells one change only, the weightiest first: when the last life goes and the game ends in the
// same step, the words are "the game ended". The level is reported without a test, so the two
// courses must differ; equal ones at level 1 would read "level went from 1 to 1".
std::string courseChange(const Course& before, const Course& after)
{
    if (after.ended != before.ended) return "the program ended";
    if (after.playing != before.playing) return after.playing ? "the game started" : "the game ended";
    const auto went = [](const char* name, i16 from, i16 to) {
        return std::string(name) + " went from " + std::to_string(from) + " to " + std::to_string(to);
    };
    if (after.lives != before.lives) return went("lives", before.lives, after.lives);
    if (after.squares != before.squares) return went("squares", before.squares, after.squares);
    return went("level", before.level, after.level);
}

void CheckpointState::unloading(Program& program, const Screen& screen)
{
    if (&screen != &program.frmgame) return;
    std::string members = "{";
    addScreenMembers(members, program, program.frmgame, kPlayAtEnd);
    // The brace only opened the text for addScreenMembers. It is cut off because json() puts these
    // members into an object that is already open.
    playAtEnd_ = members.substr(1);
}

std::string CheckpointState::json(Program& program) const
{
    std::string out = dumpJson(program);
    out.pop_back(); // its closing brace
    // The comma counts on the dump having a member before it: {"a":1} grows to
    // {"a":1,"checkpoint.random":7}.
    out += joined(",\"", kRandom, "\":", std::to_string(program.random.state()));
    if (!playAtEnd_.empty()) out += joined(",", playAtEnd_);
    out += '}';
    return out;
}

std::string CheckpointState::line(Program& program) const { return joined(kMark, json(program)); }

// Looks for the entry that json() adds to a dump, which tells a full checkpoint from a plain dump.
// Text that cannot be read gives false.
bool holdsWholeState(std::string_view json)
{
    const auto entries = readFlatObject(json);
    return entries && std::any_of(entries->begin(), entries->end(), [](const auto& e) { return e.first == kRandom; });
}

std::optional<std::string_view> checkpointJson(std::string_view comment)
{
    if (!comment.starts_with(kMark)) return std::nullopt;
    return comment.substr(kMark.size());
}

Result<std::optional<StateDifference>> firstDifference(std::string_view recorded, std::string_view replayed)
{
    const auto was = readFlatObject(recorded);
    if (!was) return failure("the checkpoint cannot be read");
    const auto is = readFlatObject(replayed);
    if (!is) return std::optional<StateDifference>{};
    // Each name that matches is erased below, so what is left after the loop is what the replayed
    // state lacks. The map keeps no order, hence the second walk over `was`.
    std::unordered_map<std::string_view, std::string_view> recordedValue(was->begin(), was->end());
    constexpr std::string_view absent = "absent";
    for (const auto& [name, value] : *is) {
        const auto it = recordedValue.find(name);
        const std::string_view old = it == recordedValue.end() ? absent : it->second;
        // Values are compared as text, so 1 and 1.0 would differ. The result takes copies, since
        // the views belong to the caller's strings.
        if (old != value) return {StateDifference{std::string(name), std::string(old), std::string(value)}};
        if (it != recordedValue.end()) recordedValue.erase(it);
    }
    // Names the replayed state lacks, in the recorded order.
    for (const auto& [name, value] : *was)
        if (recordedValue.contains(name))
            return {StateDifference{std::string(name), std::string(value), std::string(absent)}};
    return std::optional<StateDifference>{};
}

} // namespace rollumo
