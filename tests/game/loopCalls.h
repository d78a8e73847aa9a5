// Which loop calls the main thread makes, in order: the linker routes updateEvents and SDL_Delay
// through tests/game/loopCalls.cpp for the game tests, so a loop's turns and pauses can be read.
#pragma once

#include <SDL.h>

#include <string>

namespace tavrin_test {

// Starts a fresh record: "E" for each updateEvents, "D<ms>" for each SDL_Delay, space-separated.
void startRecordingLoopCalls();
// Stops recording and gives what was recorded.
std::string stopRecordingLoopCalls();

}  // namespace tavrin_test
