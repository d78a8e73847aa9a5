// The kept game's text: what it spells for a board, that reading gives the board back, and a
// table of damaged texts, each refused with its reason.
#include <array>
#include <string>

#include "game/gameSnapshot.h"
#include "gameFixture.h"

namespace {

// Seven pairs in mirror order; picture 0's pair found, the card at 3 face up, two draws made.
struct SmallBoard {
    // Place i and place 13 - i hold the same picture, so the card at 3 shows picture 3 and its
    // pair lies at 10.
    std::array<std::int32_t, 14> faces{0, 1, 2, 3, 4, 5, 6, 6, 5, 4, 3, 2, 1, 0};
    std::array<bool, 14> removed{true,  false, false, false, false, false, false,
                                 false, false, false, false, false, false, true};
    // The cards below point into this struct's own arrays. A copy of the struct would still point
    // at the first one's arrays, and the arrays must not be handed to free.
    GameData game{};
    SmallBoard() {
        game.pairsCount = 7;
        CardsData& cards = game.cards;
        cards.pairsCount = 7;
        cards.cardValues = faces.data();
        cards.removedCards = removed.data();
        cards.pickState = PickState::WAITING_SECOND_CARD;
        cards.firstCardIndex = 3;
        // 14 is twice the 7 pairs, one past the last place (13), and stands for "no card": the
        // turn has its first card up and still waits for the second.
        cards.secondCardIndex = 14;
        cards.messageKind = MessageKind::MESSAGE_WHAT_A_PITY;
        cards.drawsCount = 2;
    }
};

// Flags are spelled 0 or 1 and enums as their numbers: state 1 is WAITING_SECOND_CARD, message 0
// is MESSAGE_WHAT_A_PITY. The order of the fields is part of the format, since the table of
// damaged texts expects a swapped pair to be refused.
const std::string kSmallBoardText =
    R"({"format":1,"pairs":7,"draws":2,"state":1,"first":3,"second":14,"message":0,)"
    R"("faces":[0,1,2,3,4,5,6,6,5,4,3,2,1,0],"removed":[1,0,0,0,0,0,0,0,0,0,0,0,0,1]})";

// Changes the first occurrence of from. When from is not in the text, the test fails and names it,
// so a pattern that no longer matches kSmallBoardText cannot quietly put the good text to the
// test.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

TEST(GameSnapshotTest, TheTextSpellsTheFormatBoardTurnAndCount) {
    SmallBoard board;
    SnapshotText text{};
    ASSERT_TRUE(writeGameSnapshot(&board.game, &text));
    EXPECT_EQ(std::string(text.data()), kSmallBoardText);
}

TEST(GameSnapshotTest, AGameWithoutADeckIsNotWritten) {
    SmallBoard board;
    // With the faces gone, the writer has to notice the null pointer before it reads any place,
    // although the rest of the board is still filled in.
    board.game.cards.cardValues = nullptr;
    SnapshotText text{};
    // The buffer starts out zeroed, so without this character the last check would pass even if
    // the writer had left the buffer alone.
    text[0] = 'x';
    EXPECT_FALSE(writeGameSnapshot(&board.game, &text));
    EXPECT_EQ(text[0], '\0');
}

TEST(GameSnapshotTest, ReadingGivesBackTheBoardTheTurnAndTheCount) {
    GameSnapshot kept{};
    // Printed if reading fails without giving a reason of its own.
    const char* why = "unset";
    ASSERT_TRUE(readGameSnapshot(kSmallBoardText.c_str(), &kept, &why)) << why;
    EXPECT_EQ(kept.pairsCount, 7);
    EXPECT_EQ(kept.drawsCount, 2u);
    EXPECT_EQ(kept.pickState, PickState::WAITING_SECOND_CARD);
    EXPECT_EQ(kept.firstCardIndex, 3u);
    EXPECT_EQ(kept.secondCardIndex, 14u);
    EXPECT_EQ(kept.messageKind, MessageKind::MESSAGE_WHAT_A_PITY);
    const std::array<std::int32_t, 14> faces{0, 1, 2, 3, 4, 5, 6, 6, 5, 4, 3, 2, 1, 0};
    for (std::size_t i = 0; i < 14; ++i) {
        EXPECT_EQ(kept.cardValues[i], faces[i]) << "place " << i;
        // Picture 0 lies at both ends of the mirrored board, so the emptied places are 0 and 13
        // and the twelve between them are still there.
        EXPECT_EQ(kept.removedCards[i], i == 0 || i == 13) << "place " << i;
    }

    // Dealt into a board, and written again, it is the same text.
    GameData game{};
    game.pairsCount = 7;
    // Dealing gets the cards alone and cannot reach the game's own pair count, which is why that
    // is set by hand before the game is written again.
    dealKeptCards(&game.cards, &kept);
    SnapshotText text{};
    ASSERT_TRUE(writeGameSnapshot(&game, &text));
    EXPECT_EQ(std::string(text.data()), kSmallBoardText);
    // The text has no field for pairFound, so a board dealt from it starts with the flag down.
    EXPECT_FALSE(game.cards.pairFound);
    // Dealing allocated these two arrays for the cards. No fixture releases this game, so the test
    // gives them back itself, with the C function that matches their allocation.
    std::free(game.cards.cardValues);
    std::free(game.cards.removedCards);
}

TEST(GameSnapshotTest, WhiteSpaceAroundTheTokensIsRead) {
    std::string spaced;
    for (const char c : kSmallBoardText) {
        spaced += c;
        // None of these four characters occurs inside a field's name or a number, so the space
        // falls between tokens. The text's start, for example, becomes a brace, a line break, two
        // spaces and then "format".
        if (c == ',' || c == ':' || c == '{' || c == '[') {
            spaced += "\n  ";
        }
    }
    GameSnapshot kept{};
    const char* why = "";
    EXPECT_TRUE(readGameSnapshot(spaced.c_str(), &kept, &why)) << why;
}

TEST(GameSnapshotTest, EveryLargestBoardRoundTripsWithinTheTextsSize) {
    std::array<std::int32_t, kMostPositions> faces{};
    std::array<bool, kMostPositions> removed{};
    for (std::size_t i = 0; i < kMostPositions; ++i) {
        // Neighbours share a face, in falling order: with 63 pairs, places 0 and 1 hold face 62
        // and places 124 and 125 hold face 0, so every face is dealt exactly twice.
        faces[i] = static_cast<std::int32_t>(kMostPairs - 1 - i / 2);
    }
    GameData game{};
    game.pairsCount = kMostPairs;
    // The values follow the order in which CardsData declares its fields. Both card indices are
    // 126, twice 63, for no card up. The draws count is above 2147483647, so it would be spoiled
    // anywhere it passed through a signed 32-bit number.
    game.cards = {126, 126,   PickState::WAITING_FIRST_CARD,  faces.data(), removed.data(),
                  63,  false, MessageKind::MESSAGE_WELL_DONE, 4000000000u};
    SnapshotText text{};
    ASSERT_TRUE(writeGameSnapshot(&game, &text));
    GameSnapshot kept{};
    const char* why = "";
    ASSERT_TRUE(readGameSnapshot(text.data(), &kept, &why)) << why;
    EXPECT_EQ(kept.drawsCount, 4000000000u);
    EXPECT_EQ(kept.cardValues[125], 0);
}

// The text is an owned string because most cases build theirs on the spot; what names the case in
// a failure's trace, and why is the exact reason expected.
struct DamagedCase {
    const char* what;
    std::string text;
    const char* why;
};

TEST(GameSnapshotTest, DamagedOrForeignTextsAreRefusedWithTheirReason) {
    // One zero and 150 more make 151 places, past the 126 of the largest board, so the reader has
    // to refuse the list without storing it beyond its arrays.
    std::string longList = "[0";
    for (int i = 0; i < 150; ++i) {
        longList += ",0";
    }
    longList += "]";
    const std::string& good = kSmallBoardText;
    const char* notOne = "not a snapshot of a game";
    // Cases built from the good text change as little as the damage needs, so the reason can be
    // traced to it. Some also fix which check comes first: a text of format 0 with quite different
    // fields is refused for its format, and 8 pairs with 14 faces for the size, not the length. In
    // "a face three times", the places 6 and 7 turn from 6,6 into 5,6, which leaves three fives
    // and a single six.
    const DamagedCase cases[] = {
        {"empty", "", notOne},
        {"not JSON", "Tavrin", notOne},
        {"cut short", good.substr(0, good.size() / 2), notOne},
        {"without its end", good.substr(0, good.size() - 1), notOne},
        {"something after it", good + "x", notOne},
        {"an array", "[1,7,2]", notOne},
        {"fields in another order",
         replaced(good, R"("pairs":7,"draws":2)", R"("draws":2,"pairs":7)"), notOne},
        {"a field missing", replaced(good, R"("message":0,)", ""), notOne},
        {"a count written as text", replaced(good, R"("draws":2)", R"("draws":"2")"), notOne},
        {"a fraction", replaced(good, R"("draws":2)", R"("draws":2.5)"), notOne},
        {"a number too long to be one",
         replaced(good, R"("draws":2)", R"("draws":99999999999999999)"), notOne},
        {"another format", replaced(good, R"("format":1)", R"("format":2)"),
         "a format this build does not know"},
        {"another format's shape", R"({"format":0,"board":[]})",
         "a format this build does not know"},
        {"a size no difficulty has", replaced(good, R"("pairs":7)", R"("pairs":8)"),
         "a board size the game does not deal"},
        {"more pairs than faces", replaced(good, R"("pairs":7)", R"("pairs":70)"),
         "a board size the game does not deal"},
        {"no pairs", replaced(good, R"("pairs":7)", R"("pairs":0)"),
         "a board size the game does not deal"},
        {"a larger board's size", replaced(good, R"("pairs":7)", R"("pairs":14)"),
         "a board of the wrong length"},
        {"a face too few",
         replaced(good, "[0,1,2,3,4,5,6,6,5,4,3,2,1,0]", "[0,1,2,3,4,5,6,6,5,4,3,2,1]"),
         "a board of the wrong length"},
        {"no faces", replaced(good, "[0,1,2,3,4,5,6,6,5,4,3,2,1,0]", "[]"),
         "a board of the wrong length"},
        {"more places than any board", replaced(good, "[0,1,2,3,4,5,6,6,5,4,3,2,1,0]", longList),
         "a board of the wrong length"},
        {"a face three times", replaced(good, "[0,1,2,3,4,5,6,6", "[0,1,2,3,4,5,5,6"),
         "a face that is not dealt twice"},
        {"a face past the last picture", replaced(good, "[0,1,2,3,4,5,6,6", "[0,1,2,3,4,5,7,7"),
         "a face that is not dealt twice"},
        {"a negative face", replaced(good, "[0,1,2,3,4,5,6,6", "[0,1,2,3,4,5,-6,6"),
         "a face that is not dealt twice"},
        {"an emptied place whose pair is still there",
         replaced(good, "[1,0,0,0,0,0,0,0,0,0,0,0,0,1]", "[1,0,0,0,0,0,0,0,0,0,0,0,0,0]"),
         "an emptied place whose pair is still there"},
        {"a place marked 2",
         replaced(good, "[1,0,0,0,0,0,0,0,0,0,0,0,0,1]", "[1,0,2,0,0,0,0,0,0,0,0,0,0,1]"),
         "a place neither on the board nor emptied"},
        {"the finished state", replaced(good, R"("state":1)", R"("state":3)"),
         "cards face up that the turn cannot have"},
        {"a state past the last", replaced(good, R"("state":1)", R"("state":9)"),
         "cards face up that the turn cannot have"},
        {"the first card on an emptied place", replaced(good, R"("first":3)", R"("first":0)"),
         "cards face up that the turn cannot have"},
        {"the first card off the board", replaced(good, R"("first":3)", R"("first":15)"),
         "cards face up that the turn cannot have"},
        {"waiting for a second card without a first",
         replaced(good, R"("first":3)", R"("first":14)"),
         "cards face up that the turn cannot have"},
        {"a second card before its time", replaced(good, R"("second":14)", R"("second":5)"),
         "cards face up that the turn cannot have"},
        {"two cards up on the same place",
         replaced(replaced(good, R"("state":1)", R"("state":2)"), R"("second":14)",
                  R"("second":3)"),
         "cards face up that the turn cannot have"},
        {"a card up while waiting for the first", replaced(good, R"("state":1)", R"("state":0)"),
         "cards face up that the turn cannot have"},
        {"the end's message", replaced(good, R"("message":0)", R"("message":2)"),
         "a verdict the game cannot show"},
        {"the unused message 3", replaced(good, R"("message":0)", R"("message":3)"),
         "a verdict the game cannot show"},
        {"fewer draws than pairs found", replaced(good, R"("draws":2)", R"("draws":0)"),
         "a count of draws out of range"},
        {"a negative count", replaced(good, R"("draws":2)", R"("draws":-1)"),
         "a count of draws out of range"},
        {"a count the counter cannot hold", replaced(good, R"("draws":2)", R"("draws":4294967295)"),
         "a count of draws out of range"},
    };
    for (const DamagedCase& damaged : cases) {
        SCOPED_TRACE(damaged.what);
        GameSnapshot kept{};
        // Reset for each case, so a refusal that gives no reason cannot pass on the reason of the
        // case before it.
        const char* why = "";
        EXPECT_FALSE(readGameSnapshot(damaged.text.c_str(), &kept, &why)) << damaged.text;
        // Compares the characters, not the two pointers.
        EXPECT_STREQ(why, damaged.why);
    }
}

}  // namespace
