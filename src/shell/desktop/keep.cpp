#include "shell/keep.h"

// Nothing is kept: a desktop game ends only by the player's own Escape or closed window.
void keepGame(const char*) {}

bool readKeptGame(char*, std::size_t) {
    return false;
}

void forgetKeptGame() {}

void refuseKeptGame(const char*) {}
