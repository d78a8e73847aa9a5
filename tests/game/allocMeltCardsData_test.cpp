// Dealing: every picture twice, a fresh turn, and a layout fixed by the second it was dealt in.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <utility>
#include <vector>

#include "game/allocMeltCardsData.h"
#include "harness.h"

namespace {

// A deal size with the index that stands for no card: twice the pairs, one past the last position.
// With 21 pairs the positions run from 0 to 41, so 42 can't be mistaken for a card.
struct DealCase {
    std::uint32_t pairs;
    std::uint32_t noCard;
};
constexpr DealCase kDeals[] = {{21, 42}, {42, 84}, {63, 126}};

// Holds one dealt deck and frees it whatever the test's outcome.
struct Deck {
    CardsData cards;
    // Zeroed so that the destructor passes on null array pointers, not indeterminate ones, if the
    // test returns before a deal.
    Deck() { std::memset(static_cast<void*>(&cards), 0, sizeof cards); }
    ~Deck() { freeMemoryAllocations(&cards); }
    // The deck owns its two arrays; a copy would free them a second time.
    Deck(const Deck&) = delete;
    Deck& operator=(const Deck&) = delete;
    // Copies the first 2 * pairsCount values, so pairsCount has to be set before the call.
    std::vector<std::int32_t> layout() const {
        return {cards.cardValues, cards.cardValues + 2 * cards.pairsCount};
    }
};

TEST(DealTest, EveryPictureLiesExactlyTwiceAndNoCardIsRemoved) {
    for (const DealCase& deal : kDeals) {
        SCOPED_TRACE(deal.pairs);
        Deck deck;
        distributeIndexInCardArray(&deck.cards, deal.pairs);
        ASSERT_NE(deck.cards.cardValues, nullptr);
        ASSERT_NE(deck.cards.removedCards, nullptr);
        std::vector<int> seen(deal.pairs, 0);
        for (std::uint32_t i = 0; i < 2 * deal.pairs; ++i) {
            const std::int32_t picture = deck.cards.cardValues[i];
            // The range is asserted before the picture is used as an index into seen; a stray
            // value would otherwise write outside the vector.
            ASSERT_GE(picture, 0) << "position " << i;
            ASSERT_LT(picture, static_cast<std::int32_t>(deal.pairs)) << "position " << i;
            ++seen[static_cast<std::size_t>(picture)];
            EXPECT_FALSE(deck.cards.removedCards[i]) << "position " << i;
        }
        for (std::uint32_t picture = 0; picture < deal.pairs; ++picture) {
            EXPECT_EQ(seen[picture], 2) << "picture " << picture;
        }
    }
}

TEST(DealTest, DealStartsAFreshTurnWhateverTheRecordHeldBefore) {
    for (const DealCase& deal : kDeals) {
        SCOPED_TRACE(deal.pairs);
        Deck deck;
        // Each value set here differs from what a fresh deal must leave, so a field the deal skips
        // shows up; 5 pairs is none of the sizes dealt.
        deck.cards.firstCardIndex = 3;
        deck.cards.secondCardIndex = 4;
        deck.cards.pickState = PickState::TWO_CARDS_REVEALED;
        deck.cards.pairsCount = 5;
        deck.cards.pairFound = true;
        deck.cards.messageKind = MessageKind::MESSAGE_WELL_DONE;
        deck.cards.drawsCount = 17;
        distributeIndexInCardArray(&deck.cards, deal.pairs);
        EXPECT_EQ(deck.cards.firstCardIndex, deal.noCard);
        EXPECT_EQ(deck.cards.secondCardIndex, deal.noCard);
        EXPECT_EQ(deck.cards.pickState, PickState::WAITING_FIRST_CARD);
        EXPECT_EQ(deck.cards.pairsCount, deal.pairs);
        EXPECT_FALSE(deck.cards.pairFound);
        EXPECT_EQ(deck.cards.messageKind, MessageKind::MESSAGE_NONE);
        EXPECT_EQ(deck.cards.drawsCount, 0u);
    }
}

// The shuffle replayed from srand(second): one rand() per position, each swap partner drawn
// from the whole deck. After the deal the generator must stand right after those draws.
TEST(DealTest, ShuffleIsSeededWithTheSecondOfTheDealAndDrawsOncePerPosition) {
    for (const DealCase& deal : kDeals) {
        SCOPED_TRACE(deal.pairs);
        const std::uint32_t positions = 2 * deal.pairs;
        // The shuffle can be replayed only if its second is known, so an attempt counts just when
        // the clock shows the same second before and after it.
        for (int attempt = 0;; ++attempt) {
            ASSERT_LT(attempt, 5) << "the clock ticked over during every attempt";
            Deck deck;
            setLinearCardsValue(&deck.cards, deal.pairs);
            ASSERT_NE(deck.cards.removedCards, nullptr);
            // Flags left set by whatever used the memory before: the shuffle must clear them.
            std::memset(deck.cards.removedCards, 1, positions);
            // layout() takes its length from this field.
            deck.cards.pairsCount = deal.pairs;
            const std::time_t second = std::time(nullptr);
            meltCardsValueData(&deck.cards, deal.pairs);
            // Drawn before srand below resets the generator: it records where the shuffle left the
            // sequence.
            const int nextDraw = std::rand();
            if (std::time(nullptr) != second) {
                continue;
            }
            std::srand(static_cast<unsigned>(second));
            std::vector<std::int32_t> expected;
            // The order before shuffling is 0, 0, 1, 1, 2, 2 and so on.
            for (std::int32_t picture = 0; picture < static_cast<std::int32_t>(deal.pairs);
                 ++picture) {
                expected.insert(expected.end(), {picture, picture});
            }
            for (std::uint32_t i = 0; i < positions; ++i) {
                // The partner may lie before i or be i itself: with 42 positions, a draw of 100
                // gives 100 % 42 = 16.
                const std::uint32_t j = static_cast<std::uint32_t>(std::rand()) % positions;
                std::swap(expected[i], expected[j]);
            }
            EXPECT_EQ(deck.layout(), expected);
            // The replay has now made one draw per position too, so both sequences give the same
            // next number unless the shuffle drew more or fewer.
            EXPECT_EQ(nextDraw, std::rand()) << "not one draw per position";
            for (std::uint32_t i = 0; i < positions; ++i) {
                EXPECT_FALSE(deck.cards.removedCards[i]) << "position " << i;
            }
            break;
        }
    }
}

TEST(DealTest, TwoDealsInTheSameSecondLayTheSameShuffledBoard) {
    std::vector<std::int32_t> ordered;
    for (std::int32_t picture = 0; picture < 63; ++picture) {
        ordered.push_back(picture);
        ordered.push_back(picture);
    }
    // The clock may tick over between the two deals; a few tries make that harmless.
    for (int attempt = 0; attempt < 5; ++attempt) {
        const std::time_t before = std::time(nullptr);
        Deck first;
        Deck second;
        distributeIndexInCardArray(&first.cards, 63);
        distributeIndexInCardArray(&second.cards, 63);
        if (std::time(nullptr) != before) {
            continue;
        }
        EXPECT_EQ(first.layout(), second.layout());
        // Two unshuffled decks would also be equal, so the order is checked against the sorted one
        // as well.
        EXPECT_NE(first.layout(), ordered) << "the deck was left in order";
        return;
    }
    FAIL() << "the clock ticked over during every attempt";
}

}  // namespace
