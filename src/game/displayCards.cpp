/*
 * Draws the board in one pass: cards, then the focus ring over them, then the texts. The frame
 * function paces itself and keeps a small record of the state it last presented, which later calls
 * compare with the current state to skip an unchanged picture. The card walk carries one running
 * index beside its row and column, and all of its steps share drawRect, so size, y and x must be
 * set before each copy.
 */
#include "game/displayCards.h"

#include "game/boardGeometry.h"
#include "game/displayText.h"
#include "shell/focusRing.h"
#include "shell/giveWay.h"
#include "shell/timer.h"

// Removed cards are not part of the record: they leave the board in the same step that resets
// pickState and both picked indices, so the record still differs.
BoardFrame boardFrameOf(const GameData* gameData) {
    const CardsData& cards = gameData->cards;
    return {cards.pickState,  cards.firstCardIndex,   cards.secondCardIndex, cards.messageKind,
            cards.drawsCount, gameData->cursorColumn, gameData->cursorRow,   gameData->focusShown};
}

bool isBoardOnScreen(const GameData* gameData) {
    // Until a frame has been presented, shownFrame describes nothing drawn, so frameShown is
    // tested first.
    return gameData->frameShown && boardFrameOf(gameData) == gameData->shownFrame;
}

bool displayEverythingInScreen(SDL_Renderer* renderer, GameData* gameData) {
    if (!hasTimeElapsed(&gameData->renderDelay, kFramePeriodMs)) {
        return false;
    }
    // Left out, the frame leaves the clock as it was: the next change draws at once.
    if (isBoardOnScreen(gameData) && lastFrameStillShown()) {
        return false;
    }
    // The game's green was set when the game started; no colour is set per frame.
    SDL_RenderClear(renderer);
    displayCards(renderer, gameData);
    displayCursor(renderer, gameData);
    displayText(renderer, gameData);
    SDL_RenderPresent(renderer);
    joinTimePoints(&gameData->renderDelay);
    gameData->shownFrame = boardFrameOf(gameData);
    gameData->frameShown = true;
    return true;
}

void displayCards(SDL_Renderer* renderer, GameData* gameData) {
    const CardsData& cards = gameData->cards;
    if (cards.cardValues == nullptr || cards.removedCards == nullptr) {
        return;  // no deck was dealt: an empty board
    }
    gameData->drawRect.w = kCardSize;
    gameData->drawRect.h = kCardSize;
    std::uint32_t index = 0;
    for (std::int32_t row = 0; row < boardRows(cards.pairsCount); ++row) {
        gameData->drawRect.y = cardTop(row);
        for (int column = 0; column < kBoardColumns; ++column) {
            displayOrQuitLoop(renderer, gameData, &index, column);
            // The index has already moved on here. With 63 pairs, 63 / 7 gives 9 rows of 14,
            // positions 0 to 125.
            if (quitLoop(index, gameData)) {
                return;
            }
        }
    }
}

void displayOrQuitLoop(SDL_Renderer* renderer, GameData* gameData, std::uint32_t* index,
                       int column) {
    if (!quitLoop(*index, gameData)) {
        drawOneCardFace(renderer, gameData, index, column);
    }
    // Counts removed cards too, so the index stays in step with row and column.
    ++*index;
}

void drawOneCardFace(SDL_Renderer* renderer, GameData* gameData, const std::uint32_t* index,
                     int column) {
    const CardsData& cards = gameData->cards;
    gameData->drawRect.x = cardLeft(column);
    if (cards.removedCards[*index]) {
        return;
    }
    SDL_Texture* texture = gameData->cardBack;
    // An unpicked slot holds the no-card value, which the walk never reaches, so it matches no
    // position.
    if (*index == cards.firstCardIndex || *index == cards.secondCardIndex) {
        texture = gameData->cardFaces != nullptr ? gameData->cardFaces[cards.cardValues[*index]]
                                                 : nullptr;
    }
    if (texture != nullptr) {
        SDL_RenderCopy(renderer, texture, nullptr, &gameData->drawRect);
    }
}

void displayCursor(SDL_Renderer* renderer, GameData* gameData) {
    if (!gameData->focusShown) {
        return;
    }
    const SDL_Rect place{cardLeft(gameData->cursorColumn), cardTop(gameData->cursorRow), kCardSize,
                         kCardSize};
    drawFocusRing(renderer, &place);
}

bool quitLoop(std::uint32_t index, const GameData* gameData) {
    return index >= noCardFor(gameData->cards.pairsCount);
}
