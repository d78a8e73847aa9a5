// Where a game in progress is kept, on a platform that may end the program without the player's
// word: a browser drops a hidden page, or reloads it. The page keeps one game in its own storage;
// the desktop keeps nothing, since there only the player ends a game.
#pragma once

#include <cstddef>

// Replaces whatever game was kept, whole.
void keepGame(const char* snapshot);
// The kept game's text into `text` (cut to `size`); false when none is kept.
bool readKeptGame(char* text, std::size_t size);
void forgetKeptGame();
// A kept game that could not be trusted: it is forgotten, and why is told where a developer looks.
void refuseKeptGame(const char* why);
