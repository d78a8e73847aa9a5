#include "game/gameGraphics.h"

#include <array>
#include <cstddef>
#include <cstdlib>

#include "shell/screen.h"

namespace {

constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};

// Large enough for "textures/4294967295.png" and for the counter with the largest count.
constexpr std::size_t kTextBufferSize = 64;

}  // namespace

void initializeSDL_Textures(GameData* gameData) {
    gameData->font = nullptr;
    gameData->cardFaces = nullptr;
    gameData->cardBack = nullptr;
    gameData->whatAPityText.texture = nullptr;
    gameData->wellDoneText.texture = nullptr;
    gameData->allFoundText.texture = nullptr;
    gameData->hideCardsText.texture = nullptr;
    gameData->drawsCountText.texture = nullptr;
    gameData->replayButton = nullptr;
}

void loadGraphicsMain(std::FILE* logFile, SDL_Renderer* renderer, GameData* gameData,
                      std::uint32_t pairsCount) {
    gameData->font = loadFont(logFile, kFontPath, kGameFontSize);
    loadCardsFacesTextures(logFile, renderer, &gameData->cardFaces, pairsCount);
    gameData->cardBack = loadSDLTexture(logFile, renderer, kCardBackPath);
    loadTextsTextures(logFile, renderer, messageTextsOf(gameData));
    computeTriesNumber(renderer, &gameData->drawsCountText, 0, gameData->font);
    gameData->replayButton = loadSDLTexture(logFile, renderer, kReplayButtonPath);
}

void loadCardsFacesTextures(std::FILE* logFile, SDL_Renderer* renderer, SDL_Texture*** cardFaces,
                            std::uint32_t count) {
    *cardFaces = static_cast<SDL_Texture**>(std::malloc(count * sizeof(SDL_Texture*)));
    if (*cardFaces == nullptr) {
        // Nowhere to keep the faces: the cards are played face-less rather than not at all.
        return;
    }
    std::array<char, kTextBufferSize> path{};
    for (std::uint32_t i = 0; i < count; ++i) {
        std::snprintf(path.data(), path.size(), kCardFacePathFormat, i);
        (*cardFaces)[i] = loadSDLTexture(logFile, renderer, path.data());
    }
}

void loadTextsTextures(std::FILE* logFile, SDL_Renderer* renderer, MessageTexts texts) {
    TTF_Font* font = TTF_OpenFont(kFontPath, kGameFontSize);
    if (font == nullptr) {
        std::fprintf(logFile, "Error: couldn't load 'fonts/arial.ttf' font due to error: %s",
                     SDL_GetError());
        return;
    }
    loadSingleTextTexture(logFile, renderer, texts.whatAPity, kWhatAPityText, font, kRed);
    loadSingleTextTexture(logFile, renderer, texts.wellDone, kWellDoneText, font, kWhite);
    loadSingleTextTexture(logFile, renderer, texts.allFound, kAllFoundText, font, kBlue);
    loadSingleTextTexture(logFile, renderer, texts.hideCards, kHideCardsText, font, kWhite);
    TTF_CloseFont(font);
}

void loadSingleTextTexture(std::FILE* logFile, SDL_Renderer* renderer, ComboTexture* target,
                           const char* text, TTF_Font* font, SDL_Color colour) {
    if (font == nullptr) {
        return;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, colour);
    if (surface == nullptr) {
        std::fprintf(logFile, "Error: couldn't create text SDL_Surface texture due to error: %s",
                     SDL_GetError());
        return;
    }
    target->texture = SDL_CreateTextureFromSurface(renderer, surface);
    target->w = surface->w;
    target->h = surface->h;
    if (target->texture == nullptr) {
        std::fprintf(logFile,
                     "Error: couldn't create text SDL_Texture with text %s , due to error: %s",
                     text, SDL_GetError());
    }
    SDL_FreeSurface(surface);
}

void computeTriesNumber(SDL_Renderer* renderer, ComboTexture* target, std::uint32_t drawsCount,
                        TTF_Font* font) {
    std::array<char, kTextBufferSize> text{};
    std::snprintf(text.data(), text.size(), kDrawsCountFormat, drawsCount);
    // No font reads as a render that failed: no surface.
    SDL_Surface* surface =
        font != nullptr ? TTF_RenderText_Blended(font, text.data(), kBlue) : nullptr;
    // Destroyed first, so that at most one counter texture ever exists.
    freeTextureIfAllocated(&target->texture);
    if (surface == nullptr) {
        return;
    }
    target->texture = SDL_CreateTextureFromSurface(renderer, surface);
    target->w = surface->w;
    target->h = surface->h;
    SDL_FreeSurface(surface);
}

void freeAllGraphics(GameData* gameData, std::uint32_t pairsCount) {
    freeFontIfAllocated(&gameData->font);
    freeCardsFaces(gameData, pairsCount);
    freeCardsFacesArray(gameData);
    freeTextureIfAllocated(&gameData->cardBack);
    freeTextToDisplay(messageTextsOf(gameData));
    freeTextureIfAllocated(&gameData->drawsCountText.texture);
    freeTextureIfAllocated(&gameData->replayButton);
}

void freeCardsFaces(GameData* gameData, std::uint32_t count) {
    if (gameData->cardFaces == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        freeTextureIfAllocated(&gameData->cardFaces[i]);
    }
}

void freeCardsFacesArray(GameData* gameData) {
    if (gameData->cardFaces != nullptr) {
        std::free(gameData->cardFaces);
        gameData->cardFaces = nullptr;
    }
}

void freeTextToDisplay(MessageTexts texts) {
    freeTextureIfAllocated(&texts.whatAPity->texture);
    freeTextureIfAllocated(&texts.wellDone->texture);
    freeTextureIfAllocated(&texts.allFound->texture);
    freeTextureIfAllocated(&texts.hideCards->texture);
}
