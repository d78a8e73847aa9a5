// One paced game frame, and the board walk that draws its cards.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "game/gameData.h"

constexpr std::uint32_t kFramePeriodMs = 16;

// Draws and presents the board once a frame period has passed since the last, unless it would
// show what the screen shows; true if it did.
bool displayEverythingInScreen(SDL_Renderer* renderer, GameData* gameData);
BoardFrame boardFrameOf(const GameData* gameData);
// Whether the board as it is now is what the last frame drew.
bool isBoardOnScreen(const GameData* gameData);
void displayCards(SDL_Renderer* renderer, GameData* gameData);
void displayOrQuitLoop(SDL_Renderer* renderer, GameData* gameData, std::uint32_t* index,
                       int column);
void drawOneCardFace(SDL_Renderer* renderer, GameData* gameData, const std::uint32_t* index,
                     int column);
// The ring around the keyboard's cursor, while the focus shows.
void displayCursor(SDL_Renderer* renderer, GameData* gameData);
bool quitLoop(std::uint32_t index, const GameData* gameData);
