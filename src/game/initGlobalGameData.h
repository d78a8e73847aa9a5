// Setting one game up in one call, checking what loaded, and releasing it in one call.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>

#include "game/gameData.h"

void initializeEverything(std::FILE* logFile, SDL_Renderer* renderer, GameData* gameData,
                          std::int32_t pairsCount);
bool isEveythingOk(const GameData* gameData);
bool areAllGraphicsLoaded(const GameData* gameData, std::uint32_t faceCount);
bool areCardsFacesLoaded(const GameData* gameData, std::uint32_t faceCount);
bool areDisplayTextsAllLoaded(const GameData* gameData);
bool areNumericDataLoaded(const CardsData* cards);
void freeEverything(GameData* gameData);
