// Setting a game up in one call, what counts as "everything loaded", and releasing it all.
#include <cstdint>
#include <filesystem>
#include <string>

#include "gameFixture.h"
#include "graphicSlots.h"

namespace {

class GameSetUpTest : public tavrin_test::GameFixture {
protected:
    void start(std::int32_t pairs) {
        // expectFreshDeal wants this flag down again, which shows that setting up clears it.
        game_.exitRequested = true;  // left over from a previous game
        setUpGame(pairs);
    }
    void removeFile(const char* relative) {
        // Fails if the file was not there to remove, as the test would then prove nothing about
        // its absence.
        ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(workDir()) / relative));
    }

    // The board is dealt and the first turn is about to start.
    void expectFreshDeal(std::uint32_t pairs) {
        const CardsData& cards = game_.cards;
        EXPECT_EQ(game_.pairsCount, static_cast<std::int32_t>(pairs));
        EXPECT_FALSE(game_.exitRequested);
        // These two checks end the helper on a null array, before the loop below reads
        // removedCards.
        ASSERT_NE(cards.cardValues, nullptr);
        ASSERT_NE(cards.removedCards, nullptr);
        EXPECT_EQ(cards.pairsCount, pairs);
        // Twice the pairs is one past the last position, meaning no card is chosen: for 21 pairs
        // the positions run 0..41 and the index is 42.
        EXPECT_EQ(cards.firstCardIndex, 2 * pairs);
        EXPECT_EQ(cards.secondCardIndex, 2 * pairs);
        EXPECT_EQ(cards.pickState, PickState::WAITING_FIRST_CARD);
        EXPECT_EQ(cards.messageKind, MessageKind::MESSAGE_NONE);
        EXPECT_EQ(cards.drawsCount, 0u);
        EXPECT_FALSE(cards.pairFound);
        for (std::uint32_t i = 0; i < 2 * pairs; ++i) {
            EXPECT_FALSE(cards.removedCards[i]) << "position " << i;
        }
    }
};

TEST_F(GameSetUpTest, WithEveryFileEverythingIsLoadedForEachLevel) {
    for (const std::int32_t pairs : {21, 42, 63}) {
        SCOPED_TRACE(pairs);
        start(pairs);
        EXPECT_TRUE(game_.everythingLoaded);
        EXPECT_TRUE(isEveythingOk(&game_));
        expectFreshDeal(static_cast<std::uint32_t>(pairs));
        release();
    }
    EXPECT_EQ(logText(), "");
}

TEST_F(GameSetUpTest, MissingImageMarksTheGameIncompleteButItIsStillDealt) {
    // One picture of each kind: a face that 21 pairs need (faces 0..20), the back and the replay
    // button.
    for (const char* missing : {"textures/7.png", "textures/back.png", "textures/btnReplay.png"}) {
        SCOPED_TRACE(missing);
        removeFile(missing);
        start(21);
        EXPECT_FALSE(game_.everythingLoaded);
        EXPECT_TRUE(areDisplayTextsAllLoaded(&game_));
        EXPECT_NE(logText().find(missing), std::string::npos);
        expectFreshDeal(21);
        release();
        // Puts the file back, so that the next round lacks its own picture alone.
        stage({missing});
    }
}

TEST_F(GameSetUpTest, MissingFontMarksTheGameIncompleteAlthoughImagesLoaded) {
    removeFile("fonts/arial.ttf");
    start(21);
    EXPECT_FALSE(game_.everythingLoaded);
    EXPECT_EQ(game_.font, nullptr);
    // The faces and the board pass their own checks below, so it is the missing font that makes
    // this one fail.
    EXPECT_FALSE(areAllGraphicsLoaded(&game_, 21));
    EXPECT_TRUE(areCardsFacesLoaded(&game_, 21));
    EXPECT_TRUE(areNumericDataLoaded(&game_.cards));
    expectFreshDeal(21);
}

TEST_F(GameSetUpTest, BoardThatCouldNotBeDealtIsNotLoaded) {
    start(21);
    ASSERT_TRUE(isEveythingOk(&game_));
    // The pointer is set aside and put back at the end, so the array can still be freed with the
    // rest of the deck.
    bool* removed = game_.cards.removedCards;
    game_.cards.removedCards = nullptr;
    EXPECT_FALSE(areNumericDataLoaded(&game_.cards));
    EXPECT_FALSE(isEveythingOk(&game_));
    game_.cards.removedCards = removed;
}

TEST_F(GameSetUpTest, ReleaseDestroysEveryTextureAndEmptiesTheDeck) {
    start(63);
    ASSERT_TRUE(game_.everythingLoaded);
    release();
    expectEveryGraphicSlotEmpty(game_);
    EXPECT_EQ(game_.cards.cardValues, nullptr);
    EXPECT_EQ(game_.cards.removedCards, nullptr);
    // Works because the first release set the pointers to null.
    freeEverything(&game_);  // a second release finds nothing left to free
}

}  // namespace
