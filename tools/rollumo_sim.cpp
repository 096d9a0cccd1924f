// rollumo-sim [SCRIPT]: plays the game without windows, driven by a script
// (standard input when no file is named), tick by tick.
#include "script/script.h"

#include <fstream>
#include <iostream>

int main(int argc, char** argv)
{
    std::ios::sync_with_stdio(false);
    if (argc > 2) {
        std::cerr << "usage: rollumo-sim [SCRIPT]\n";
        return 2;
    }
    std::ifstream file;
    if (argc == 2) {
        file.open(argv[1]);
        if (!file) {
            std::cerr << "rollumo-sim: cannot read " << argv[1] << '\n';
            return 2;
        }
    }
    rollumo::ScriptRunner runner(std::cout, std::cerr);
    runner.runAll(argc == 2 ? static_cast<std::istream&>(file) : std::cin);
    std::cout.flush();
    return runner.exitCode();
}
