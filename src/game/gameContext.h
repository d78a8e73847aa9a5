// One game from deal to replay screen: picking cards, the turn state machine and the loops.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <cstdio>

#include "game/gameData.h"
#include "shell/user.h"

// Picking
void determineSelectedCardIndex(const InputState* input, GameData* gameData,
                                std::uint32_t indexField);
bool isCardPicked(const InputState* input, std::int32_t column, std::int32_t row);
bool hasCardBeenRevealed(const GameData* gameData, std::int32_t column, std::int32_t row);
// The card under the keyboard's cursor, as a click on it would pick it.
void determineCardUnderCursor(GameData* gameData, std::uint32_t indexField);
// The arrows move the cursor over the board's places, stopping at its edges.
void moveBoardCursor(InputState* input, GameData* gameData);

// The game and its loop
void gameCustomized(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
                    std::int32_t pairsCount);
// Plays the kept game on, where the platform kept one that is sound; false when there is none
// to play, a damaged one having been refused.
bool resumeKeptGame(std::FILE* logFile, SDL_Renderer* renderer, InputState* input);
void gameMainLoop(SDL_Renderer* renderer, InputState* input, GameData* gameData);
// One turn of the game loop: events, exit test, one handler, end test, paced frame.
void gameLoopIteration(SDL_Renderer* renderer, InputState* input, GameData* gameData);
void quitGame(const InputState* input, bool* exitRequested);
void drawCardsWMouse(SDL_Renderer* renderer, InputState* input, GameData* gameData);
void waitForFirstCardToBeClicked(InputState* input, GameData* gameData);
void switchToSecondCardPicking(GameData* gameData);
void waitForSecondCardToBeClicked(SDL_Renderer* renderer, InputState* input, GameData* gameData);
void testIfRevealedCardsAreTwins(InputState* input, GameData* gameData);
void displayTextAccordinglyOfPickedCards(GameData* gameData);
void turnBackCardsWithSpaceBar(InputState* input, GameData* gameData);
void removeCardsFromBoardBecauseTheyreTwins(GameData* gameData);
bool isGameFinished(const GameData* gameData);
void checkIfGameFinished(SDL_Renderer* renderer, InputState* input, GameData* gameData);

// The end-of-game screen
constexpr std::uint32_t kReplayFrameDelayMs = 16;
void handleReplay(SDL_Renderer* renderer, InputState* input, GameData* gameData);
