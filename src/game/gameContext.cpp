#include "game/gameContext.h"

#include <algorithm>

#include "game/boardGeometry.h"
#include "game/displayCards.h"
#include "game/displayText.h"
#include "game/gameGraphics.h"
#include "game/gameSnapshot.h"
#include "game/gameSpeech.h"
#include "game/initGlobalGameData.h"
#include "shell/focusRing.h"
#include "shell/gameFiles.h"
#include "shell/giveWay.h"
#include "shell/keep.h"
#include "shell/screen.h"

namespace {

// One axis of the pointer test: on the card of that column (or row), edges included.
bool isOnCardSpan(std::int32_t coordinate, std::int32_t boardStart, std::int32_t cell) {
    const std::int32_t offset = coordinate - boardStart;
    return offset >= 0 && offset / kCardPitch == cell && offset % kCardPitch < kCardSize;
}

std::uint32_t noCard(const GameData* gameData) {
    return noCardFor(static_cast<std::uint32_t>(gameData->pairsCount));
}

// A press taken by a pick is used up, finger and all: a finger still down on the second card
// must not turn the pair back on the next turn.
void takeLeftPress(InputState* input) {
    input->mouseButtons[SDL_BUTTON_LEFT] = false;
    input->fingerDown = false;
}

std::uint32_t& pickField(GameData* gameData, std::uint32_t indexField) {
    return indexField == 0 ? gameData->cards.firstCardIndex : gameData->cards.secondCardIndex;
}

// One pick, by a click (under the pointer) or by Enter (under the cursor): a click first, and
// Enter on the next turn, so that neither is lost. False when neither is pressed.
bool pickPressedCard(InputState* input, GameData* gameData, std::uint32_t indexField) {
    if (input->mouseButtons[SDL_BUTTON_LEFT]) {
        determineSelectedCardIndex(input, gameData, indexField);
        takeLeftPress(input);
        return true;
    }
    if (input->enterKey) {
        determineCardUnderCursor(gameData, indexField);
        input->enterKey = false;
        return true;
    }
    return false;
}

// What the player sees of a turn: when it changes, the game is kept again.
struct TurnMark {
    PickState pickState;
    std::uint32_t firstCardIndex;
    std::uint32_t secondCardIndex;
    MessageKind messageKind;
    std::uint32_t drawsCount;
    bool operator==(const TurnMark&) const = default;
};

TurnMark turnMarkOf(const GameData* gameData) {
    const CardsData& cards = gameData->cards;
    return {cards.pickState, cards.firstCardIndex, cards.secondCardIndex, cards.messageKind,
            cards.drawsCount};
}

void keepGameInProgress(const GameData* gameData) {
    SnapshotText text{};
    if (writeGameSnapshot(gameData, &text)) {
        keepGame(text.data());
    }
}

// A kept board's first frame, drawn with what it shows alone, then the rest of its graphics,
// loaded once the browser has had a frame's time to show it and before any input is taken: every
// face is there before a card can turn.
void showKeptBoard(std::FILE* logFile, SDL_Renderer* renderer, GameData* gameData) {
    GiveWay giveWay;
    giveWayInitialisation(&giveWay);
    while (!displayEverythingInScreen(renderer, gameData)) {
        giveWayUntil(&giveWay, nextDueTicks(&gameData->renderDelay, kFramePeriodMs),
                     WakeAccuracy::Frame);
    }
    giveWayUntil(&giveWay, nextDueTicks(&gameData->renderDelay, kFramePeriodMs),
                 WakeAccuracy::Frame);
    finishKeptGameSetUp(logFile, renderer, gameData);
}

// One whole game: a new deal, or the kept one's board when given.
void playGame(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
              std::int32_t pairsCount, const GameSnapshot* kept) {
    // The game and its replay screen clear with this colour and never set one themselves.
    setBackgroundDrawColour(renderer);
    GameData gameData{};  // zeroed so that no size is ever read before it is set
    // A press made before the faces are in starts its game once they are, not a game without them.
    waitForGameFiles();
    if (kept == nullptr) {
        initializeEverything(logFile, renderer, &gameData, pairsCount);
    } else {
        initializeKeptGame(logFile, renderer, &gameData, kept);
    }
    keepGameInProgress(&gameData);
    // The press that chose the difficulty must not count as a pick.
    inputInitialisation(input);
    if (kept != nullptr) {
        showKeptBoard(logFile, renderer, &gameData);
    }
    gameMainLoop(renderer, input, &gameData);
    // Escape is the player's own end: the next start is a fresh one. A page closed by the
    // browser sends no such key, and its game stays kept.
    if (input->escapeKey) {
        forgetKeptGame();
    }
    freeEverything(&gameData);
    // A space bar still held must not carry over; the other flags go back as the game left them.
    input->spaceKey = false;
}

}  // namespace

void determineSelectedCardIndex(const InputState* input, GameData* gameData,
                                std::uint32_t indexField) {
    std::uint32_t& field = pickField(gameData, indexField);
    field = noCard(gameData);
    if (gameData->cards.removedCards == nullptr) {
        return;  // no deck was dealt: nothing to pick
    }
    const std::int32_t rows = boardRows(static_cast<std::uint32_t>(gameData->pairsCount));
    for (std::int32_t row = 0; row < rows; ++row) {
        for (std::int32_t column = 0; column < kBoardColumns; ++column) {
            if (isCardPicked(input, column, row) && !hasCardBeenRevealed(gameData, column, row)) {
                field = boardPosition(column, row);
                return;
            }
        }
    }
}

void determineCardUnderCursor(GameData* gameData, std::uint32_t indexField) {
    std::uint32_t& field = pickField(gameData, indexField);
    field = noCard(gameData);
    if (gameData->cards.removedCards == nullptr ||
        gameData->cursorRow >= boardRows(static_cast<std::uint32_t>(gameData->pairsCount))) {
        return;  // no deck was dealt: nothing to pick
    }
    if (!hasCardBeenRevealed(gameData, gameData->cursorColumn, gameData->cursorRow)) {
        field = boardPosition(gameData->cursorColumn, gameData->cursorRow);
    }
}

void moveBoardCursor(InputState* input, GameData* gameData) {
    const std::int32_t rows = boardRows(static_cast<std::uint32_t>(gameData->pairsCount));
    const std::int32_t column =
        std::clamp(gameData->cursorColumn + input->focusMoveX, 0, kBoardColumns - 1);
    const std::int32_t row =
        std::clamp(gameData->cursorRow + input->focusMoveY, 0, std::max(rows, 1) - 1);
    input->focusMoveX = 0;
    input->focusMoveY = 0;
    const bool said =
        gameData->focusShown && column == gameData->cursorColumn && row == gameData->cursorRow;
    gameData->cursorColumn = column;
    gameData->cursorRow = row;
    gameData->focusShown = input->focusShown;
    if (gameData->focusShown && !said && row < rows) {
        SpeechText text{};
        describePlace(gameData, column, row, &text);
        speak(text.data());
    }
}

bool isCardPicked(const InputState* input, std::int32_t column, std::int32_t row) {
    return isOnCardSpan(input->mouseX, kBoardLeft, column) &&
           isOnCardSpan(input->mouseY, kBoardTop, row);
}

bool hasCardBeenRevealed(const GameData* gameData, std::int32_t column, std::int32_t row) {
    return gameData->cards.removedCards[boardPosition(column, row)];
}

void gameCustomized(std::FILE* logFile, SDL_Renderer* renderer, InputState* input,
                    std::int32_t pairsCount) {
    playGame(logFile, renderer, input, pairsCount, nullptr);
}

bool resumeKeptGame(std::FILE* logFile, SDL_Renderer* renderer, InputState* input) {
    SnapshotText text{};
    if (!readKeptGame(text.data(), text.size())) {
        return false;
    }
    GameSnapshot kept{};
    const char* why = "";
    if (!readGameSnapshot(text.data(), &kept, &why)) {
        refuseKeptGame(why);
        return false;
    }
    playGame(logFile, renderer, input, kept.pairsCount, &kept);
    return true;
}

void gameMainLoop(SDL_Renderer* renderer, InputState* input, GameData* gameData) {
    GiveWay giveWay;
    giveWayInitialisation(&giveWay);
    while (!gameData->exitRequested) {
        const BoardFrame before = boardFrameOf(gameData);
        gameLoopIteration(renderer, input, gameData);
        if (!gameData->exitRequested) {
            // A turn that changed nothing, drawn and with no release to come, leaves nothing for
            // the next to do until the player acts.
            const bool settled = boardFrameOf(gameData) == before && isBoardOnScreen(gameData) &&
                                 !releasesPending(input);
            giveWayUntil(
                &giveWay,
                settled ? kNothingDue : nextDueTicks(&gameData->renderDelay, kFramePeriodMs),
                WakeAccuracy::Frame);
        }
    }
}

void gameLoopIteration(SDL_Renderer* renderer, InputState* input, GameData* gameData) {
    updateEvents(input);
    quitGame(input, &gameData->exitRequested);
    moveBoardCursor(input, gameData);
    const TurnMark before = turnMarkOf(gameData);
    drawCardsWMouse(renderer, input, gameData);
    if (!(turnMarkOf(gameData) == before)) {
        keepGameInProgress(gameData);
    }
    checkIfGameFinished(renderer, input, gameData);
    displayEverythingInScreen(renderer, gameData);
}

void quitGame(const InputState* input, bool* exitRequested) {
    if (input->escapeKey || input->quit) {
        *exitRequested = true;
    }
}

void drawCardsWMouse(SDL_Renderer* renderer, InputState* input, GameData* gameData) {
    // A state set by a handler is acted on in the next iteration only.
    switch (gameData->cards.pickState) {
        case PickState::WAITING_FIRST_CARD:
            waitForFirstCardToBeClicked(input, gameData);
            break;
        case PickState::WAITING_SECOND_CARD:
            waitForSecondCardToBeClicked(renderer, input, gameData);
            break;
        case PickState::TWO_CARDS_REVEALED:
            testIfRevealedCardsAreTwins(input, gameData);
            break;
        case PickState::GAME_FINISHED:
            break;
    }
}

void waitForFirstCardToBeClicked(InputState* input, GameData* gameData) {
    if (pickPressedCard(input, gameData, 0)) {
        switchToSecondCardPicking(gameData);
    }
}

void switchToSecondCardPicking(GameData* gameData) {
    CardsData& cards = gameData->cards;
    if (cards.firstCardIndex != noCard(gameData)) {
        cards.pickState = PickState::WAITING_SECOND_CARD;
        speak(faceName(cards.cardValues[cards.firstCardIndex]));
    }
}

void waitForSecondCardToBeClicked(SDL_Renderer* renderer, InputState* input, GameData* gameData) {
    // A held space bar keeps the press waiting, to be taken once the bar is released.
    if (input->spaceKey || !pickPressedCard(input, gameData, 1)) {
        return;
    }
    CardsData& cards = gameData->cards;
    if (cards.secondCardIndex != noCard(gameData) &&
        cards.secondCardIndex != cards.firstCardIndex) {
        cards.pickState = PickState::TWO_CARDS_REVEALED;
        ++cards.drawsCount;
        computeTriesNumber(renderer, &gameData->drawsCountText, cards.drawsCount, gameData->font);
        SpeechText text{};
        describeDraw(gameData, &text);
        speak(text.data());
    }
}

void testIfRevealedCardsAreTwins(InputState* input, GameData* gameData) {
    displayTextAccordinglyOfPickedCards(gameData);
    turnBackCardsWithSpaceBar(input, gameData);
}

void displayTextAccordinglyOfPickedCards(GameData* gameData) {
    CardsData& cards = gameData->cards;
    if (cards.cardValues[cards.secondCardIndex] == cards.cardValues[cards.firstCardIndex]) {
        cards.pairFound = true;
        cards.messageKind = MessageKind::MESSAGE_WELL_DONE;
    } else {
        cards.messageKind = MessageKind::MESSAGE_WHAT_A_PITY;
    }
}

void turnBackCardsWithSpaceBar(InputState* input, GameData* gameData) {
    // A finger has no space bar and no right button: a tap anywhere stands for them. A mouse's
    // left button never does.
    if (!input->spaceKey && !input->mouseButtons[SDL_BUTTON_RIGHT] && !input->fingerDown) {
        return;
    }
    if (input->fingerDown) {
        // The tap is spent on turning the cards back, not on picking the card under it.
        takeLeftPress(input);
    }
    removeCardsFromBoardBecauseTheyreTwins(gameData);
    CardsData& cards = gameData->cards;
    cards.pickState = PickState::WAITING_FIRST_CARD;
    cards.firstCardIndex = noCard(gameData);
    cards.secondCardIndex = noCard(gameData);
    input->spaceKey = false;
    input->mouseButtons[SDL_BUTTON_RIGHT] = false;
}

void removeCardsFromBoardBecauseTheyreTwins(GameData* gameData) {
    CardsData& cards = gameData->cards;
    if (cards.pairFound) {
        cards.removedCards[cards.firstCardIndex] = true;
        cards.removedCards[cards.secondCardIndex] = true;
        cards.pairFound = false;
    }
}

bool isGameFinished(const GameData* gameData) {
    const CardsData& cards = gameData->cards;
    if (cards.pairsCount == 0) {
        return true;
    }
    if (cards.removedCards == nullptr) {
        return false;  // no deck was dealt: the game can only be left
    }
    for (std::uint32_t i = 0; i < noCardFor(cards.pairsCount); ++i) {
        if (!cards.removedCards[i]) {
            return false;
        }
    }
    return true;
}

void checkIfGameFinished(SDL_Renderer* renderer, InputState* input, GameData* gameData) {
    if (!isGameFinished(gameData)) {
        return;
    }
    gameData->cards.pickState = PickState::GAME_FINISHED;
    gameData->cards.messageKind = MessageKind::MESSAGE_GAME_FINISHED;
    // A finished game is not one to come back to.
    forgetKeptGame();
    handleReplay(renderer, input, gameData);
}

void handleReplay(SDL_Renderer* renderer, InputState* input, GameData* gameData) {
    SDL_Rect button{};
    // Only to learn where the button lies: the loop clears before it presents.
    dispReplayButton(renderer, gameData->replayButton, &button);
    SpeechText text{};
    describeEnd(gameData, &text);
    speak(text.data());
    GiveWay giveWay;
    giveWayInitialisation(&giveWay);
    // The one thing that changes here is the focus ring, shown or not.
    bool frameShown = false;
    bool ringShown = false;
    while (!gameData->exitRequested) {
        updateEvents(input);
        const SDL_Point pointer{input->mouseX, input->mouseY};
        // Enter presses the one button there is, where a click would (not on a missing one).
        const bool pressed =
            (SDL_PointInRect(&pointer, &button) && input->mouseButtons[SDL_BUTTON_LEFT]) ||
            (input->enterKey && !SDL_RectEmpty(&button));
        if (pressed) {
            gameData->exitRequested = true;
        } else if (input->quit) {
            gameData->exitRequested = true;
        }
        const bool ring = input->focusShown && !SDL_RectEmpty(&button);
        const bool drawn = !(frameShown && ring == ringShown && lastFrameStillShown());
        if (drawn) {
            SDL_RenderClear(renderer);
            dispReplayButton(renderer, gameData->replayButton, &button);
            if (ring) {
                drawFocusRing(renderer, &button);
            }
            dispFinalDrawCount(renderer, &gameData->drawsCountText);
            SDL_RenderPresent(renderer);
            frameShown = true;
            ringShown = ring;
        }
        giveWayForPeriod(&giveWay, kReplayFrameDelayMs,
                         drawn || releasesPending(input) || gameData->exitRequested);
    }
    // The menu must see the button and Enter as released, even if still held.
    input->mouseButtons[SDL_BUTTON_LEFT] = false;
    input->enterKey = false;
}
