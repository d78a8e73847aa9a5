// The ring that shows where the keyboard's focus is, the same on every screen.
#pragma once

#include <SDL.h>

// Black: against the board's green and the cards' grey edge alike it stands out by far more than
// the 3:1 a focus indicator needs.
constexpr SDL_Color kFocusRingColour{0, 0, 0, 255};
// Outside what it surrounds, within the 4-pixel gap between two cards.
constexpr int kFocusRingWidth = 3;

// Draws the ring around `around`, leaving the renderer's draw colour as it found it (the game
// clears with it).
void drawFocusRing(SDL_Renderer* renderer, const SDL_Rect* around);
