// A game in progress as text, for a platform that may end the program without the player's word:
// written whole after every change the player can see, and read back with every field checked
// before a board is dealt from it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "game/gameData.h"

// Bumped whenever the text changes shape or meaning: a build never trusts another format.
constexpr std::int32_t kSnapshotFormat = 1;
// The most pairs a board holds, one face picture each.
constexpr std::int32_t kMostPairs = 63;
constexpr std::size_t kMostPositions = 2 * kMostPairs;
// The largest board's snapshot is under 900 bytes.
constexpr std::size_t kSnapshotSize = 1024;
using SnapshotText = std::array<char, kSnapshotSize>;

// What a snapshot holds: the board, the turn and the count. What the player sees besides (the
// verdict's instruction line, the counter's text) follows from these.
struct GameSnapshot {
    std::int32_t pairsCount;
    std::uint32_t drawsCount;
    PickState pickState;
    std::uint32_t firstCardIndex;
    std::uint32_t secondCardIndex;
    MessageKind messageKind;
    std::array<std::int32_t, kMostPositions> cardValues;
    std::array<bool, kMostPositions> removedCards;
};

// The game as it stands, as one JSON object; false (and an empty text) without a deck.
bool writeGameSnapshot(const GameData* gameData, SnapshotText* text);
// False, with why in a few English words, unless the text is a whole, sound game of this format.
bool readGameSnapshot(const char* text, GameSnapshot* snapshot, const char** why);
// Deals the kept board into the record, as a new deal would leave it; no deck if memory runs out.
void dealKeptCards(CardsData* cards, const GameSnapshot* snapshot);
