// Every graphic one game owns: font, faces, back, messages, the draws counter, the replay button.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <cstdio>

#include "game/gameData.h"

constexpr int kGameFontSize = 20;
constexpr const char* kCardFacePathFormat = "textures/%u.png";
constexpr const char* kCardBackPath = "textures/back.png";
constexpr const char* kReplayButtonPath = "textures/btnReplay.png";
constexpr const char* kDrawsCountFormat = "Pioches effectuees: %u";
// The messages, as drawn (and as a screen reader hears them).
constexpr const char* kWhatAPityText = "He non, Dommage...";
constexpr const char* kWellDoneText = "Bien jou\xc3\xa9 !";
constexpr const char* kAllFoundText = "Vous avez tout trouv\xc3\xa9, bien jou\xc3\xa9";
constexpr const char* kHideCardsText =
    "Appuyez sur 'espace' ou le bouton droit de la souris pour cacher les cartes";

void initializeSDL_Textures(GameData* gameData);
// Every graphic whose slot is still empty, in the one order the log follows; a counter still
// missing reads 0, as a new game's.
void loadGraphicsMain(std::FILE* logFile, SDL_Renderer* renderer, GameData* gameData,
                      std::uint32_t pairsCount);
// What a kept board's first frame draws, and no more, for the board already dealt: the font (for
// the counter), the back, the faces up, the verdict's lines, the counter at the board's count.
// Nothing is logged: loadGraphicsMain then tries again, in its turn, what failed.
void loadShownGraphics(SDL_Renderer* renderer, GameData* gameData);
void loadCardsFacesTextures(std::FILE* logFile, SDL_Renderer* renderer, SDL_Texture*** cardFaces,
                            std::uint32_t count);
void loadTextsTextures(std::FILE* logFile, SDL_Renderer* renderer, MessageTexts texts);
void loadSingleTextTexture(std::FILE* logFile, SDL_Renderer* renderer, ComboTexture* target,
                           const char* text, TTF_Font* font, SDL_Color colour);
void computeTriesNumber(SDL_Renderer* renderer, ComboTexture* target, std::uint32_t drawsCount,
                        TTF_Font* font);
void freeAllGraphics(GameData* gameData, std::uint32_t pairsCount);
void freeCardsFaces(GameData* gameData, std::uint32_t count);
void freeCardsFacesArray(GameData* gameData);
void freeTextToDisplay(MessageTexts texts);
