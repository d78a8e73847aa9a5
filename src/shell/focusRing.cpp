/*
 * Draws a hollow frame as four filled bars lying wholly outside the given rectangle.
 */
#include "shell/focusRing.h"

#include <array>

void drawFocusRing(SDL_Renderer* renderer, const SDL_Rect* around) {
    Uint8 r = 0;
    Uint8 g = 0;
    Uint8 b = 0;
    Uint8 a = 0;
    // The colour is saved here and put back after the fill.
    SDL_GetRenderDrawColor(renderer, &r, &g, &b, &a);
    SDL_SetRenderDrawColor(renderer, kFocusRingColour.r, kFocusRingColour.g, kFocusRingColour.b,
                           kFocusRingColour.a);
    const int w = kFocusRingWidth;
    // For a rectangle 100 wide and a 3-pixel ring this gives 106: the top and bottom bars cover
    // the corners, and the side bars span only the height between them.
    const int outerWidth = around->w + 2 * w;
    const std::array<SDL_Rect, 4> sides{{
        {around->x - w, around->y - w, outerWidth, w},          // top
        {around->x - w, around->y + around->h, outerWidth, w},  // bottom
        {around->x - w, around->y, w, around->h},               // left
        {around->x + around->w, around->y, w, around->h},       // right
    }};
    SDL_RenderFillRects(renderer, sides.data(), static_cast<int>(sides.size()));
    SDL_SetRenderDrawColor(renderer, r, g, b, a);
}
