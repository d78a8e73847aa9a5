// Shared check of the game tests: after a release, no graphic slot of a game holds anything.
#pragma once

#include <gtest/gtest.h>

#include "game/gameData.h"

inline void expectEveryGraphicSlotEmpty(const GameData& game) {
    EXPECT_EQ(game.font, nullptr);
    EXPECT_EQ(game.cardFaces, nullptr);
    EXPECT_EQ(game.cardBack, nullptr);
    EXPECT_EQ(game.whatAPityText.texture, nullptr);
    EXPECT_EQ(game.wellDoneText.texture, nullptr);
    EXPECT_EQ(game.allFoundText.texture, nullptr);
    EXPECT_EQ(game.hideCardsText.texture, nullptr);
    EXPECT_EQ(game.drawsCountText.texture, nullptr);
    EXPECT_EQ(game.replayButton, nullptr);
}
