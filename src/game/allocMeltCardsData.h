// Dealing a deck: every picture twice, shuffled with a time-seeded swap walk.
#pragma once

#include <cstdint>

#include "game/gameData.h"

void distributeIndexInCardArray(CardsData* cards, std::uint32_t pairsCount);
void setLinearCardsValue(CardsData* cards, std::uint32_t pairsCount);
void meltCardsValueData(CardsData* cards, std::uint32_t pairsCount);
void initMiscellaneous(CardsData* cards, std::uint32_t pairsCount);
void freeMemoryAllocations(CardsData* cards);
