/*
 * Decodes image files and renders text into SDL surfaces, turns those into textures, and draws or
 * releases the results. Each loader calls giveWayBetweenLoads before its work and frees the
 * intermediate surface itself, so callers own only the final texture or font. ComboTexture slots
 * are overwritten without destroying what they held, so a filled slot must pass through
 * freeComboTextureIfAny before it is loaded again.
 */
#include "shell/loadSDL2.h"

#include <SDL_image.h>

#include "shell/giveWay.h"

namespace {

// The slot takes the surface's size even without a texture: a button that failed here can still
// be pressed.
void fillFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, ComboTexture* combo) {
    // Takes ownership of the surface. Its size must be copied before SDL_FreeSurface, since the
    // surface cannot be read afterwards.
    combo->texture = SDL_CreateTextureFromSurface(renderer, surface);
    combo->w = surface->w;
    combo->h = surface->h;
    SDL_FreeSurface(surface);
}

}  // namespace

void resetComboTextureSize(ComboTexture* combo) {
    if (combo == nullptr) {
        return;
    }
    combo->w = 0;
    combo->h = 0;
}

void loadComboTextures(std::FILE* logFile, SDL_Renderer* renderer, const char* path,
                       ComboTexture* combo) {
    giveWayBetweenLoads();
    SDL_Surface* image = IMG_Load(path);
    // An unreadable file therefore leaves a null texture of size 0 by 0, while an image that
    // decodes but gets no texture keeps its real size.
    resetComboTextureSize(combo);
    if (image == nullptr) {
        std::fprintf(logFile, "Error : loading texture file : '%s' impossible, reason: %s\n", path,
                     SDL_GetError());
        combo->texture = nullptr;
        return;
    }
    fillFromSurface(renderer, image, combo);
    if (combo->texture == nullptr) {
        std::fprintf(logFile, "Error: loading SDL_Texture from file: %s impossible, reason: %s\n",
                     path, SDL_GetError());
    }
}

void loadBlendedTextTexture(std::FILE* logFile, SDL_Renderer* renderer, TTF_Font* font,
                            const char* text, SDL_Color colour, ComboTexture* combo) {
    giveWayBetweenLoads();
    resetComboTextureSize(combo);
    // loadFont returns null after logging why, so a missing font passes here without a second
    // message.
    if (font == nullptr) {
        combo->texture = nullptr;
        return;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, colour);
    if (surface == nullptr) {
        std::fprintf(logFile, "Error: couldn't create a SDL_Surface with text: '%s' .", text);
        combo->texture = nullptr;
        return;
    }
    fillFromSurface(renderer, surface, combo);
}

void freeComboTextureIfAny(ComboTexture* combo) {
    if (combo->texture != nullptr) {
        SDL_DestroyTexture(combo->texture);
        // Cleared so that a stray second release cannot destroy twice.
        combo->texture = nullptr;
    }
}

void drawComboToCenter(SDL_Renderer* renderer, const ComboTexture* combo, const SDL_Point* centre,
                       SDL_Rect* rectangle) {
    if (combo->texture == nullptr) {
        return;
    }
    // The centre becomes a top-left corner with integer halves: a 41 by 20 texture centred on
    // (100, 50) starts at (80, 40). With a null texture the caller's rectangle keeps its previous
    // values.
    rectangle->x = centre->x - combo->w / 2;
    rectangle->y = centre->y - combo->h / 2;
    rectangle->w = combo->w;
    rectangle->h = combo->h;
    SDL_RenderCopy(renderer, combo->texture, nullptr, rectangle);
}

SDL_Texture* loadSDLTexture(std::FILE* logFile, SDL_Renderer* renderer, const char* path) {
    giveWayBetweenLoads();
    SDL_Surface* image = IMG_Load(path);
    if (image == nullptr) {
        std::fprintf(logFile,
                     "Error: couldn't create SDL_Surface with the following texture path: %s , "
                     "due to error: %s",
                     path, SDL_GetError());
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    SDL_FreeSurface(image);
    // No early return is needed: the null texture falls through to the caller, who sees the same
    // result as for an unreadable file.
    if (texture == nullptr) {
        std::fprintf(logFile,
                     "Error: couldn't create SDL_Texture with prior texture path: %s, due to "
                     "error: %s",
                     path, SDL_GetError());
    }
    return texture;
}

SDL_Texture* loadSDLTextureQuietly(SDL_Renderer* renderer, const char* path) {
    giveWayBetweenLoads();
    SDL_Surface* image = IMG_Load(path);
    if (image == nullptr) {
        return nullptr;
    }
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, image);
    SDL_FreeSurface(image);
    return texture;
}

// Takes the slot's address so that the caller's own pointer is cleared, which makes a repeated
// call harmless.
void freeTextureIfAllocated(SDL_Texture** slot) {
    if (*slot != nullptr) {
        SDL_DestroyTexture(*slot);
        *slot = nullptr;
    }
}

TTF_Font* loadFont(std::FILE* logFile, const char* path, int pointSize) {
    giveWayBetweenLoads();
    TTF_Font* font = TTF_OpenFont(path, pointSize);
    if (font == nullptr) {
        std::fprintf(logFile, "Error: couldn't open the following font: %s because: %s", path,
                     SDL_GetError());
    }
    return font;
}

// Must run before TTF_Quit, as SDL_ttf cannot close a font after it has shut down.
void freeFontIfAllocated(TTF_Font** slot) {
    if (*slot != nullptr) {
        TTF_CloseFont(*slot);
        *slot = nullptr;
    }
}
