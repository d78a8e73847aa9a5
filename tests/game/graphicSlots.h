// A game's graphic slots by name, so that the game tests say "every slot", "every text slot" once.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstddef>

#include "game/gameData.h"

struct GraphicSlot {
    const char* name;
    const void* held;
};

// The font and the five texts made with it.
inline std::array<GraphicSlot, 6> textSlots(const GameData& game) {
    return {{{"font", game.font},
             {"what a pity", game.whatAPityText.texture},
             {"well done", game.wellDoneText.texture},
             {"all found", game.allFoundText.texture},
             {"hide cards", game.hideCardsText.texture},
             {"draws count", game.drawsCountText.texture}}};
}

// The pictures: the faces' array, the back and the replay button.
inline std::array<GraphicSlot, 3> imageSlots(const GameData& game) {
    return {{{"card faces", game.cardFaces},
             {"card back", game.cardBack},
             {"replay button", game.replayButton}}};
}

// Each of the slots holds something (held) or nothing.
template <std::size_t N>
void expectHeld(const std::array<GraphicSlot, N>& slots, bool held) {
    for (const GraphicSlot& slot : slots) {
        EXPECT_EQ(slot.held != nullptr, held) << slot.name;
    }
}

// After a release, no graphic slot of a game holds anything.
inline void expectEveryGraphicSlotEmpty(const GameData& game) {
    expectHeld(textSlots(game), false);
    expectHeld(imageSlots(game), false);
}
