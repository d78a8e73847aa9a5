// Setting a game up in one call, what counts as "everything loaded", and releasing it all.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "game/displayCards.h"
#include "gameFixture.h"
#include "graphicSlots.h"

namespace {

// Sets games up from the staged data files, whole or from a kept board, and checks what was
// loaded, what was logged and what a release leaves behind. Tests that need a file absent remove
// it before the set-up, since loading happens there, and stage it again before the next round. The
// kept-game tests run in two steps, a set-up for the first frame and then the finishing call, and
// hold the result against a full load by pixels or by log text. All rounds share the fixture's one
// game, so each releases it before the next set-up.
class GameSetUpTest : public tavrin_test::GameFixture {
protected:
    // Dirties the exit flag first, so that expectFreshDeal, which wants it false, proves that the
    // set-up itself clears it.
    void start(std::int32_t pairs) {
        game_.exitRequested = true;  // left over from a previous game
        setUpGame(pairs);
    }
    // The path is relative to the work directory, as in "textures/7.png". A failed assertion here
    // ends this helper but not the calling test, which runs on with the file still in place.
    void removeFile(const char* relative) {
        ASSERT_TRUE(std::filesystem::remove(std::filesystem::path(workDir()) / relative));
    }
    // The whole canvas of a frame drawn now.
    std::vector<Uint32> frame() {
        // Dates the previous frame one whole period back, so that a new one is due at once.
        game_.renderDelay.previousTicks = SDL_GetTicks64() - kFramePeriodMs;
        EXPECT_TRUE(displayEverythingInScreen(renderer_, &game_));
        std::vector<Uint32> pixels(static_cast<std::size_t>(surface_->w * surface_->h));
        // The null rectangle reads the whole target. The last argument is the row length in bytes:
        // four for each ARGB8888 pixel.
        EXPECT_EQ(SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                       surface_->w * 4),
                  0)
            << SDL_GetError();
        return pixels;
    }

    // The board is dealt and the first turn is about to start.
    void expectFreshDeal(std::uint32_t pairs) {
        const CardsData& cards = game_.cards;
        EXPECT_EQ(game_.pairsCount, static_cast<std::int32_t>(pairs));
        EXPECT_FALSE(game_.exitRequested);
        // Both arrays must exist before the loop below reads removedCards; a null one ends this
        // helper early.
        ASSERT_NE(cards.cardValues, nullptr);
        ASSERT_NE(cards.removedCards, nullptr);
        EXPECT_EQ(cards.pairsCount, pairs);
        // An index of 2 * pairs is one past the last place and means that no card is picked: with
        // 21 pairs the places run from 0 to 41, and 42 stands for none.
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
    // The log gathers the output of all three levels, so one check at the end covers them.
    EXPECT_EQ(logText(), "");
}

TEST_F(GameSetUpTest, MissingImageMarksTheGameIncompleteButItIsStillDealt) {
    for (const char* missing : {"textures/7.png", "textures/back.png", "textures/btnReplay.png"}) {
        SCOPED_TRACE(missing);
        removeFile(missing);
        start(21);
        EXPECT_FALSE(game_.everythingLoaded);
        EXPECT_TRUE(areDisplayTextsAllLoaded(&game_));
        EXPECT_NE(logText().find(missing), std::string::npos);
        expectFreshDeal(21);
        release();
        // Puts the file back, so that the next round lacks one file only.
        stage({missing});
    }
}

TEST_F(GameSetUpTest, MissingFontMarksTheGameIncompleteAlthoughImagesLoaded) {
    removeFile("fonts/arial.ttf");
    start(21);
    EXPECT_FALSE(game_.everythingLoaded);
    EXPECT_EQ(game_.font, nullptr);
    // The font alone fails this check, as the next line shows that the faces did load. The game is
    // left to TearDown to release.
    EXPECT_FALSE(areAllGraphicsLoaded(&game_, 21));
    EXPECT_TRUE(areCardsFacesLoaded(&game_, 21));
    EXPECT_TRUE(areNumericDataLoaded(&game_.cards));
    expectFreshDeal(21);
}

TEST_F(GameSetUpTest, BoardThatCouldNotBeDealtIsNotLoaded) {
    start(21);
    ASSERT_TRUE(isEveythingOk(&game_));
    // Keeps the array's address while the field is null. It must go back before the test ends, or
    // the release in TearDown would not get the array to free.
    bool* removed = game_.cards.removedCards;
    game_.cards.removedCards = nullptr;
    EXPECT_FALSE(areNumericDataLoaded(&game_.cards));
    EXPECT_FALSE(isEveythingOk(&game_));
    game_.cards.removedCards = removed;
}

// A kept 21-pair board dealt in falling order (place p holds picture 20 - p / 2), picture 20's
// pair found.
GameSnapshot keptBoard(PickState state, std::uint32_t first, std::uint32_t second,
                       MessageKind message) {
    GameSnapshot kept{};
    kept.pairsCount = 21;
    kept.drawsCount = 5;
    kept.pickState = state;
    kept.firstCardIndex = first;
    kept.secondCardIndex = second;
    kept.messageKind = message;
    for (std::size_t place = 0; place < 42; ++place) {
        // Places 0 and 1 hold picture 20, places 2 and 3 hold 19, and places 40 and 41 hold 0. The
        // subtraction is unsigned but cannot wrap, as place / 2 is at most 20.
        kept.cardValues[place] = static_cast<std::int32_t>(20 - place / 2);
    }
    kept.removedCards[0] = kept.removedCards[1] = true;
    return kept;
}

// Places 2 and 4 hold pictures 19 and 18, so the two cards turned up do not match.
GameSnapshot keptMiss() {
    return keptBoard(PickState::TWO_CARDS_REVEALED, 2, 4, MessageKind::MESSAGE_WHAT_A_PITY);
}

TEST_F(GameSetUpTest, AKeptBoardsFirstFrameIsWholeWithOnlyWhatItDraws) {
    using Line = ComboTexture GameData::*;
    // Pointers to members name a text line without tying it to a game, so one table of cases can
    // list the lines expected and the loop can look each up in game_.
    const Line pity = &GameData::whatAPityText;
    const Line instruction = &GameData::hideCardsText;
    struct Case {
        const char* what;
        GameSnapshot kept;
        std::vector<std::int32_t> facesUp;
        std::vector<Line> linesShown;
    };
    // Index 42 means no card. Places 2 and 3 both hold picture 19, so a matching pair needs one
    // face loaded, while the miss at 2 and 4 needs two.
    const Case cases[] = {
        {"one card up",
         keptBoard(PickState::WAITING_SECOND_CARD, 2, 42, MessageKind::MESSAGE_NONE),
         {19},
         {}},
        {"a miss up", keptMiss(), {19, 18}, {pity, instruction}},
        {"a pair up",
         keptBoard(PickState::TWO_CARDS_REVEALED, 2, 3, MessageKind::MESSAGE_WELL_DONE),
         {19},
         {&GameData::wellDoneText, instruction}},
        {"every card down, the verdict still shown",
         keptBoard(PickState::WAITING_FIRST_CARD, 42, 42, MessageKind::MESSAGE_WHAT_A_PITY),
         {},
         {pity, instruction}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        setUpKeptGame(each.kept);
        ASSERT_NE(game_.cardFaces, nullptr);
        for (std::int32_t face = 0; face < 21; ++face) {
            // Checked both ways: a face the frame needs must be loaded, and one it does not need
            // must still be null.
            const bool up = std::count(each.facesUp.begin(), each.facesUp.end(), face) > 0;
            EXPECT_EQ(game_.cardFaces[face] != nullptr, up) << "picture " << face;
        }
        EXPECT_NE(game_.cardBack, nullptr);
        EXPECT_NE(game_.drawsCountText.texture, nullptr);
        EXPECT_EQ(game_.replayButton, nullptr) << "not on the board";
        for (const Line line :
             {pity, &GameData::wellDoneText, &GameData::allFoundText, instruction}) {
            const bool shown = std::count(each.linesShown.begin(), each.linesShown.end(), line) > 0;
            EXPECT_EQ((game_.*line).texture != nullptr, shown);
        }
        // This frame has to be taken before finishKeptGameSetUp loads the rest; taken after it,
        // both frames would come from a full load and the comparison would prove nothing.
        const std::vector<Uint32> first = frame();
        finishKeptGameSetUp(log_, renderer_, &game_);
        EXPECT_TRUE(game_.everythingLoaded);
        EXPECT_TRUE(frame() == first) << "the first frame is not the board wholly loaded";
        release();
    }
    EXPECT_EQ(logText(), "");
}

TEST_F(GameSetUpTest, AKeptGameLogsWhatFailsToLoadAsAWholeSetUpDoes) {
    // Each with a piece of the first frame (the faces up are pictures 19 and 18, the back, the
    // font) and, in two, one loaded after it that a whole set-up logs before it.
    const std::vector<std::vector<const char*>> missing = {
        {"textures/3.png", "textures/18.png"},
        {"textures/back.png", "textures/7.png"},
        {"fonts/arial.ttf"},
        {"textures/19.png", "textures/btnReplay.png"},
    };
    for (const std::vector<const char*>& files : missing) {
        SCOPED_TRACE(files.front());
        for (const char* file : files) {
            removeFile(file);
        }
        // The log only grows, so each set-up's part is cut out by position: the whole set-up's
        // text starts here, and the kept game's starts where that text ends. Anything logged by
        // the release between them would count as the kept game's and break the equality.
        const std::size_t before = logText().size();
        start(21);
        const std::string whole = logText().substr(before);
        release();
        setUpKeptGame(keptMiss());
        finishKeptGameSetUp(log_, renderer_, &game_);
        const std::string kept = logText().substr(before + whole.size());
        // Two empty logs would also be equal, so each missing file must first be seen in the whole
        // set-up's text.
        for (const char* file : files) {
            EXPECT_NE(whole.find(file), std::string::npos) << whole;
        }
        // Exact equality covers order as well as content: picture 3 is not needed for the first
        // frame, yet its message must stand where a whole set-up puts it.
        EXPECT_EQ(kept, whole);
        EXPECT_FALSE(game_.everythingLoaded);
        release();
        for (const char* file : files) {
            stage({file});
        }
    }
}

TEST_F(GameSetUpTest, ReleaseDestroysEveryTextureAndEmptiesTheDeck) {
    start(63);
    ASSERT_TRUE(game_.everythingLoaded);
    release();
    expectEveryGraphicSlotEmpty(game_);
    EXPECT_EQ(game_.cards.cardValues, nullptr);
    EXPECT_EQ(game_.cards.removedCards, nullptr);
    // Called directly because release() has already cleared started_ and would do nothing.
    freeEverything(&game_);  // a second release finds nothing left to free
}

}  // namespace
