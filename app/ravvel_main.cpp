// The machine designer's tool: checks machine files and plays their rounds
// headless, so a machine can be read and replayed without the game.

#include <cstdio>
#include <iostream>

#include <unistd.h>

#include "engine/tools/ravvel_cli.h"

int main(int argc, char** argv) {
    return RavvelFramework::Tools::RavvelMain(argc, argv, std::cout, std::cerr, isatty(fileno(stderr)) != 0);
}
