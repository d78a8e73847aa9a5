// The texts of a game frame (turn message, instruction line, counter) and of the replay screen.
#pragma once

#include <SDL.h>

#include "game/gameData.h"

void displayText(SDL_Renderer* renderer, GameData* gameData);
void initRect(GameData* gameData);
void dispGameStatus(SDL_Renderer* renderer, GameData* gameData);
void dispWhatAPity(SDL_Renderer* renderer, MessageTexts texts, SDL_Rect* destination);
void dispWellDone(SDL_Renderer* renderer, MessageTexts texts, SDL_Rect* destination);
void dispGameFinished(SDL_Renderer* renderer, MessageTexts texts, SDL_Rect* destination);
void dispCardsDrawCount(SDL_Renderer* renderer, const ComboTexture* drawsCountText,
                        SDL_Rect* destination);

void dispReplayButton(SDL_Renderer* renderer, SDL_Texture* button, SDL_Rect* destination);
void dispFinalDrawCount(SDL_Renderer* renderer, const ComboTexture* drawsCountText);
