// Turning image files, fonts and texts into textures, releasing them, and drawing centred.
// Nothing here stops the program: a failure is logged and leaves an empty (null) slot.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdio>

// A texture together with the size of what it was made from, so it can be centred and hit-tested
// without asking the texture.
struct ComboTexture {
    SDL_Texture* texture;
    std::int32_t w;
    std::int32_t h;
};

void loadComboTextures(std::FILE* logFile, SDL_Renderer* renderer, const char* path,
                       ComboTexture* combo);
void loadBlendedTextTexture(std::FILE* logFile, SDL_Renderer* renderer, TTF_Font* font,
                            const char* text, SDL_Color colour, ComboTexture* combo);
void resetComboTextureSize(ComboTexture* combo);
void freeComboTextureIfAny(ComboTexture* combo);
void drawComboToCenter(SDL_Renderer* renderer, const ComboTexture* combo, const SDL_Point* centre,
                       SDL_Rect* rectangle);

SDL_Texture* loadSDLTexture(std::FILE* logFile, SDL_Renderer* renderer, const char* path);
// The same picture, or nothing, with nothing logged: for a load tried again, logged, if it fails.
SDL_Texture* loadSDLTextureQuietly(SDL_Renderer* renderer, const char* path);
void freeTextureIfAllocated(SDL_Texture** slot);
TTF_Font* loadFont(std::FILE* logFile, const char* path, int pointSize);
void freeFontIfAllocated(TTF_Font** slot);
