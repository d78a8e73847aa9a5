// SDL events made and queued the way a player's arrive, for every in-process test: the headless
// fixtures and the driver of the whole program push through these alone.
#pragma once

#include <SDL.h>

namespace tavrin_test {

// A key as the keyboard layout places it: the scancode is the layout's for that key.
SDL_Event keyEvent(SDL_Keycode key, bool down);
SDL_Event quitEvent();

// A move of the pointer to (x, y).
void pushMotion(int x, int y);
// SDL's first report of where a pointer rests, which comes without a move.
void pushPointerFound(int x, int y);
// A press carries a position, but only motion moves the pointer.
void pushButton(Uint8 button, bool down, int x = 0, int y = 0);
// SDL's touch-to-mouse events: the first finger is the left button, marked as a finger.
void pushFinger(bool down);
void pushKey(SDL_Keycode key, bool down);
// A key whose keycode and scancode may disagree, as on another layout.
void pushKeyWithScancode(SDL_Keycode key, SDL_Scancode scancode, bool down);
void pushQuit();
// Release, move, press: the press stays down until the next turn's release.
void pushClick(int x, int y);

}  // namespace tavrin_test
