/*
 * Loads, renders and releases the textures and font that one game keeps in its GameData. A null
 * slot means "not loaded", so initializeSDL_Textures has to run before either loader. A new game
 * fills its slots through loadGraphicsMain; a kept game first gets a small set from
 * loadShownGraphics, and a later loadGraphicsMain adds the rest, skipping slots already filled.
 * Both paths share the message table and computeTriesNumber, which can also replace the counter's
 * texture later. freeAllGraphics releases the whole set and needs the pair count the faces were
 * allocated with.
 */
#include "game/gameGraphics.h"

#include <array>
#include <cstddef>
#include <cstdlib>

#include "shell/screen.h"

namespace {

constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};

// Large enough for "textures/4294967295.png" and for the counter with the largest count.
constexpr std::size_t kTextBufferSize = 64;

// Ties a message's wording and colour to the slot its texture goes in. The slot points into the
// game's own record, so filling it through a temporary Message still reaches GameData.
struct Message {
    ComboTexture* slot;
    const char* text;
    SDL_Color colour;
};

// The four messages, in the order they load.
std::array<Message, 4> messagesOf(MessageTexts texts) {
    return {{{texts.whatAPity, kWhatAPityText, kRed},
             {texts.wellDone, kWellDoneText, kWhite},
             {texts.allFound, kAllFoundText, kBlue},
             {texts.hideCards, kHideCardsText, kWhite}}};
}

// The lines a verdict shows under the board, as dispGameStatus draws them: its message, and the
// instruction to turn the cards back unless the game is over.
bool isShownBy(MessageKind kind, const ComboTexture* slot, MessageTexts texts) {
    // MESSAGE_NONE falls to the default: with no verdict to show, no line is needed.
    switch (kind) {
        case MessageKind::MESSAGE_WHAT_A_PITY:
            return slot == texts.whatAPity || slot == texts.hideCards;
        case MessageKind::MESSAGE_WELL_DONE:
            return slot == texts.wellDone || slot == texts.hideCards;
        case MessageKind::MESSAGE_GAME_FINISHED:
            return slot == texts.allFound;
        default:
            return false;
    }
}

// Face 5 is read from "textures/5.png". The slot is overwritten without a look at what it held, so
// the caller checks that it is empty.
void loadFaceQuietly(SDL_Renderer* renderer, SDL_Texture** slot, std::int32_t face) {
    std::array<char, kTextBufferSize> path{};
    std::snprintf(path.data(), path.size(), kCardFacePathFormat, face);
    *slot = loadSDLTextureQuietly(renderer, path.data());
}

// Without a font or a surface the slot stays as it was, still empty, which lets loadTextsTextures
// try it again and log the failure.
void makeTextQuietly(SDL_Renderer* renderer, const Message& message, TTF_Font* font) {
    SDL_Surface* surface =
        font != nullptr ? TTF_RenderUTF8_Blended(font, message.text, message.colour) : nullptr;
    if (surface == nullptr) {
        return;
    }
    message.slot->texture = SDL_CreateTextureFromSurface(renderer, surface);
    message.slot->w = surface->w;
    message.slot->h = surface->h;
    SDL_FreeSurface(surface);
}

}  // namespace

// Only the pointers are reset. The widths and heights are written when a text is rendered, so they
// mean nothing while their texture is null.
void initializeSDL_Textures(GameData* gameData) {
    gameData->font = nullptr;
    gameData->cardFaces = nullptr;
    gameData->cardBack = nullptr;
    gameData->whatAPityText.texture = nullptr;
    gameData->wellDoneText.texture = nullptr;
    gameData->allFoundText.texture = nullptr;
    gameData->hideCardsText.texture = nullptr;
    gameData->drawsCountText.texture = nullptr;
    gameData->replayButton = nullptr;
}

void loadGraphicsMain(std::FILE* logFile, SDL_Renderer* renderer, GameData* gameData,
                      std::uint32_t pairsCount) {
    // Each slot still empty, always in this order: whatever loaded before (a kept board's first
    // frame), the log tells every failure where a whole load would.
    if (gameData->font == nullptr) {
        gameData->font = loadFont(logFile, kFontPath, kGameFontSize);
    }
    loadCardsFacesTextures(logFile, renderer, &gameData->cardFaces, pairsCount);
    if (gameData->cardBack == nullptr) {
        gameData->cardBack = loadSDLTexture(logFile, renderer, kCardBackPath);
    }
    loadTextsTextures(logFile, renderer, messageTextsOf(gameData));
    // A kept game's counter already shows its own count here; without this test it would be drawn
    // again as 0.
    if (gameData->drawsCountText.texture == nullptr) {
        computeTriesNumber(renderer, &gameData->drawsCountText, 0, gameData->font);
    }
    if (gameData->replayButton == nullptr) {
        gameData->replayButton = loadSDLTexture(logFile, renderer, kReplayButtonPath);
    }
}

// Needs the deck dealt and the slots empty: it reads the turn and card values from the record and
// assigns the font, face array and back without releasing anything.
void loadShownGraphics(SDL_Renderer* renderer, GameData* gameData) {
    gameData->font = TTF_OpenFont(kFontPath, kGameFontSize);
    const CardsData& cards = gameData->cards;
    // Zeroed memory makes each face start as an empty slot, which the later full load relies on to
    // find the faces still to read.
    gameData->cardFaces =
        static_cast<SDL_Texture**>(std::calloc(cards.pairsCount, sizeof(SDL_Texture*)));
    if (gameData->cardFaces != nullptr && cards.cardValues != nullptr) {
        for (const std::uint32_t place : {cards.firstCardIndex, cards.secondCardIndex}) {
            // With 8 pairs the positions run from 0 to 15 and "no card" is 16, so this test also
            // keeps cardValues from being read past its end.
            if (place >= noCardFor(cards.pairsCount)) {
                continue;  // no card up there
            }
            // A found pair shows one face twice.
            const std::int32_t face = cards.cardValues[place];
            // If places 3 and 9 both hold face 5, the first pass loads it and the second finds the
            // slot filled; loading again would lose the first texture.
            if (gameData->cardFaces[face] == nullptr) {
                loadFaceQuietly(renderer, &gameData->cardFaces[face], face);
            }
        }
    }
    gameData->cardBack = loadSDLTextureQuietly(renderer, kCardBackPath);
    const MessageTexts texts = messageTextsOf(gameData);
    for (const Message& message : messagesOf(texts)) {
        if (isShownBy(cards.messageKind, message.slot, texts)) {
            makeTextQuietly(renderer, message, gameData->font);
        }
    }
    computeTriesNumber(renderer, &gameData->drawsCountText, cards.drawsCount, gameData->font);
}

void loadCardsFacesTextures(std::FILE* logFile, SDL_Renderer* renderer, SDL_Texture*** cardFaces,
                            std::uint32_t count) {
    // An array left by loadShownGraphics is kept, along with the faces in it. If its allocation
    // failed, it is tried again here.
    if (*cardFaces == nullptr) {
        *cardFaces = static_cast<SDL_Texture**>(std::calloc(count, sizeof(SDL_Texture*)));
    }
    if (*cardFaces == nullptr) {
        // Nowhere to keep the faces: the cards are played face-less rather than not at all.
        return;
    }
    std::array<char, kTextBufferSize> path{};
    for (std::uint32_t i = 0; i < count; ++i) {
        if ((*cardFaces)[i] == nullptr) {
            std::snprintf(path.data(), path.size(), kCardFacePathFormat, i);
            (*cardFaces)[i] = loadSDLTexture(logFile, renderer, path.data());
        }
    }
}

// Opens a font of its own and closes it at the end, so the messages don't depend on the one held
// in GameData. The finished textures no longer need it.
void loadTextsTextures(std::FILE* logFile, SDL_Renderer* renderer, MessageTexts texts) {
    TTF_Font* font = TTF_OpenFont(kFontPath, kGameFontSize);
    if (font == nullptr) {
        std::fprintf(logFile, "Error: couldn't load 'fonts/arial.ttf' font due to error: %s",
                     SDL_GetError());
        return;
    }
    for (const Message& message : messagesOf(texts)) {
        if (message.slot->texture == nullptr) {
            loadSingleTextTexture(logFile, renderer, message.slot, message.text, font,
                                  message.colour);
        }
    }
    TTF_CloseFont(font);
}

void loadSingleTextTexture(std::FILE* logFile, SDL_Renderer* renderer, ComboTexture* target,
                           const char* text, TTF_Font* font, SDL_Color colour) {
    if (font == nullptr) {
        return;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text, colour);
    if (surface == nullptr) {
        std::fprintf(logFile, "Error: couldn't create text SDL_Surface texture due to error: %s",
                     SDL_GetError());
        return;
    }
    // The size comes from the surface, so it has to be read before the surface is freed below.
    target->texture = SDL_CreateTextureFromSurface(renderer, surface);
    target->w = surface->w;
    target->h = surface->h;
    if (target->texture == nullptr) {
        std::fprintf(logFile,
                     "Error: couldn't create text SDL_Texture with text %s , due to error: %s",
                     text, SDL_GetError());
    }
    SDL_FreeSurface(surface);
}

// A count of 12 gives "Pioches effectuees: 12". The text is rendered anew for each count, which is
// why GameData keeps its font open.
void computeTriesNumber(SDL_Renderer* renderer, ComboTexture* target, std::uint32_t drawsCount,
                        TTF_Font* font) {
    std::array<char, kTextBufferSize> text{};
    std::snprintf(text.data(), text.size(), kDrawsCountFormat, drawsCount);
    // No font reads as a render that failed: no surface.
    SDL_Surface* surface =
        font != nullptr ? TTF_RenderText_Blended(font, text.data(), kBlue) : nullptr;
    // Destroyed first, so that at most one counter texture ever exists.
    freeTextureIfAllocated(&target->texture);
    if (surface == nullptr) {
        return;
    }
    target->texture = SDL_CreateTextureFromSurface(renderer, surface);
    target->w = surface->w;
    target->h = surface->h;
    SDL_FreeSurface(surface);
}

// The faces go before their array, since the array holds the only pointers to them.
void freeAllGraphics(GameData* gameData, std::uint32_t pairsCount) {
    freeFontIfAllocated(&gameData->font);
    freeCardsFaces(gameData, pairsCount);
    freeCardsFacesArray(gameData);
    freeTextureIfAllocated(&gameData->cardBack);
    freeTextToDisplay(messageTextsOf(gameData));
    freeTextureIfAllocated(&gameData->drawsCountText.texture);
    freeTextureIfAllocated(&gameData->replayButton);
}

void freeCardsFaces(GameData* gameData, std::uint32_t count) {
    if (gameData->cardFaces == nullptr) {
        return;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        freeTextureIfAllocated(&gameData->cardFaces[i]);
    }
}

void freeCardsFacesArray(GameData* gameData) {
    // Clearing the pointer lets a second call, or freeCardsFaces after this one, find nothing to
    // do.
    if (gameData->cardFaces != nullptr) {
        std::free(gameData->cardFaces);
        gameData->cardFaces = nullptr;
    }
}

// The struct is passed by value, but its members point at the game's slots, so the release acts on
// the record itself.
void freeTextToDisplay(MessageTexts texts) {
    freeTextureIfAllocated(&texts.whatAPity->texture);
    freeTextureIfAllocated(&texts.wellDone->texture);
    freeTextureIfAllocated(&texts.allFound->texture);
    freeTextureIfAllocated(&texts.hideCards->texture);
}
