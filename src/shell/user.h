// The player's input as levels (key or button down now), drained from SDL's queue once per loop
// turn.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::size_t kMouseButtonFlags = 8;

// One bool per level the record keeps, for the pump's own bookkeeping.
struct InputLevels {
    bool spaceKey;
    bool escapeKey;
    bool enterKey;
    std::array<bool, kMouseButtonFlags> mouseButtons;
    bool fingerDown;
};

struct InputState {
    SDL_Event event;  // scratch for SDL_PollEvent; nobody reads it
    std::int32_t mouseX;
    std::int32_t mouseY;
    bool spaceKey;
    bool escapeKey;
    std::array<bool, kMouseButtonFlags> mouseButtons;
    bool quit;
    // The left button is down because a finger touches the screen: SDL turns the first finger
    // into the left button, and this tells the game that it was a finger.
    bool fingerDown;
    // Releases drained in the same call as their press: they take effect at the next call, so
    // that the loop sees every press for one turn, however quick.
    InputLevels releaseAtNextCall;
    // The keyboard's way round a screen: the arrows move a focus, Enter presses what it is on.
    // The focus shows from an arrow (or Enter) until the pointer moves or a finger touches; the
    // press that shows it neither moves it nor presses.
    bool enterKey;  // Return or the keypad's Enter is down; its repeats are not presses
    bool focusShown;
    std::int32_t focusMoveX;  // arrow presses not taken yet: right ones less left ones
    std::int32_t focusMoveY;  // down ones less up ones
};

void inputInitialisation(InputState* input);
void updateEvents(InputState* input);
void setKeyState(SDL_Keycode keySym, SDL_Keycode expectedSym, bool* flag, bool value);
// The arrow presses not taken yet, as one step along a line of places: right and down forward.
std::int32_t takeFocusSteps(InputState* input);
// Whether a press the last call saw is released by the next one: a turn without events would
// then see other input than the last.
bool releasesPending(const InputState* input);
