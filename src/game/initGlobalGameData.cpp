#include "game/initGlobalGameData.h"

#include "game/allocMeltCardsData.h"
#include "game/gameGraphics.h"

namespace {

// A new deal, or the kept game's board when there is one.
void setUpGame(std::FILE* logFile, SDL_Renderer* renderer, GameData* gameData,
               std::int32_t pairsCount, const GameSnapshot* kept) {
    gameData->pairsCount = pairsCount;
    gameData->exitRequested = false;
    // Every slot reads as empty before loading, so a failed load is seen as such.
    initializeSDL_Textures(gameData);
    const auto pairs = static_cast<std::uint32_t>(pairsCount);
    if (kept == nullptr) {
        loadGraphicsMain(logFile, renderer, gameData, pairs);
        distributeIndexInCardArray(&gameData->cards, pairs);
    } else {
        dealKeptCards(&gameData->cards, kept);
        // A page started again shows its board as soon as what the board draws is loaded; the
        // rest follows once it shows (finishKeptGameSetUp).
        loadShownGraphics(renderer, gameData);
    }
    // Started after all loading, so the first frame comes 16 ms after set-up whatever it cost.
    initDelayStruct(&gameData->renderDelay);
    gameData->everythingLoaded = isEveythingOk(gameData);
}

}  // namespace

void initializeEverything(std::FILE* logFile, SDL_Renderer* renderer, GameData* gameData,
                          std::int32_t pairsCount) {
    setUpGame(logFile, renderer, gameData, pairsCount, nullptr);
}

void initializeKeptGame(std::FILE* logFile, SDL_Renderer* renderer, GameData* gameData,
                        const GameSnapshot* kept) {
    // The snapshot must not be null, since its pair count is read before set-up begins; a null one
    // passed on would mean a new deal.
    setUpGame(logFile, renderer, gameData, kept->pairsCount, kept);
}

void finishKeptGameSetUp(std::FILE* logFile, SDL_Renderer* renderer, GameData* gameData) {
    loadGraphicsMain(logFile, renderer, gameData, static_cast<std::uint32_t>(gameData->pairsCount));
    gameData->everythingLoaded = isEveythingOk(gameData);
}

bool isEveythingOk(const GameData* gameData) {
    return areAllGraphicsLoaded(gameData, static_cast<std::uint32_t>(gameData->pairsCount)) &&
           areNumericDataLoaded(&gameData->cards);
}

// One missing texture or font is enough to fail the whole set.
bool areAllGraphicsLoaded(const GameData* gameData, std::uint32_t faceCount) {
    return gameData->font != nullptr && areCardsFacesLoaded(gameData, faceCount) &&
           gameData->cardBack != nullptr && areDisplayTextsAllLoaded(gameData) &&
           gameData->drawsCountText.texture != nullptr && gameData->replayButton != nullptr;
}

bool areCardsFacesLoaded(const GameData* gameData, std::uint32_t faceCount) {
    // No faces wanted counts as loaded, even with no array; the null test below applies only when
    // at least one is expected.
    if (faceCount == 0) {
        return true;
    }
    if (gameData->cardFaces == nullptr) {
        return false;
    }
    for (std::uint32_t i = 0; i < faceCount; ++i) {
        if (gameData->cardFaces[i] == nullptr) {
            return false;
        }
    }
    return true;
}

bool areDisplayTextsAllLoaded(const GameData* gameData) {
    return gameData->whatAPityText.texture != nullptr &&
           gameData->wellDoneText.texture != nullptr && gameData->allFoundText.texture != nullptr &&
           gameData->hideCardsText.texture != nullptr;
}

bool areNumericDataLoaded(const CardsData* cards) {
    return cards->cardValues != nullptr && cards->removedCards != nullptr;
}

// The pair count tells how many faces to release, so it must still be the one used at set-up.
void freeEverything(GameData* gameData) {
    freeAllGraphics(gameData, static_cast<std::uint32_t>(gameData->pairsCount));
    freeMemoryAllocations(&gameData->cards);
}
