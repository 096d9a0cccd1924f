// Runs the whole game in its windows until it ends; returns the process's
// exit code. `beforeStart` may watch the host (the tick probe does).
#pragma once

#include <functional>

namespace rollumo {

class Program;
class QtHost;

int runGame(int argc, char** argv, const std::function<void(QtHost&, Program&)>& beforeStart = {});

} // namespace rollumo
