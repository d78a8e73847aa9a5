// What every screen of the game shares: the colour it is cleared with and the one font file.
#pragma once

#include <SDL.h>

#include "facts.h"

constexpr SDL_Color kBackgroundColour{facts::kBoardRed, facts::kBoardGreen, facts::kBoardBlue, 255};
constexpr const char* kFontPath = "fonts/arial.ttf";

// Sets the background colour as the renderer's draw colour, the one SDL_RenderClear uses.
inline void setBackgroundDrawColour(SDL_Renderer* renderer) {
    SDL_SetRenderDrawColor(renderer, kBackgroundColour.r, kBackgroundColour.g, kBackgroundColour.b,
                           kBackgroundColour.a);
}
