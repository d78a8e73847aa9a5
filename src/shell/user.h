// The player's input as levels (key or button down now), drained from SDL's queue once per loop
// turn.
#pragma once

#include <SDL.h>

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::size_t kMouseButtonFlags = 8;

struct InputState {
    SDL_Event event;  // scratch for SDL_PollEvent; nobody reads it
    std::int32_t mouseX;
    std::int32_t mouseY;
    bool spaceKey;
    bool escapeKey;
    std::array<bool, kMouseButtonFlags> mouseButtons;
    bool quit;
};

void inputInitialisation(InputState* input);
void updateEvents(InputState* input);
void setKeyState(SDL_Keycode keySym, SDL_Keycode expectedSym, bool* flag, bool value);
