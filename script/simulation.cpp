/*
 * Starts the program once host, program and runner are all built.
 */
#include "script/simulation.h"

namespace rollumo {

Simulation::Simulation(std::ostream& out, std::ostream& err) : host(out), runner(program, out, err) { program.start(); }

} // namespace rollumo
