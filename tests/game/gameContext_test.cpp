// Picking a card under the pointer, the turn state machine driven one loop iteration at a time,
// a whole game won and left, and a game whose deck could not be dealt.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "events.h"
#include "game/allocMeltCardsData.h"
#include "game/gameContext.h"
#include "game/gameSnapshot.h"
#include "gameFixture.h"
#include "keep.h"
#include "speech.h"

namespace {

using tavrin_test::DelayedQuit;
using tavrin_test::kGreen;
using tavrin_test::pushButton;
using tavrin_test::pushFinger;
using tavrin_test::pushKey;
using tavrin_test::pushMotion;
using tavrin_test::pushQuit;
using tavrin_test::sameColour;

// ---- Picking -------------------------------------------------------------------------------

struct PickCase {
    std::int32_t pairs;
    std::int32_t x;
    std::int32_t y;
    // The index row * 14 + column of the card hit, or twice the pair count when nothing is hit:
    // 42, 84 or 126 for the three board sizes used below.
    std::uint32_t expected;
};

// A board of the given size with nothing removed, for picking alone.
struct PickingBoard {
    // The game only borrows the flag array through a raw pointer, while the unique_ptr beside it
    // owns and frees it. The board must therefore outlive the calls that pick on it.
    GameData game{};
    std::unique_ptr<bool[]> removed;
    // The trailing parentheses zero the new array, so no card starts out removed. There is one
    // flag per card, not per pair: 21 pairs take 42 flags.
    explicit PickingBoard(std::int32_t pairs) : removed(new bool[2 * pairs]()) {
        game.pairsCount = pairs;
        game.cards.pairsCount = static_cast<std::uint32_t>(pairs);
        game.cards.removedCards = removed.get();
        // Marker values. No case in the pick table expects 7 or 9, so a slot that still reads its
        // marker was not written.
        game.cards.firstCardIndex = 7;
        game.cards.secondCardIndex = 9;
    }
};

TEST(PickingTest, PointerPicksTheCardUnderItWithEdgesInAndGapsOut) {
    // Cards are 64 pixels wide on a pitch of 68, from (64, 64), 14 to a row. Card 0 covers x 64 to
    // 127, the gap is 128 to 131, and card 1 starts at 132. With 42 pairs, (404, 336) gives column
    // 340 / 68 = 5 and row 272 / 68 = 4, so 4 * 14 + 5 = 61. A point just past the last row, such
    // as y 268 with 21 pairs, must give the nothing value and not an index beyond the arrays.
    const PickCase cases[] = {
        {21, 64, 64, 0},     {21, 127, 127, 0},    {21, 63, 64, 42},     {21, 64, 63, 42},
        {21, 128, 64, 42},   {21, 131, 64, 42},    {21, 132, 64, 1},     {21, 64, 132, 14},
        {21, 64, 128, 42},   {21, 64, 131, 42},    {21, 948, 200, 41},   {21, 1011, 263, 41},
        {21, 1012, 220, 42}, {21, 1000, 264, 42},  {21, 64, 268, 42},    {21, -1, -1, 42},
        {42, 404, 336, 61},  {42, 467, 399, 61},   {42, 468, 336, 84},   {42, 404, 400, 84},
        {42, 64, 404, 70},   {42, 64, 472, 84},    {63, 64, 608, 112},   {63, 1011, 671, 125},
        {63, 64, 672, 126},  {63, 1012, 608, 126}, {63, 1080, 740, 126},
    };
    for (const PickCase& pick : cases) {
        SCOPED_TRACE(testing::Message()
                     << pick.pairs << " pairs at (" << pick.x << ", " << pick.y << ")");
        PickingBoard board(pick.pairs);
        InputState input{};
        inputInitialisation(&input);
        input.mouseX = pick.x;
        input.mouseY = pick.y;
        // The last argument chooses the slot: 0 writes the first card's index and 1 the second's.
        // The marker 9 checked below shows that the first call leaves the other slot alone.
        determineSelectedCardIndex(&input, &board.game, 0);
        EXPECT_EQ(board.game.cards.firstCardIndex, pick.expected);
        EXPECT_EQ(board.game.cards.secondCardIndex, 9u);
        determineSelectedCardIndex(&input, &board.game, 1);
        EXPECT_EQ(board.game.cards.secondCardIndex, pick.expected);
    }
}

TEST(PickingTest, RemovedCardPicksNothingAndOverwritesThePreviousPick) {
    PickingBoard board(21);
    // Card 15 is row 1, column 1 (14 + 1). The point (150, 150) lies 86 pixels from the board's
    // origin, 18 pixels into that cell, so well inside the card.
    board.removed[15] = true;
    InputState input{};
    inputInitialisation(&input);
    input.mouseX = 150;  // column 1
    input.mouseY = 150;  // row 1
    determineSelectedCardIndex(&input, &board.game, 0);
    EXPECT_EQ(board.game.cards.firstCardIndex, 42u);
    // The same point picks the card once its flag is cleared, which proves that the flag alone
    // made the earlier pick come back as 42.
    board.removed[15] = false;
    determineSelectedCardIndex(&input, &board.game, 0);
    EXPECT_EQ(board.game.cards.firstCardIndex, 15u);
}

// ---- Turns ---------------------------------------------------------------------------------

SDL_Point centreOf(std::uint32_t position) {
    // The inverse of the picking arithmetic, for a board of 14 columns. Position 41 is column 13,
    // row 2: x = 64 + 884 + 32 = 980 and y = 64 + 136 + 32 = 232.
    return {64 + 68 * static_cast<int>(position % 14) + 32,
            64 + 68 * static_cast<int>(position / 14) + 32};
}

// Drives a dealt 21-pair game by queuing SDL events and then running single loop turns, so a test
// can look at the state between two turns. The deal's order is not assumed: tests find their cards
// by picture through positionsOf.
class GameTurnTest : public tavrin_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        // A failed ASSERT in the base SetUp returns from that function only. Without this check
        // the set-up would go on with a fixture that is half built.
        if (HasFatalFailure()) {
            return;
        }
        setUpGame(21);
        ASSERT_TRUE(game_.everythingLoaded) << logText();
        inputInitialisation(&input_);
    }

    // One turn drains what has been queued since the last one and then advances the game. Events
    // pushed between two calls therefore count as one batch.
    void iterate() { gameLoopIteration(renderer_, &input_, &game_); }

    // Moves onto the point and presses the left button, one iteration.
    void pressAt(SDL_Point point) {
        // The motion is queued before the press because picking reads the pointer from the input
        // state. The button stays down afterwards, until a test queues its release.
        pushMotion(point.x, point.y);
        pushButton(SDL_BUTTON_LEFT, true, point.x, point.y);
        iterate();
    }
    // A whole click: press in one iteration, release in the next.
    void clickAt(SDL_Point point) {
        // A click takes two turns. What the game does on the turn after a pick, such as judging
        // the second card, has therefore already happened when this returns.
        pressAt(point);
        pushButton(SDL_BUTTON_LEFT, false, point.x, point.y);
        iterate();
    }
    void clickCard(std::uint32_t position) { clickAt(centreOf(position)); }

    // Scans upwards, so the first position returned is always the lower one. The 42 is the card
    // count of the 21-pair game that SetUp deals.
    std::pair<std::uint32_t, std::uint32_t> positionsOf(std::int32_t picture) const {
        std::vector<std::uint32_t> found;
        for (std::uint32_t i = 0; i < 42; ++i) {
            if (game_.cards.cardValues[i] == picture) {
                found.push_back(i);
            }
        }
        // An EXPECT, since gtest's ASSERT cannot be used in a function that returns a value. If
        // fewer than two cards were found, at() below throws and ends the test instead of reading
        // past the vector.
        EXPECT_EQ(found.size(), 2u) << "picture " << picture;
        return {found.at(0), found.at(1)};
    }
    // Clicks a card of picture 0, then one of picture 1: a miss, left face up.
    std::pair<std::uint32_t, std::uint32_t> showAMiss() {
        // Only the lower card of each picture is used, so the twins stay face down. One draw has
        // been counted when this returns, and both cards wait to be turned back.
        const std::uint32_t first = positionsOf(0).first;
        const std::uint32_t second = positionsOf(1).first;
        clickCard(first);
        clickCard(second);
        return {first, second};
    }

    // These read the level the game works from, not what was last queued: the game clears a level
    // when it consumes a press, even if no release has arrived.
    bool leftHeld() const { return input_.mouseButtons[SDL_BUTTON_LEFT]; }
    bool rightHeld() const { return input_.mouseButtons[SDL_BUTTON_RIGHT]; }

    // The counter holds exactly this text in the game font at 20 points.
    void expectCounterReads(const char* text) {
        EXPECT_TRUE(showsText(game_.drawsCountText, 20, text, SDL_Color{0, 0, 255, 255}))
            << "the counter does not read \"" << text << "\"";
    }

    // Kept for the whole test, so a button or key left down in one turn is still down in the next.
    InputState input_{};
};

// Plays each picture's two cards in turn, so no draw misses and the count after picture n is n +
// 1. It ends at 21, the fewest draws that can clear the board.
TEST_F(GameTurnTest, ScriptedGameIsWonInTwentyOneDrawsAndLeftByTheReplayButton) {
    for (std::int32_t picture = 0; picture < 21; ++picture) {
        SCOPED_TRACE(testing::Message() << "picture " << picture);
        const auto [first, second] = positionsOf(picture);
        clickCard(first);
        ASSERT_EQ(game_.cards.pickState, PickState::WAITING_SECOND_CARD);
        ASSERT_EQ(game_.cards.firstCardIndex, first);
        clickCard(second);
        ASSERT_EQ(game_.cards.pickState, PickState::TWO_CARDS_REVEALED);
        EXPECT_EQ(game_.cards.secondCardIndex, second);
        EXPECT_EQ(game_.cards.drawsCount, static_cast<std::uint32_t>(picture + 1));
        EXPECT_EQ(game_.cards.messageKind, MessageKind::MESSAGE_WELL_DONE);
        EXPECT_TRUE(game_.cards.pairFound);

        // Turning the last pair back enters the replay screen inside the same iterate call, which
        // returns only once that screen is left. This round therefore needs its input queued in
        // advance.
        const bool last = picture == 20;
        if (last) {
            // handleReplay loops until the press on the button, so it is queued beforehand.
            pushMotion(540, 370);
            // Queued while two cards are still up. The game leaves a left press alone in that
            // state, so the level is still set when the replay screen looks for it.
            pushButton(SDL_BUTTON_LEFT, true, 540, 370);
        }
        // Turned back by the space bar and the right button in turn.
        if (last) {
            // Ends the replay loop if the button press goes unseen. The quit flag checked after
            // the loop then fails the test, where it would otherwise hang.
            const DelayedQuit guard(5000);
            pushKey(SDLK_SPACE, true);
            iterate();
        } else if (picture % 2 == 0) {
            pushKey(SDLK_SPACE, true);
            iterate();
            // Only queued here: the iterate call further down drains it, and that turn must change
            // nothing more on the board.
            pushKey(SDLK_SPACE, false);
        } else {
            pushButton(SDL_BUTTON_RIGHT, true);
            iterate();
            pushButton(SDL_BUTTON_RIGHT, false);
        }
        EXPECT_TRUE(game_.cards.removedCards[first]);
        EXPECT_TRUE(game_.cards.removedCards[second]);
        EXPECT_FALSE(game_.cards.pairFound);
        if (!last) {
            iterate();
            EXPECT_EQ(game_.cards.pickState, PickState::WAITING_FIRST_CARD);
            // 42, one past the last card of 21 pairs, means that no card is picked.
            EXPECT_EQ(game_.cards.firstCardIndex, 42u);
            EXPECT_EQ(game_.cards.secondCardIndex, 42u);
            EXPECT_FALSE(game_.exitRequested);
        }
    }
    EXPECT_TRUE(game_.exitRequested);
    EXPECT_FALSE(input_.quit) << "the press on the replay button did not leave";
    EXPECT_FALSE(input_.escapeKey);
    EXPECT_FALSE(leftHeld()) << "the replay press must reach the menu released";
    EXPECT_EQ(game_.cards.pickState, PickState::GAME_FINISHED);
    EXPECT_EQ(game_.cards.messageKind, MessageKind::MESSAGE_GAME_FINISHED);
    EXPECT_EQ(game_.cards.drawsCount, 21u);
    expectCounterReads("Pioches effectuees: 21");
}

TEST_F(GameTurnTest, MissShowsItsMessageThenTurnsBothCardsBackAndCountsADraw) {
    const auto [first, second] = showAMiss();
    EXPECT_EQ(game_.cards.pickState, PickState::TWO_CARDS_REVEALED);
    EXPECT_EQ(game_.cards.messageKind, MessageKind::MESSAGE_WHAT_A_PITY);
    EXPECT_FALSE(game_.cards.pairFound);
    EXPECT_EQ(game_.cards.drawsCount, 1u);
    expectCounterReads("Pioches effectuees: 1");

    pushButton(SDL_BUTTON_RIGHT, true);
    iterate();
    EXPECT_EQ(game_.cards.pickState, PickState::WAITING_FIRST_CARD);
    EXPECT_EQ(game_.cards.firstCardIndex, 42u);
    EXPECT_EQ(game_.cards.secondCardIndex, 42u);
    EXPECT_FALSE(game_.cards.removedCards[first]);
    EXPECT_FALSE(game_.cards.removedCards[second]);
    // No release has been queued, so a cleared level can only mean that the turn-back consumed the
    // press. Left set, it would turn the next two cards back as soon as they were up.
    EXPECT_FALSE(rightHeld());
    // The message stays up until the next verdict.
    EXPECT_EQ(game_.cards.messageKind, MessageKind::MESSAGE_WHAT_A_PITY);
    EXPECT_EQ(game_.cards.drawsCount, 1u);
}

TEST_F(GameTurnTest, ClicksThatPickNothingAreConsumedWithoutADraw) {
    const auto [removedA, removedB] = positionsOf(5);
    // Marked by hand, as if the pair had been found earlier. This gives the test empty cells
    // without playing a draw, so the counter must still read 0 at the end.
    game_.cards.removedCards[removedA] = true;
    game_.cards.removedCards[removedB] = true;
    const std::uint32_t first = positionsOf(0).first;
    struct Miss {
        const char* what;
        SDL_Point point;
    };
    // On this board (128, 64) is the first pixel after card 0, and y 300 falls in row (300 - 64) /
    // 68 = 3, while the rows are 0 to 2.
    const Miss misses[] = {
        {"background", {10, 10}},
        {"gap between two cards", {128, 64}},
        {"below the board", {100, 300}},
        {"empty cell", centreOf(removedA)},
    };
    for (const Miss& miss : misses) {
        SCOPED_TRACE(miss.what);
        clickAt(miss.point);
        EXPECT_EQ(game_.cards.pickState, PickState::WAITING_FIRST_CARD);
        EXPECT_EQ(game_.cards.firstCardIndex, 42u);
        EXPECT_FALSE(leftHeld());
    }
    clickCard(first);
    ASSERT_EQ(game_.cards.pickState, PickState::WAITING_SECOND_CARD);
    // The second pick has one more way to miss: the card already up. Accepting it would pair a
    // card with itself and count as a found pair.
    const Miss secondMisses[] = {
        misses[0], misses[1], misses[2], misses[3], {"the card already up", centreOf(first)}};
    for (const Miss& miss : secondMisses) {
        SCOPED_TRACE(miss.what);
        // Only the press is sent before the checks, so a cleared left level comes from the turn
        // consuming it and not from the release queued further down.
        pressAt(miss.point);
        EXPECT_FALSE(leftHeld()) << "the press was not consumed";
        EXPECT_EQ(game_.cards.pickState, PickState::WAITING_SECOND_CARD);
        EXPECT_EQ(game_.cards.firstCardIndex, first);
        EXPECT_EQ(game_.cards.drawsCount, 0u);
        pushButton(SDL_BUTTON_LEFT, false);
        iterate();
    }
    expectCounterReads("Pioches effectuees: 0");
}

// A space bar that is down turns two shown cards back. If the second pick were taken while it is
// held, the pair would be hidden again on the next turn, so the press has to wait.
TEST_F(GameTurnTest, HeldSpaceBarLetsTheFirstCardBePickedButKeepsTheSecondPressUntilReleased) {
    const std::uint32_t first = positionsOf(3).first;
    const std::uint32_t second = positionsOf(4).first;
    pushKey(SDLK_SPACE, true);
    clickCard(first);
    EXPECT_EQ(game_.cards.pickState, PickState::WAITING_SECOND_CARD);
    EXPECT_EQ(game_.cards.firstCardIndex, first);
    EXPECT_TRUE(input_.spaceKey) << "the first pick consumed the space bar";
    pressAt(centreOf(second));
    // A second turn without new events: the press is neither taken nor dropped while the space bar
    // stays down.
    iterate();
    EXPECT_EQ(game_.cards.pickState, PickState::WAITING_SECOND_CARD);
    EXPECT_TRUE(leftHeld());
    EXPECT_EQ(game_.cards.drawsCount, 0u);

    // Only the space bar's release is queued. The left press still held from before makes the
    // pick, so the player need not click again.
    pushKey(SDLK_SPACE, false);
    iterate();
    EXPECT_EQ(game_.cards.pickState, PickState::TWO_CARDS_REVEALED);
    EXPECT_EQ(game_.cards.secondCardIndex, second);
    EXPECT_EQ(game_.cards.drawsCount, 1u);
    EXPECT_FALSE(leftHeld());
}

// Unlike the space bar, a held right button does not delay the second pick. The pick happens in
// one turn and the turn-back in the next, so the cards are up for a single turn here.
TEST_F(GameTurnTest, RightButtonHeldAtTheSecondPickRemovesTheMatchingPairNextIteration) {
    const auto [first, second] = positionsOf(9);
    clickCard(first);
    pushButton(SDL_BUTTON_RIGHT, true);
    pressAt(centreOf(second));
    EXPECT_EQ(game_.cards.pickState, PickState::TWO_CARDS_REVEALED);
    EXPECT_TRUE(rightHeld());
    // The pick and the removal must not share a turn: the pair is still on the board after the
    // first one, with the right button's level untouched.
    EXPECT_FALSE(game_.cards.removedCards[first]);

    iterate();
    EXPECT_TRUE(game_.cards.removedCards[first]);
    EXPECT_TRUE(game_.cards.removedCards[second]);
    // The verdict was set before the pair was taken away, although no turn passed with the button
    // up.
    EXPECT_EQ(game_.cards.messageKind, MessageKind::MESSAGE_WELL_DONE);
    EXPECT_FALSE(game_.cards.pairFound);
    EXPECT_EQ(game_.cards.pickState, PickState::WAITING_FIRST_CARD);
    EXPECT_FALSE(rightHeld());
    EXPECT_EQ(game_.cards.drawsCount, 1u);
}

TEST_F(GameTurnTest, LeftButtonIsLeftAloneWhileTwoCardsAreUpAndPicksOnceTheyAreTurned) {
    const auto [first, second] = showAMiss();
    const std::uint32_t third = positionsOf(2).first;
    // Pressed and never released in this test. With two cards up the press is not consumed, so its
    // level carries over to the later turns.
    pressAt(centreOf(third));
    EXPECT_EQ(game_.cards.pickState, PickState::TWO_CARDS_REVEALED);
    EXPECT_EQ(game_.cards.firstCardIndex, first);
    EXPECT_EQ(game_.cards.secondCardIndex, second);
    EXPECT_TRUE(leftHeld());

    pushKey(SDLK_SPACE, true);
    iterate();
    EXPECT_EQ(game_.cards.pickState, PickState::WAITING_FIRST_CARD);
    EXPECT_FALSE(input_.spaceKey);
    // Nothing new is queued for this turn. The left press made while the miss was showing now
    // picks the third card, one turn after the cards went back.
    iterate();
    EXPECT_EQ(game_.cards.firstCardIndex, third);
    EXPECT_EQ(game_.cards.pickState, PickState::WAITING_SECOND_CARD);
    EXPECT_FALSE(leftHeld());
}

TEST_F(GameTurnTest, LeavingInTheSameBatchAsAClickStillHandlesTheClick) {
    const std::uint32_t card = positionsOf(6).first;
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "escape" : "close request");
        // The second round would otherwise start with the exit already requested and a card up.
        // These lines put back just what the first round changed.
        inputInitialisation(&input_);
        game_.exitRequested = false;
        game_.cards.pickState = PickState::WAITING_FIRST_CARD;
        game_.cards.firstCardIndex = 42;
        pushMotion(centreOf(card).x, centreOf(card).y);
        pushButton(SDL_BUTTON_LEFT, true);
        if (byEscape) {
            pushKey(SDLK_ESCAPE, true);
        } else {
            pushQuit();
        }
        // Click and exit request are drained by the same call. The exit must not cut the turn
        // short, since a game kept at that moment should include the card the player turned.
        iterate();
        EXPECT_TRUE(game_.exitRequested);
        EXPECT_EQ(game_.cards.firstCardIndex, card);
        EXPECT_EQ(game_.cards.pickState, PickState::WAITING_SECOND_CARD);
    }
}

// A deck that could not be dealt: no array is ever read or written, and the game can be left.
TEST_F(GameTurnTest, GameWithoutADealtDeckIgnoresClicksAndCanStillBeLeft) {
    // The arrays are released before their pointers are dropped. The pair count stays 21, so
    // picking nothing still reads as 42.
    freeMemoryAllocations(&game_.cards);
    game_.cards.cardValues = nullptr;
    game_.cards.removedCards = nullptr;
    for (int click = 0; click < 3; ++click) {
        clickCard(static_cast<std::uint32_t>(click));
    }
    EXPECT_EQ(game_.cards.pickState, PickState::WAITING_FIRST_CARD);
    EXPECT_EQ(game_.cards.firstCardIndex, 42u);
    // With no flags to look at, the board must not pass for a cleared one, which would send the
    // player to the replay screen.
    EXPECT_FALSE(isGameFinished(&game_));
    EXPECT_FALSE(game_.exitRequested);

    // Puts the previous frame 16 ms in the past so that this turn can draw. The pixel read next is
    // where card 0 would begin, and it must show the table.
    game_.renderDelay.previousTicks = SDL_GetTicks64() - 16;
    iterate();
    EXPECT_TRUE(sameColour(pixel(64, 64), kGreen)) << pixel(64, 64);

    pushKey(SDLK_ESCAPE, true);
    iterate();
    EXPECT_TRUE(game_.exitRequested);
}

// ---- Keeping the game ----------------------------------------------------------------------

// The game as the platform would keep it now.
std::string snapshotOf(const GameData* game) {
    // Starts zeroed, so if nothing is written the result is an empty string, besides the failed
    // expectation. The text is copied into the string before this buffer goes away.
    SnapshotText text{};
    EXPECT_TRUE(writeGameSnapshot(game, &text));
    return text.data();
}

TEST_F(GameTurnTest, EveryChangeThePlayerSeesIsKeptWholeAndNothingElse) {
    // Taking the writes also empties the record, so those made while the game was set up do not
    // count below.
    tavrin_test::takeKeptWrites();
    const auto expectKept = [&](std::size_t writes, const char* what) {
        SCOPED_TRACE(what);
        // Counts the writes since the previous check, then compares the latest one with a snapshot
        // taken now. A missed change fails on the text and a needless write fails on the count.
        EXPECT_EQ(tavrin_test::takeKeptWrites().size(), writes);
        EXPECT_EQ(tavrin_test::keptGame().value_or(""), snapshotOf(&game_));
    };
    const auto [first, second] = positionsOf(0);
    // Two turns but one write: the turn that only drains the release changes nothing worth
    // keeping.
    clickCard(first);
    expectKept(1, "the first card turned");
    clickCard(second);
    // The draw, then its verdict on the next turn.
    expectKept(2, "the second card turned and judged");
    iterate();
    iterate();
    expectKept(0, "turns where nothing changes");
    pushKey(SDLK_SPACE, true);
    iterate();
    pushKey(SDLK_SPACE, false);
    iterate();
    expectKept(1, "the pair taken off the board");
    // State 0 is waiting for a first card. The one write already holds the pair's removal and the
    // new turn together, so a game resumed from it cannot come back halfway between them.
    EXPECT_NE(tavrin_test::keptGame().value_or("").find(R"("draws":1,"state":0)"),
              std::string::npos);
}

TEST_F(GameTurnTest, ReachingTheReplayScreenForgetsTheKeptGame) {
    // Clears pictures 1 to 20 by hand, so picture 0 is the last pair and one draw reaches the end.
    for (std::int32_t picture = 1; picture < 21; ++picture) {
        const auto [a, b] = positionsOf(picture);
        game_.cards.removedCards[a] = true;
        game_.cards.removedCards[b] = true;
    }
    const auto [first, second] = positionsOf(0);
    clickCard(first);
    clickCard(second);
    // Without this check, the final one could pass simply because nothing had ever been kept.
    ASSERT_TRUE(tavrin_test::keptGame().has_value());
    pushMotion(540, 370);
    pushButton(SDL_BUTTON_LEFT, true, 540, 370);
    const DelayedQuit guard(5000);
    pushKey(SDLK_SPACE, true);
    iterate();
    EXPECT_TRUE(game_.exitRequested);
    EXPECT_FALSE(input_.quit) << "the replay screen was not left by its button";
    EXPECT_FALSE(tavrin_test::keptGame().has_value());
}

// ---- Touch ---------------------------------------------------------------------------------

// The keyboard: arrows move a cursor over the board's places, Enter picks as a click would.
class KeyboardTurnTest : public GameTurnTest {
protected:
    // Down in one turn, up in the next. The release matters for Enter and the space bar, which the
    // game reads as levels.
    void press(SDL_Keycode key) {
        pushKey(key, true);
        iterate();
        pushKey(key, false);
        iterate();
    }
    // The arrows from wherever the cursor is to the position; the first arrow of a game only
    // shows the cursor.
    void goTo(std::uint32_t position) {
        // The arrow that shows the cursor does not move it, so any direction would do. Without
        // this step the first press in the loops below would be spent on showing it.
        if (!input_.focusShown) {
            press(SDLK_RIGHT);
        }
        const auto column = static_cast<std::int32_t>(position % 14);
        const auto row = static_cast<std::int32_t>(position / 14);
        // Walks along the row first, then along the column. From (0, 0) to position 20 that is six
        // presses right and one down. The loops end only if each press moves the cursor, so the
        // position must be on the board.
        while (game_.cursorColumn != column) {
            press(game_.cursorColumn < column ? SDLK_RIGHT : SDLK_LEFT);
        }
        while (game_.cursorRow != row) {
            press(game_.cursorRow < row ? SDLK_DOWN : SDLK_UP);
        }
    }
    void enterOn(std::uint32_t position) {
        goTo(position);
        press(SDLK_RETURN);
    }
};

TEST_F(KeyboardTurnTest, AWholeGameIsPlayedAndLeftByKeysAlone) {
    for (std::int32_t picture = 0; picture < 21; ++picture) {
        SCOPED_TRACE(testing::Message() << "picture " << picture);
        const auto [first, second] = positionsOf(picture);
        enterOn(first);
        ASSERT_EQ(game_.cards.firstCardIndex, first);
        enterOn(second);
        ASSERT_EQ(game_.cards.pickState, PickState::TWO_CARDS_REVEALED);
        EXPECT_EQ(game_.cards.drawsCount, static_cast<std::uint32_t>(picture + 1));
        // Space and Enter go in together, because the turn that hides the last pair does not
        // return before the replay screen is left. Enter's level outlasts the turn-back and is
        // then taken by that screen.
        if (picture == 20) {
            // Enter on the replay screen, queued before its loop starts.
            const DelayedQuit guard(5000);
            pushKey(SDLK_SPACE, true);
            pushKey(SDLK_RETURN, true);
            iterate();
        } else {
            press(SDLK_SPACE);
        }
    }
    EXPECT_TRUE(game_.exitRequested);
    EXPECT_FALSE(input_.quit) << "Enter on the replay screen did not leave";
    EXPECT_FALSE(input_.enterKey);
    EXPECT_EQ(game_.cards.drawsCount, 21u);
    // Only the last thing said is compared: moving the cursor and turning cards fill the record
    // with other speech on the way.
    EXPECT_EQ(tavrin_test::takeSpoken().back(),
              "Vous avez tout trouvé, bien joué. Pioches effectuées : 21. Entrée pour rejouer.");
}

// Heard along a game: the place under the cursor when it shows or moves, each card turned by its
// picture's name, each draw's verdict and count, and the end. A card face down is never named.
TEST_F(KeyboardTurnTest, TheGameSaysThePlacesTheCardsTurnedEachVerdictAndTheEnd) {
    using Said = std::vector<std::string>;
    auto placeOf = [](std::uint32_t position, const char* what) {
        // Spoken rows and columns count from 1, while positions count from 0: position 15 is said
        // as "ligne 2, colonne 2".
        return "ligne " + std::to_string(position / 14 + 1) + ", colonne " +
               std::to_string(position % 14 + 1) + ", " + what;
    };
    // Onto the position from a place beside it, whatever the deal put where: what was said there.
    auto arriveAt = [&](std::uint32_t position) {
        // Picks a neighbour in the same row: the one on the right for column 0, otherwise the one
        // on the left. The cursor is then sure to move onto the position, as a cursor that stays
        // put says nothing.
        goTo(position % 14 == 0 ? position + 1 : position - 1);
        tavrin_test::takeSpoken();
        goTo(position);
        const Said said = tavrin_test::takeSpoken();
        // An empty string when nothing was said, so the comparison fails with a readable text
        // rather than calling back() on an empty vector.
        return said.empty() ? std::string{} : said.back();
    };
    tavrin_test::takeSpoken();
    const auto [pairA, pairB] = positionsOf(4);
    game_.cards.removedCards[pairA] = true;
    game_.cards.removedCards[pairB] = true;
    press(SDLK_RIGHT);
    // The first arrow shows the cursor at position 0. The deal may have put one of the two removed
    // cards there, so the expected words depend on its flag.
    EXPECT_EQ(tavrin_test::takeSpoken(),
              Said{placeOf(0, game_.cards.removedCards[0] ? "place vide" : "carte cachée")});
    const auto [first, firstTwin] = positionsOf(0);
    const std::uint32_t other = positionsOf(1).first;
    EXPECT_EQ(arriveAt(pairA), placeOf(pairA, "place vide"));

    EXPECT_EQ(arriveAt(first), placeOf(first, "carte cachée"));
    press(SDLK_RETURN);
    // The whole record, not just its end: the pick says the picture's name once, and the turn that
    // releases Enter adds nothing.
    EXPECT_EQ(tavrin_test::takeSpoken(), Said{"face 0"});
    EXPECT_EQ(arriveAt(first), placeOf(first, "face 0")) << "a face-up card is named";

    enterOn(other);
    // The second card's name, the verdict, the count and the hint come as one utterance. Speaking
    // them apart could let one cut another off.
    EXPECT_EQ(tavrin_test::takeSpoken().back(),
              "face 1. He non, Dommage... Pioches effectuées : 1. Appuyez sur 'espace' ou le bouton "
              "droit de la souris pour cacher les cartes");
    press(SDLK_SPACE);
    EXPECT_EQ(arriveAt(first), placeOf(first, "carte cachée"))
        << "turned back, it is face down again";

    // A click turns a card and is heard the same way.
    clickCard(first);
    // Clicking moves the pointer, which hides the cursor, so no place is spoken and the record
    // holds exactly one entry per card.
    clickCard(firstTwin);
    EXPECT_EQ(tavrin_test::takeSpoken(),
              (Said{"face 0", "face 0. Bien joué ! Pioches effectuées : 2. Appuyez sur 'espace' ou le "
                    "bouton droit de la souris pour cacher les cartes"}));
    EXPECT_TRUE(tavrin_test::takeSpoken().empty());
}

TEST_F(KeyboardTurnTest, TheCursorStopsAtTheBoardsEdgesAndFirstOnlyShows) {
    EXPECT_FALSE(game_.focusShown);
    press(SDLK_DOWN);
    EXPECT_TRUE(game_.focusShown);
    EXPECT_EQ(game_.cursorColumn, 0);
    EXPECT_EQ(game_.cursorRow, 0) << "the first arrow moved the cursor";
    struct Move {
        SDL_Keycode key;
        int times;
        std::int32_t column, row;
    };
    // The cursor goes from (0, 0) through (13, 0), (13, 2), (10, 2) and (10, 0) back to (0, 0).
    // The board has 14 columns and 3 rows, so 20 presses right stop at 13 and 5 down stop at 2,
    // without wrapping round.
    for (const Move& move :
         {Move{SDLK_RIGHT, 20, 13, 0}, Move{SDLK_DOWN, 5, 13, 2}, Move{SDLK_LEFT, 3, 10, 2},
          Move{SDLK_UP, 9, 10, 0}, Move{SDLK_LEFT, 15, 0, 0}}) {
        // All the presses of a move drained in one turn, as a fast key repeat gives them.
        for (int i = 0; i < move.times; ++i) {
            // No release between the presses: unlike Enter, whose repeats are ignored, an arrow
            // counts once for each key-down event.
            pushKey(move.key, true);
        }
        iterate();
        EXPECT_EQ(game_.cursorColumn, move.column);
        EXPECT_EQ(game_.cursorRow, move.row);
    }
    pushMotion(500, 500);
    iterate();
    EXPECT_FALSE(game_.focusShown);
    // The cursor kept its place while hidden. Had this arrow also moved it, the row would now be
    // 1.
    press(SDLK_DOWN);
    EXPECT_TRUE(game_.focusShown);
    EXPECT_EQ(game_.cursorRow, 0) << "back where it was, not moved";
}

TEST_F(KeyboardTurnTest, EnterOnAnEmptyPlaceOrTheCardUpPicksNothingAndIsSpent) {
    const auto [removedA, removedB] = positionsOf(5);
    game_.cards.removedCards[removedA] = true;
    game_.cards.removedCards[removedB] = true;
    const std::uint32_t first = positionsOf(0).first;
    enterOn(removedA);
    EXPECT_EQ(game_.cards.pickState, PickState::WAITING_FIRST_CARD);
    EXPECT_FALSE(input_.enterKey);
    enterOn(first);
    ASSERT_EQ(game_.cards.pickState, PickState::WAITING_SECOND_CARD);
    // The two ways a second pick can fail on the keyboard: the card already face up, and an empty
    // place.
    for (const std::uint32_t place : {first, removedB}) {
        enterOn(place);
        EXPECT_EQ(game_.cards.pickState, PickState::WAITING_SECOND_CARD);
        EXPECT_EQ(game_.cards.drawsCount, 0u);
        EXPECT_FALSE(input_.enterKey);
    }
    // Enter while the space bar is held waits for its release, as a click does.
    const std::uint32_t second = positionsOf(1).first;
    // Done before the keys go down, since each step of the cursor takes turns of its own.
    goTo(second);
    pushKey(SDLK_SPACE, true);
    // Enter is never released here, so its level is what makes the pick once the space bar comes
    // up.
    pushKey(SDLK_RETURN, true);
    iterate();
    EXPECT_EQ(game_.cards.pickState, PickState::WAITING_SECOND_CARD);
    pushKey(SDLK_SPACE, false);
    iterate();
    EXPECT_EQ(game_.cards.pickState, PickState::TWO_CARDS_REVEALED);
    EXPECT_EQ(game_.cards.secondCardIndex, second);
}

class TouchTurnTest : public GameTurnTest {
protected:
    // A tap whose start and end arrive together, as a quick finger's do.
    void quickTapAt(SDL_Point point) {
        // Press and release are drained in one call. The input holds the release back until the
        // next call, so this turn still sees the finger down, and the release takes effect in the
        // test's next turn.
        pushMotion(point.x, point.y);
        pushFinger(true);
        pushFinger(false);
        iterate();
    }
    void quickTapCard(std::uint32_t position) { quickTapAt(centreOf(position)); }
};

TEST_F(TouchTurnTest, TapsPickCardsAndAnyTapTurnsTwoShownCardsBackWithoutPickingAnother) {
    const std::uint32_t first = positionsOf(0).first;
    const std::uint32_t second = positionsOf(1).first;
    const std::uint32_t other = positionsOf(2).first;
    struct Case {
        const char* what;
        SDL_Point point;
        bool held;  // down over several turns of the loop, like a 100 ms tap
    };
    const Case cases[] = {
        {"quick tap on the background", {10, 700}, false},
        {"quick tap on a face-down card", centreOf(other), false},
        {"held tap on a shown card", centreOf(second), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quickTapCard(first);
        ASSERT_EQ(game_.cards.pickState, PickState::WAITING_SECOND_CARD);
        quickTapCard(second);
        ASSERT_EQ(game_.cards.pickState, PickState::TWO_CARDS_REVEALED);
        // The finger's release is applied in the first of these turns. Neither it nor the idle
        // turn after it may count as a new tap.
        iterate();
        iterate();
        EXPECT_EQ(game_.cards.pickState, PickState::TWO_CARDS_REVEALED)
            << "the tap that picked the second card turned the pair back";

        if (c.held) {
            pushMotion(c.point.x, c.point.y);
            pushFinger(true);
            iterate();
            // The finger stays down for another turn after the cards went back. That turn must not
            // take the same touch as a pick of the card beneath it.
            iterate();
            pushFinger(false);
        } else {
            quickTapAt(c.point);
        }
        EXPECT_EQ(game_.cards.pickState, PickState::WAITING_FIRST_CARD);
        EXPECT_FALSE(game_.cards.removedCards[first]);
        // These turns apply the release of either kind of tap. They would also show a left press
        // that was kept back and picked a card late.
        iterate();
        iterate();
        EXPECT_EQ(game_.cards.pickState, PickState::WAITING_FIRST_CARD)
            << "the tap that turned the cards back also picked a card";
        EXPECT_EQ(game_.cards.firstCardIndex, 42u);
        EXPECT_FALSE(leftHeld());
    }
    // One draw for each of the three cases: the taps that turn cards back add none.
    EXPECT_EQ(game_.cards.drawsCount, 3u);
}

TEST_F(TouchTurnTest, AFingerHeldOnTheSecondCardDoesNotTurnThePairBack) {
    const auto [first, second] = positionsOf(4);
    quickTapCard(first);
    pushMotion(centreOf(second).x, centreOf(second).y);
    pushFinger(true);
    // The touch that picked the card is spent, however many turns it lasts. Only a finger that
    // comes down anew may turn the pair back.
    for (int turn = 0; turn < 4; ++turn) {
        iterate();
        EXPECT_EQ(game_.cards.pickState, PickState::TWO_CARDS_REVEALED) << "turn " << turn;
    }
    pushFinger(false);
    iterate();
    EXPECT_EQ(game_.cards.pickState, PickState::TWO_CARDS_REVEALED);
    EXPECT_FALSE(game_.cards.removedCards[first]);

    // Y 600 is below the three rows, so the tap touches no card. It still acts as the turn-back,
    // and the pair leaves the board because its pictures match.
    quickTapAt({540, 600});
    EXPECT_TRUE(game_.cards.removedCards[first]);
    EXPECT_TRUE(game_.cards.removedCards[second]);
}

TEST_F(TouchTurnTest, AMouseClickNeverTurnsShownCardsBack) {
    const auto [first, second] = showAMiss();
    ASSERT_EQ(game_.cards.pickState, PickState::TWO_CARDS_REVEALED);
    // A quick click (press and release in one drain), a held one, and one on empty table.
    pushMotion(10, 700);
    pushButton(SDL_BUTTON_LEFT, true);
    pushButton(SDL_BUTTON_LEFT, false);
    iterate();
    // The quick click's release is held over from the drain before, so it takes a second turn to
    // clear the button.
    iterate();
    clickAt(centreOf(second));
    // The click is complete before the space bar goes down. A left press still held would pick a
    // card as soon as the miss was turned back.
    clickAt({540, 600});
    EXPECT_EQ(game_.cards.pickState, PickState::TWO_CARDS_REVEALED);
    // A finger on a first card, after a mouse turn, is not taken as a turn-back either.
    pushKey(SDLK_SPACE, true);
    iterate();
    pushKey(SDLK_SPACE, false);
    ASSERT_EQ(game_.cards.pickState, PickState::WAITING_FIRST_CARD);
    quickTapCard(first);
    EXPECT_EQ(game_.cards.pickState, PickState::WAITING_SECOND_CARD);
    // One more turn applies the finger's release, which must neither pick a second card nor hide
    // the first.
    iterate();
    EXPECT_EQ(game_.cards.pickState, PickState::WAITING_SECOND_CARD);
}

// ---- A whole game through its entry point ---------------------------------------------------

class GameEntryTest : public tavrin_test::HeadlessTest {};

TEST_F(GameEntryTest, LeftGameKeepsItsExitFlagsButNotTheSpaceBar) {
    stageAll();
    for (const bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "escape" : "close request");
        InputState input{};
        inputInitialisation(&input);
        // Flags left over from the menu are dropped when the game starts.
        input.escapeKey = !byEscape;
        // Sets the flag opposite to the one this round will ask for. A leftover that was not
        // dropped would then show in the checks after the game.
        input.quit = byEscape;
        // An unlikely colour, so that the green read back at the end must have been set by the
        // game.
        SDL_SetRenderDrawColor(renderer_, 1, 2, 3, 4);
        pushKey(SDLK_SPACE, true);
        if (byEscape) {
            pushKey(SDLK_ESCAPE, true);
        } else {
            pushQuit();
        }
        // Emptied for each round. Otherwise the check after the game could see what the other
        // round had left.
        tavrin_test::keptGame().reset();
        // Runs the whole game and returns only when it is left, which is why the space bar and the
        // exit are queued beforehand.
        gameCustomized(log_, renderer_, &input, 21);
        // Escape is the player's end; a close request may be the platform's, and keeps the game.
        EXPECT_EQ(tavrin_test::keptGame().has_value(), !byEscape);
        EXPECT_FALSE(input.spaceKey);
        EXPECT_EQ(input.escapeKey, byEscape);
        EXPECT_EQ(input.quit, !byEscape);
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
        EXPECT_TRUE(sameColour(SDL_Color{r, g, b, a}, kGreen)) << SDL_Color{r, g, b, a};
    }
    EXPECT_EQ(logText(), "");
}

// A kept game: a 21-pair board dealt in falling order, picture 20's pair found, after five draws
// a miss (19 and 18) face up, or the sixth draw's first card (19).
std::string keptAfterFiveDraws(bool secondCardUp) {
    std::array<std::int32_t, 42> faces{};
    std::array<bool, 42> removed{};
    for (std::size_t i = 0; i < 42; ++i) {
        // Integer division gives neighbours the same picture: positions 0 and 1 get 20, 2 and 3
        // get 19, 4 and 5 get 18, down to 0 at positions 40 and 41.
        faces[i] = static_cast<std::int32_t>(20 - i / 2);
    }
    removed[0] = removed[1] = true;
    GameData game{};
    game.pairsCount = 21;
    // Filled by position, so the order must follow the struct's own. Position 2 is picture 19 and
    // position 4 is picture 18; 42 marks the second slot as empty. The two arrays are locals,
    // which is enough because the snapshot is written before this function returns.
    game.cards = {2,
                  secondCardUp ? 4u : 42u,
                  secondCardUp ? PickState::TWO_CARDS_REVEALED : PickState::WAITING_SECOND_CARD,
                  faces.data(),
                  removed.data(),
                  21,
                  false,
                  secondCardUp ? MessageKind::MESSAGE_WHAT_A_PITY : MessageKind::MESSAGE_NONE,
                  5};
    return snapshotOf(&game);
}

std::string keptMissAfterFiveDraws() {
    return keptAfterFiveDraws(true);
}

class KeptGameTest : public tavrin_test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        stageAll();
        // The records of kept games, writes and refusals live outside the fixture, so what an
        // earlier test left there is cleared first.
        tavrin_test::keptGame().reset();
        tavrin_test::takeKeptWrites();
        tavrin_test::takeRefusals();
        inputInitialisation(&input_);
    }
    // The 64-pixel square of the card at that place, as shown.
    std::vector<Uint32> cardShown(std::uint32_t position) {
        const SDL_Point centre = centreOf(position);
        std::vector<Uint32> pixels;
        // Samples every fourth pixel each way, 16 by 16 or 256 colours, packed without their
        // alpha. That is enough to tell a back from a face or one picture from another.
        for (int y = centre.y - 32; y < centre.y + 32; y += 4) {
            for (int x = centre.x - 32; x < centre.x + 32; x += 4) {
                const SDL_Color c = pixel(x, y);
                pixels.push_back(Uint32{c.r} << 16 | Uint32{c.g} << 8 | c.b);
            }
        }
        return pixels;
    }
    InputState input_{};
};

TEST_F(KeptGameTest, AKeptGameComesBackAsItWasWithItsTwoCardsStillWaiting) {
    const std::string kept = keptMissAfterFiveDraws();
    tavrin_test::keptGame() = kept;
    {
        // Closed by the platform once the board has been drawn.
        const DelayedQuit close(400);
        EXPECT_TRUE(resumeKeptGame(log_, renderer_, &input_));
    }
    // Kept again at once, unchanged: the same board, turn, verdict and count.
    EXPECT_EQ(tavrin_test::takeKeptWrites(), std::vector<std::string>{kept});
    EXPECT_EQ(tavrin_test::keptGame().value_or(""), kept);
    EXPECT_TRUE(tavrin_test::takeRefusals().empty());
    // Places 0 and 1 held picture 20, already found, so the table shows through at their centres.
    for (const std::uint32_t gone : {0u, 1u}) {
        EXPECT_TRUE(sameColour(pixel(centreOf(gone).x, centreOf(gone).y), kGreen)) << gone;
    }
    // Position 3 is the face-down twin of the card at 2, so it serves as the sample of a back.
    const std::vector<Uint32> back = cardShown(3);
    EXPECT_EQ(cardShown(41), back) << "the last card face down";
    EXPECT_NE(cardShown(2), back) << "the first card face up";
    EXPECT_NE(cardShown(4), back) << "the second card face up";
    EXPECT_NE(cardShown(2), cardShown(4)) << "two different pictures";
}

TEST_F(KeptGameTest, TheKeptGamePlaysOnFromItsTurnAndEscapeForgetsIt) {
    tavrin_test::keptGame() = keptMissAfterFiveDraws();
    // The space bar turns the miss back; Escape ends the game.
    pushKey(SDLK_SPACE, true);
    pushKey(SDLK_ESCAPE, true);
    EXPECT_TRUE(resumeKeptGame(log_, renderer_, &input_));
    const std::vector<std::string> writes = tavrin_test::takeKeptWrites();
    // The first write is the game as it came back, the second is the board after the miss was
    // hidden. Escape arrives in the same batch and does not stop that turn from being kept before
    // the game is forgotten.
    ASSERT_EQ(writes.size(), 2u);
    // The count stays at 5 and both slots are empty again. Message 0 is the one for a miss, which
    // stays up after the cards are turned back.
    EXPECT_NE(writes[1].find(R"("draws":5,"state":0,"first":42,"second":42,"message":0)"),
              std::string::npos)
        << writes[1];
    EXPECT_FALSE(tavrin_test::keptGame().has_value());
    EXPECT_TRUE(input_.escapeKey) << "Escape goes back to end the program";
}

TEST_F(KeptGameTest, EveryFaceIsThereBeforeACardCanTurnOnAKeptBoard) {
    // The board comes back with only picture 19 of its faces loaded (its first frame); the player
    // turns picture 18 at once, the press waiting as the board loads.
    tavrin_test::keptGame() = keptAfterFiveDraws(false);
    const SDL_Point second = centreOf(4);
    pushMotion(second.x, second.y);
    // Queued before the game is resumed and never released, so the press is already waiting when
    // the first turn runs.
    pushButton(SDL_BUTTON_LEFT, true, second.x, second.y);
    {
        const DelayedQuit close(400);
        EXPECT_TRUE(resumeKeptGame(log_, renderer_, &input_));
    }
    const std::vector<std::string> writes = tavrin_test::takeKeptWrites();
    ASSERT_EQ(writes.size(), 3u) << "kept as it came back, turned, judged";
    // Pictures 19 and 18 differ, so the sixth draw is a miss: state 2 is two cards up and message
    // 0 its verdict.
    EXPECT_NE(writes[2].find(R"("draws":6,"state":2,"first":2,"second":4,"message":0)"),
              std::string::npos)
        << writes[2];
    const std::vector<Uint32> shown = cardShown(4);
    EXPECT_NE(shown, cardShown(3)) << "the card turned shows the back";
    EXPECT_NE(shown, cardShown(2)) << "the card turned shows picture 19";
    // Counts the samples equal to the first one. If all 256 matched, the square would be one flat
    // colour and no picture would have been drawn.
    EXPECT_LT(static_cast<std::size_t>(std::count(shown.begin(), shown.end(), shown.front())),
              shown.size())
        << "the card turned shows nothing";
    EXPECT_EQ(logText(), "");
}

TEST_F(KeptGameTest, ADamagedKeptGameIsRefusedOnceAndForgottenWithoutAGame) {
    // Well-formed JSON with a format and a pair count but no board, turn or count of draws.
    tavrin_test::keptGame() = R"({"format":1,"pairs":21})";
    EXPECT_FALSE(resumeKeptGame(log_, renderer_, &input_));
    EXPECT_EQ(tavrin_test::takeRefusals(), std::vector<std::string>{"not a snapshot of a game"});
    EXPECT_FALSE(tavrin_test::keptGame().has_value());
    EXPECT_TRUE(tavrin_test::takeKeptWrites().empty());
    // The refusal also forgot the text, so this call finds nothing kept. It reports no game, as
    // before, but has nothing left to refuse.
    EXPECT_FALSE(resumeKeptGame(log_, renderer_, &input_));
    EXPECT_TRUE(tavrin_test::takeRefusals().empty()) << "told once";
    EXPECT_EQ(logText(), "");
}

}  // namespace
