// What the game says as it is played: the place under the keyboard's cursor, each card turned,
// each draw's verdict and count, and the end.
#pragma once

#include <cstdint>

#include "game/gameData.h"
#include "shell/speech.h"

// "ligne 2, colonne 5, carte cachée", "… place vide", or the face-up card's picture.
void describePlace(const GameData* gameData, std::int32_t column, std::int32_t row,
                   SpeechText* text);
// The second card's picture, the verdict in the words drawn, the draws so far, and the way on
// (the hint drawn under the verdict).
void describeDraw(const GameData* gameData, SpeechText* text);
// The replay screen: the words drawn at the end, the draws, and the way back.
void describeEnd(const GameData* gameData, SpeechText* text);
