// Setting one game up in one call, checking what loaded, and releasing it in one call.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>

#include "game/gameData.h"
#include "game/gameSnapshot.h"

void initializeEverything(std::FILE* logFile, SDL_Renderer* renderer, GameData* gameData,
                          std::int32_t pairsCount);
// The same set-up, with the kept game's board, turn and count instead of a new deal, and only
// the graphics its first frame draws; finishKeptGameSetUp loads the rest once that frame shows.
void initializeKeptGame(std::FILE* logFile, SDL_Renderer* renderer, GameData* gameData,
                        const GameSnapshot* kept);
// Every graphic still missing, logged as a whole set-up would log it, and the load check.
void finishKeptGameSetUp(std::FILE* logFile, SDL_Renderer* renderer, GameData* gameData);
bool isEveythingOk(const GameData* gameData);
bool areAllGraphicsLoaded(const GameData* gameData, std::uint32_t faceCount);
bool areCardsFacesLoaded(const GameData* gameData, std::uint32_t faceCount);
bool areDisplayTextsAllLoaded(const GameData* gameData);
bool areNumericDataLoaded(const CardsData* cards);
void freeEverything(GameData* gameData);
