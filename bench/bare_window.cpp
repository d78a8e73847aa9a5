// The floor for start-up: SDL's video, the same window and renderer as the game, one frame.
// With TAVRIN_BARE_IMAGE set to a PNG, the frame also shows that image, which makes the renderer
// build its textured-drawing pipeline as the title screen must.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>

#include "facts.h"

int main(int /*argc*/, char* /*argv*/[]) {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          facts::kWindowWidth, facts::kWindowHeight, 0);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_SetRenderDrawColor(renderer, facts::kBoardRed, facts::kBoardGreen, facts::kBoardBlue, 255);
    SDL_RenderClear(renderer);
    SDL_Texture* texture = nullptr;
    if (const char* image = std::getenv("TAVRIN_BARE_IMAGE")) {
        SDL_Surface* surface = IMG_Load(image);
        if (surface != nullptr) {
            texture = SDL_CreateTextureFromSurface(renderer, surface);
            const SDL_Rect destination{540 - surface->w / 2, 292 - surface->h / 2, surface->w,
                                       surface->h};
            SDL_RenderCopy(renderer, texture, nullptr, &destination);
            SDL_FreeSurface(surface);
        }
    }
    SDL_RenderPresent(renderer);
    SDL_Delay(100);
    if (texture != nullptr) {
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
