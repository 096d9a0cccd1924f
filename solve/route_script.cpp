/*
 * Replays a solved route in the game itself and turns the recording into a script. A fresh program
 * on a headless host is played to its first tick; each step then becomes the key events that
 * change dx and dy, followed by one timer tick. The recorder gathers its lines in `body`
 * meanwhile, and they are given out, under a header of comments, only once the game has ended in
 * the win the solution claims.
 */
#include "solve/route_script.h"

#include "script/headless_host.h"
#include "script/line_sink.h"
#include "script/recorder.h"
#include "shell/virtual_keys.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

namespace rollumo::solve {

namespace {

std::string optionName(std::size_t option) { return "opt(" + std::to_string(option) + ")"; }

// The key events that turn one axis's step from `now` to `want`.
void keysFor(i16 now, i16 want, i16 lower, i16 higher, std::vector<std::pair<bool, i16>>& events)
{
    if (now == want) return;
    // Stopping releases the key of the current direction. A reversal, say from left to right, is a
    // single key down for the new direction, with no key up before it.
    if (want == 0) events.emplace_back(false, now < 0 ? lower : higher);
    else events.emplace_back(true, want < 0 ? lower : higher);
}

} // namespace

// `option` must be a row the start screen has, since the result of find is dereferenced unchecked.
void playToStart(Program& program, std::size_t option)
{
    program.start();
    program.lifecycle.click(program.frmstart, *program.frmstart.find(optionName(option)));
    program.lifecycle.click(program.frmstart, *program.frmstart.find("cmdplay"));
}

std::string noRouteLine(std::string_view difficulty, const Solution& solution)
{
    std::string line = "rollumo-sim: no winning route at " + std::string(difficulty) + ": " + solution.unreached +
                       " cannot be reached";
    // Without a proof for all time, the line says how far the search went.
    if (solution.horizonReached) line += " in " + std::to_string(solution.horizon) + " ticks";
    return line;
}

Result<std::string> routeScript(std::size_t option, const Solution& solution, const SearchFacts& facts)
{
    std::ostringstream events;
    HeadlessHost host(events);
    Program program(host);
    GameScreen& game = program.frmgame;
    // The game's own recorder writes the route, checkpoints included, as
    // it writes a game played in the windows.
    std::vector<std::string> body;
    // Attached before the game starts, so that the clicks on the difficulty and Play! can be
    // recorded too.
    auto recorder = std::make_unique<Recorder>(program, std::make_unique<MemoryLines>(body), events);
    playToStart(program, option);
    const std::size_t timer = *game.find("gametimer");
    for (const Step& step : solution.route) {
        if (!game.loaded()) return failure("the game ended before the route did");
        std::vector<std::pair<bool, i16>> keys;
        // Compared with the game's own dx and dy, not with the step before: where a rule has set
        // the step to 0, the same direction needs its key down again.
        keysFor(game.dx, step.dx, vk::left, vk::right, keys);
        keysFor(game.dy, step.dy, vk::up, vk::down, keys);
        for (const auto& [down, code] : keys) {
            if (down) program.lifecycle.keyDown(game, code, 0);
            else program.lifecycle.keyUp(game, code, 0);
        }
        program.lifecycle.timerTick(game, timer);
    }
    const GameState& s = program.state;
    if (game.loaded() || !program.frmgameover.shown() || !program.frmgameover.c().lblwinner.Visible)
        return failure("the route does not win");
    // A win alone is not enough: differing figures would mean that the search and the game
    // disagree on the rules.
    if (s.squares != solution.squares || s.lives != solution.lives || s.score != solution.score)
        return failure("the route wins with other figures than the search found");
    // The win's tick turned the game's course, so the last line is its
    // checkpoint.
    if (body.empty() || !body.back().starts_with("# checkpoint "))
        return failure("the route's recording does not end on a checkpoint");

    std::string searchTime;
    if (facts.seconds) {
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%.2f s, ", *facts.seconds);
        searchTime = seconds;
    }
    std::string out;
    const auto line = [&out](const std::string& l) {
        out += l;
        out += '\n';
    };
    line("# The best winning route found by rollumo-sim --solve " + std::string(facts.difficulty) +
         ": the most squares, then the most lives, then the fewest ticks.");
    line("# difficulty: " + std::string(facts.difficulty));
    // Each step was played as one tick, so the route's length is the tick count.
    line("# ticks to the win: " + std::to_string(solution.route.size()) + " (from Play!)");
    line("# final score: " + std::to_string(s.score) + ", squares: " + std::to_string(s.squares) +
         ", lives: " + std::to_string(s.lives));
    line("# search: " + searchTime + std::to_string(solution.statesExpanded) + " states expanded");
    for (const std::string& l : body) line(l);
    recorder.reset();
    return out;
}

} // namespace rollumo::solve
