// Rollumo: the game in its windows.
#include "qt/launch/run_game.h"

int main(int argc, char** argv) { return rollumo::runGame(argc, argv); }
