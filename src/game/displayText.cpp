/*
 * Places text textures that were rendered beforehand; no font is used here. In a game frame
 * initRect must run first, because the messages take their corner from the shared rectangle. The
 * counter comes last and moves that same rectangle to the top of the window. The replay screen's
 * functions work apart from this: each centres its texture on a fixed point, and the button's
 * place is handed back to the caller.
 */
#include "game/displayText.h"

#include "game/boardGeometry.h"

namespace {

// The message row steps 64 pixels per board row, not the card pitch, so with nine rows it
// touches the board's bottom edge.
constexpr int kMessageTop = 96;
constexpr int kMessageRowStep = 64;
constexpr int kInstructionOffset = 32;
constexpr int kTextLeft = 64;
constexpr int kCounterCentreY = 32;
constexpr SDL_Point kReplayButtonCentre{540, 370};
constexpr SDL_Point kFinalCounterCentre{540, 128};

// Draws a text at the rectangle's corner in its own size; an empty slot draws nothing.
void drawTextAt(SDL_Renderer* renderer, const ComboTexture* text, SDL_Rect* destination) {
    destination->w = text->w;
    destination->h = text->h;
    if (text->texture != nullptr) {
        SDL_RenderCopy(renderer, text->texture, nullptr, destination);
    }
}

void drawWithInstruction(SDL_Renderer* renderer, const ComboTexture* message,
                         const ComboTexture* instruction, SDL_Rect* destination) {
    drawTextAt(renderer, message, destination);
    // Only y moves, so the instruction starts at the same left edge as the message: from 672 to
    // 704 on a nine-row board.
    destination->y += kInstructionOffset;
    drawTextAt(renderer, instruction, destination);
}

}  // namespace

void displayText(SDL_Renderer* renderer, GameData* gameData) {
    initRect(gameData);
    dispGameStatus(renderer, gameData);
    dispCardsDrawCount(renderer, &gameData->drawsCountText, &gameData->drawRect);
}

void initRect(GameData* gameData) {
    gameData->drawRect.x = kTextLeft;
    // With nine rows, 96 + 64 * 9 = 672, exactly where the last card ends (608 + 64).
    gameData->drawRect.y = kMessageTop + kMessageRowStep * boardRows(gameData->cards.pairsCount);
    gameData->drawRect.w = 0;
    gameData->drawRect.h = 0;
}

void dispGameStatus(SDL_Renderer* renderer, GameData* gameData) {
    const MessageTexts texts = messageTextsOf(gameData);
    switch (gameData->cards.messageKind) {
        case MessageKind::MESSAGE_WHAT_A_PITY:
            dispWhatAPity(renderer, texts, &gameData->drawRect);
            break;
        case MessageKind::MESSAGE_WELL_DONE:
            dispWellDone(renderer, texts, &gameData->drawRect);
            break;
        case MessageKind::MESSAGE_GAME_FINISHED:
            dispGameFinished(renderer, texts, &gameData->drawRect);
            break;
        default:
            break;
    }
}

void dispWhatAPity(SDL_Renderer* renderer, MessageTexts texts, SDL_Rect* destination) {
    drawWithInstruction(renderer, texts.whatAPity, texts.hideCards, destination);
}

void dispWellDone(SDL_Renderer* renderer, MessageTexts texts, SDL_Rect* destination) {
    drawWithInstruction(renderer, texts.wellDone, texts.hideCards, destination);
}

void dispGameFinished(SDL_Renderer* renderer, MessageTexts texts, SDL_Rect* destination) {
    // No instruction line here, as no cards are left to hide.
    drawTextAt(renderer, texts.allFound, destination);
}

void dispCardsDrawCount(SDL_Renderer* renderer, const ComboTexture* drawsCountText,
                        SDL_Rect* destination) {
    destination->x = kTextLeft;
    // Centred by height: a text 24 pixels high starts at 32 - 12 = 20.
    destination->y = kCounterCentreY - drawsCountText->h / 2;
    drawTextAt(renderer, drawsCountText, destination);
}

void dispReplayButton(SDL_Renderer* renderer, SDL_Texture* button, SDL_Rect* destination) {
    int w = 0;
    int h = 0;
    // A missing button has no size, so nothing can hit it.
    if (button == nullptr || SDL_QueryTexture(button, nullptr, nullptr, &w, &h) != 0) {
        // Cleared again so that a failed query leaves no partial size behind.
        w = 0;
        h = 0;
    }
    // A 200 x 80 button gets its corner at 440, 330. The replay loop tests clicks against this
    // rectangle, so it must match what is drawn.
    destination->x = kReplayButtonCentre.x - w / 2;
    destination->y = kReplayButtonCentre.y - h / 2;
    destination->w = w;
    destination->h = h;
    if (button != nullptr) {
        SDL_RenderCopy(renderer, button, nullptr, destination);
    }
}

void dispFinalDrawCount(SDL_Renderer* renderer, const ComboTexture* drawsCountText) {
    // A rectangle of its own, so that the button's, which the caller still needs for clicks, is
    // left alone.
    SDL_Rect destination{kFinalCounterCentre.x - drawsCountText->w / 2,
                         kFinalCounterCentre.y - drawsCountText->h / 2, drawsCountText->w,
                         drawsCountText->h};
    if (drawsCountText->texture != nullptr) {
        SDL_RenderCopy(renderer, drawsCountText->texture, nullptr, &destination);
    }
}
