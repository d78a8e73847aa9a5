#include "game/allocMeltCardsData.h"

#include <cstddef>
#include <cstdlib>
#include <ctime>

void distributeIndexInCardArray(CardsData* cards, std::uint32_t pairsCount) {
    setLinearCardsValue(cards, pairsCount);
    meltCardsValueData(cards, pairsCount);
    initMiscellaneous(cards, pairsCount);
}

void setLinearCardsValue(CardsData* cards, std::uint32_t pairsCount) {
    const std::size_t positions = 2 * static_cast<std::size_t>(pairsCount);
    cards->cardValues = static_cast<std::int32_t*>(std::malloc(positions * sizeof(std::int32_t)));
    cards->removedCards = static_cast<bool*>(std::malloc(positions * sizeof(bool)));
    if (cards->cardValues == nullptr || cards->removedCards == nullptr) {
        // Half a deck is no deck: drop both so that every reader sees the same "no board".
        std::free(cards->cardValues);
        std::free(cards->removedCards);
        cards->cardValues = nullptr;
        cards->removedCards = nullptr;
        return;
    }
    for (std::uint32_t i = 0; i < pairsCount; ++i) {
        cards->cardValues[2 * i] = static_cast<std::int32_t>(i);
        cards->cardValues[2 * i + 1] = static_cast<std::int32_t>(i);
    }
}

void meltCardsValueData(CardsData* cards, std::uint32_t pairsCount) {
    // Seeded on every deal, so two deals within the same second lay the same board.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    if (cards->cardValues == nullptr) {
        return;
    }
    const std::uint32_t positions = 2 * pairsCount;
    for (std::uint32_t i = 0; i < positions; ++i) {
        const std::uint32_t j = static_cast<std::uint32_t>(std::rand()) % positions;
        const std::int32_t held = cards->cardValues[i];
        cards->cardValues[i] = cards->cardValues[j];
        cards->cardValues[j] = held;
        cards->removedCards[i] = false;
    }
}

void initMiscellaneous(CardsData* cards, std::uint32_t pairsCount) {
    cards->firstCardIndex = noCardFor(pairsCount);
    cards->secondCardIndex = noCardFor(pairsCount);
    cards->pickState = PickState::WAITING_FIRST_CARD;
    cards->pairsCount = pairsCount;
    cards->pairFound = false;
    cards->messageKind = MessageKind::MESSAGE_NONE;
    cards->drawsCount = 0;
}

void freeMemoryAllocations(CardsData* cards) {
    std::free(cards->cardValues);
    std::free(cards->removedCards);
    // Emptied so that a second release, or a late reader, finds no deck rather than freed memory.
    cards->cardValues = nullptr;
    cards->removedCards = nullptr;
}
