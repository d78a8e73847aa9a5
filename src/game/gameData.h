// One game's records: the graphics it owns, the dealt board and the current turn.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>

#include "shell/loadSDL2.h"
#include "shell/timer.h"

enum class PickState : std::uint32_t {
    WAITING_FIRST_CARD = 0,
    WAITING_SECOND_CARD = 1,
    TWO_CARDS_REVEALED = 2,
    GAME_FINISHED = 3,
};

enum class MessageKind : std::uint32_t {
    MESSAGE_WHAT_A_PITY = 0,
    MESSAGE_WELL_DONE = 1,
    MESSAGE_GAME_FINISHED = 2,
    MESSAGE_NONE = 4,
};

struct CardsData {
    std::uint32_t firstCardIndex;   // board position, or NO_CARD
    std::uint32_t secondCardIndex;  // board position, or NO_CARD
    PickState pickState;
    std::int32_t* cardValues;  // picture number at each board position
    bool* removedCards;        // set once the card's pair is found
    std::uint32_t pairsCount;
    bool pairFound;
    MessageKind messageKind;
    std::uint32_t drawsCount;  // completed draws: a draw completes with its second card
};

// What a frame of the board shows, beyond what is fixed once the game is dealt: a frame that would
// show the same as the one on screen is left out where the platform keeps that one shown.
struct BoardFrame {
    PickState pickState;
    std::uint32_t firstCardIndex;
    std::uint32_t secondCardIndex;
    MessageKind messageKind;
    std::uint32_t drawsCount;
    std::int32_t cursorColumn;
    std::int32_t cursorRow;
    bool focusShown;
    bool operator==(const BoardFrame&) const = default;
};

struct GameData {
    TTF_Font* font;  // kept open for the draws counter
    SDL_Texture** cardFaces;
    SDL_Texture* cardBack;
    ComboTexture whatAPityText;
    ComboTexture wellDoneText;
    ComboTexture allFoundText;
    ComboTexture hideCardsText;
    ComboTexture drawsCountText;
    SDL_Texture* replayButton;
    SDL_Rect drawRect;
    CardsData cards;
    DelayStruct renderDelay;
    std::int32_t pairsCount;
    bool exitRequested;
    // Whether every graphic and the deck loaded. Nothing reads it: a game plays on with whatever
    // did load, and a missing piece simply draws nothing.
    bool everythingLoaded;
    // The keyboard's cursor over the board's places, ringed while the focus shows.
    std::int32_t cursorColumn;
    std::int32_t cursorRow;
    bool focusShown;
    // The last frame drawn, once there is one.
    BoardFrame shownFrame;
    bool frameShown;
};

// The four message slots, which loading, drawing and release handle as one group.
struct MessageTexts {
    ComboTexture* whatAPity;
    ComboTexture* wellDone;
    ComboTexture* allFound;
    ComboTexture* hideCards;
};

inline MessageTexts messageTextsOf(GameData* gameData) {
    return {&gameData->whatAPityText, &gameData->wellDoneText, &gameData->allFoundText,
            &gameData->hideCardsText};
}

// "No card picked": one past the last board position.
constexpr std::uint32_t noCardFor(std::uint32_t pairsCount) {
    return 2 * pairsCount;
}
