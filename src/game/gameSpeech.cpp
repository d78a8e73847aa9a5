#include "game/gameSpeech.h"

#include <cstdio>

#include "game/boardGeometry.h"
#include "game/gameGraphics.h"

namespace {

// The counter as spoken: the drawn one has no accent, which a voice would read out as written.
constexpr const char* kSpokenCountFormat = "Pioches effectuées : %u";
using CountText = std::array<char, 40>;

}  // namespace

void describePlace(const GameData* gameData, std::int32_t column, std::int32_t row,
                   SpeechText* text) {
    const CardsData& cards = gameData->cards;
    // Both coordinates count from zero; the sentence adds one to each, so column 4, row 1 is
    // spoken as "ligne 2, colonne 5".
    const std::uint32_t position = boardPosition(column, row);
    const char* what = "carte cachée";
    // Without a board every place reads as empty, and the null test must come first to guard the
    // indexing.
    if (cards.removedCards == nullptr || cards.removedCards[position]) {
        what = "place vide";
    } else if (position == cards.firstCardIndex || position == cards.secondCardIndex) {
        what = faceName(cards.cardValues[position]);  // face down is never named
    }
    std::snprintf(text->data(), text->size(), "ligne %d, colonne %d, %s", row + 1, column + 1,
                  what);
}

void describeDraw(const GameData* gameData, SpeechText* text) {
    const CardsData& cards = gameData->cards;
    const std::int32_t second = cards.cardValues[cards.secondCardIndex];
    const bool pair = second == cards.cardValues[cards.firstCardIndex];
    CountText count{};
    std::snprintf(count.data(), count.size(), kSpokenCountFormat, cards.drawsCount);
    // The way on, drawn under the verdict, is said after it: without it a player who cannot see
    // the board is never told how to turn the cards back.
    std::snprintf(text->data(), text->size(), "%s. %s %s. %s", faceName(second),
                  pair ? kWellDoneText : kWhatAPityText, count.data(), kHideCardsText);
}

void describeEnd(const GameData* gameData, SpeechText* text) {
    CountText count{};
    std::snprintf(count.data(), count.size(), kSpokenCountFormat, gameData->cards.drawsCount);
    std::snprintf(text->data(), text->size(), "%s. %s. Entrée pour rejouer.", kAllFoundText,
                  count.data());
}
