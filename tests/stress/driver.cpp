/*
 * Stands between the program and a handful of its calls, and plays whole games through them. The
 * wrappers note live textures, fonts, the current menu and the current game in one shared
 * DriverState, and run the hooks a test has set there. Player hangs on beforeEvents: on each turn
 * it looks at the recorded game or menu and queues the input a person would give, which the real
 * updateEvents then drains. resetDriver also clears the hooks, so Player::install has to come
 * after it.
 */
#include "driver.h"

#include <gtest/gtest.h>

#include "game/boardGeometry.h"

namespace tavrin_test {

// Built on first use, so a wrapped call finds it ready however early it comes.
DriverState& driver() {
    static DriverState state;
    return state;
}

// Forgets live textures too: one made before a reset and destroyed after it is reported as never
// made. Reset while nothing is live.
void resetDriver() {
    driver() = DriverState{};
}

SDL_Point cardCentre(std::uint32_t position) {
    // Positions run along the rows, so the remainder is the column and the quotient the row.
    // Position kBoardColumns is therefore column 0 of row 1.
    const auto column = static_cast<std::int32_t>(position % kBoardColumns);
    const auto row = static_cast<std::int32_t>(position / kBoardColumns);
    return {cardLeft(column) + kCardSize / 2, cardTop(row) + kCardSize / 2};
}

void pushTurnBack(TurnBack way) {
    if (way == TurnBack::SPACE_BAR) {
        // The key may still be down from the last turn-back. Pressing first and releasing second
        // would leave a release waiting for the next call.
        pushKey(SDLK_SPACE, false);
        pushKey(SDLK_SPACE, true);
    } else {
        pushButton(SDL_BUTTON_RIGHT, false);
        pushButton(SDL_BUTTON_RIGHT, true);
    }
}

}  // namespace tavrin_test

using tavrin_test::driver;

// The wrapped calls. Each forwards to the real one and records what it made or released.
extern "C" {
// With --wrap, the linker sends calls of a function to its __wrap_ name and binds the __real_ name
// to the original. C linkage keeps both names exactly as written.
SDL_Texture* __real_SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface);
void __real_SDL_DestroyTexture(SDL_Texture* texture);
TTF_Font* __real_TTF_OpenFont(const char* file, int ptsize);
void __real_TTF_CloseFont(TTF_Font* font);

SDL_Texture* __wrap_SDL_CreateTextureFromSurface(SDL_Renderer* renderer, SDL_Surface* surface) {
    SDL_Texture* texture = __real_SDL_CreateTextureFromSurface(renderer, surface);
    // A failed creation is not recorded, so liveTextures holds just what has to be destroyed.
    if (texture != nullptr) {
        driver().liveTextures.insert(texture);
        ++driver().texturesCreated;
    }
    return texture;
}

void __wrap_SDL_DestroyTexture(SDL_Texture* texture) {
    // erase returns 0 for a pointer that is not in the set, which means a second destroy or a
    // texture this wrapper never saw. The failure is recorded and the run goes on.
    if (texture != nullptr && driver().liveTextures.erase(texture) == 0) {
        ADD_FAILURE_AT(__FILE__, __LINE__) << "a texture was destroyed twice or was never made";
    }
    __real_SDL_DestroyTexture(texture);
}

TTF_Font* __wrap_TTF_OpenFont(const char* file, int ptsize) {
    TTF_Font* font = __real_TTF_OpenFont(file, ptsize);
    if (font != nullptr) {
        driver().liveFonts.insert(font);
    }
    return font;
}

void __wrap_TTF_CloseFont(TTF_Font* font) {
    driver().liveFonts.erase(font);
    __real_TTF_CloseFont(font);
}
}

extern "C" {
// C++ functions are wrapped under their mangled names, which encode the parameter types. Changing
// a parameter of one of them changes its symbol, so the names here and in the --wrap options must
// follow.
void __real__Z12updateEventsP10InputState(InputState* input);
void __real__Z20initializeEverythingP8_IO_FILEP12SDL_RendererP8GameDatai(std::FILE*, SDL_Renderer*,
                                                                         GameData*, std::int32_t);
void __real__Z14freeEverythingP8GameData(GameData*);
void __real__Z26initializeMainMenuGraphicsP8_IO_FILEP12SDL_RendererP10MenuScreen(std::FILE*,
                                                                                 SDL_Renderer*,
                                                                                 MenuScreen*);
void __real__Z22freeMainMenuRessourcesP10MenuScreen(MenuScreen*);

// The program run here by the thousand games never reaches the machine's own speech server,
// whatever screen reader its user runs.
void __wrap__Z5speakPKc(const char*) {}

void __wrap__Z12updateEventsP10InputState(InputState* input) {
    // Runs before the real drain, so events pushed by the hook are seen in this same turn.
    if (driver().beforeEvents) {
        driver().beforeEvents(input);
    }
    __real__Z12updateEventsP10InputState(input);
}

void __wrap__Z20initializeEverythingP8_IO_FILEP12SDL_RendererP8GameDatai(std::FILE* logFile,
                                                                         SDL_Renderer* renderer,
                                                                         GameData* gameData,
                                                                         std::int32_t pairsCount) {
    // The real set-up goes first, so the hook receives a finished game. gamesStarted is raised
    // before the hook too, because Player::current() reads plan entry gamesStarted - 1.
    __real__Z20initializeEverythingP8_IO_FILEP12SDL_RendererP8GameDatai(logFile, renderer, gameData,
                                                                        pairsCount);
    driver().game = gameData;
    ++driver().gamesStarted;
    if (driver().afterGameSetUp) {
        driver().afterGameSetUp(gameData);
    }
}

void __wrap__Z14freeEverythingP8GameData(GameData* gameData) {
    // Last chance to look at the game while its data still exists.
    if (driver().beforeGameRelease) {
        driver().beforeGameRelease(gameData);
    }
    __real__Z14freeEverythingP8GameData(gameData);
    // Cleared before afterGameRelease runs, so neither that hook nor the next Player turn can
    // reach a released game.
    driver().game = nullptr;
    ++driver().gamesReleased;
    if (driver().afterGameRelease) {
        driver().afterGameRelease();
    }
}

void __wrap__Z26initializeMainMenuGraphicsP8_IO_FILEP12SDL_RendererP10MenuScreen(
    std::FILE* logFile, SDL_Renderer* renderer, MenuScreen* menu) {
    __real__Z26initializeMainMenuGraphicsP8_IO_FILEP12SDL_RendererP10MenuScreen(logFile, renderer,
                                                                                menu);
    // Recorded after the real set-up, so a non-null menu is one that is ready to be clicked.
    driver().menu = menu;
}

void __wrap__Z22freeMainMenuRessourcesP10MenuScreen(MenuScreen* menu) {
    __real__Z22freeMainMenuRessourcesP10MenuScreen(menu);
    driver().menu = nullptr;
}
}

namespace tavrin_test {

SDL_Point buttonCentreFor(std::int32_t pairs) {
    switch (pairs) {
        case 21:
            return {540, 292};
        case 42:
            return {540, 420};
        default:
            return {540, 548};
    }
}

void Player::install() {
    // The hook keeps a pointer to this Player, which must outlive it or be followed by
    // resetDriver. A game takes precedence over a menu, and with neither set nothing is pushed.
    driver().beforeEvents = [this](InputState*) {
        if (driver().game != nullptr) {
            gameTurn(driver().game);
        } else if (driver().menu != nullptr) {
            menuTurn();
        }
    };
}

void Player::menuTurn() {
    // Also guards the index below: gamesStarted is less than the plan's size once this test has
    // failed.
    if (done()) {
        pushKey(SDLK_ESCAPE, true);
        return;
    }
    // No game is running, so gamesStarted is the index of the next one: 0 before the first game, 1
    // after it.
    const SDL_Point button = buttonCentreFor(plan_[driver().gamesStarted].pairs);
    pushClick(button.x, button.y);
}

namespace {

// Lowest position still on the board, apart from two to pass over. The result 2 * pairsCount, one
// past the last position, means no card; passed as a skip, it skips nothing.
std::uint32_t firstStanding(const CardsData& cards, std::uint32_t skipA, std::uint32_t skipB) {
    for (std::uint32_t p = 0; p < 2 * cards.pairsCount; ++p) {
        if (!cards.removedCards[p] && p != skipA && p != skipB) {
            return p;
        }
    }
    return 2 * cards.pairsCount;
}

std::uint32_t partnerOf(const CardsData& cards, std::uint32_t position) {
    for (std::uint32_t p = 0; p < 2 * cards.pairsCount; ++p) {
        if (p != position && cards.cardValues[p] == cards.cardValues[position]) {
            return p;
        }
    }
    return 2 * cards.pairsCount;
}

void clickCard(std::uint32_t position) {
    const SDL_Point centre = cardCentre(position);
    pushClick(centre.x, centre.y);
}

}  // namespace

void Player::gameTurn(GameData* game) {
    const CardsData& cards = game->cards;
    const Ending ending = current().ending;
    // An early ending waits for three draws, so that it meets a game in progress. Until then the
    // turn plays on as usual.
    const bool someDraws = cards.drawsCount >= 3;
    switch (cards.pickState) {
        case PickState::WAITING_FIRST_CARD:
            if (ending == Ending::CLOSE_WAITING_FIRST && someDraws) {
                pushQuit();
                return;
            }
            clickCard(firstStanding(cards, cards.pairsCount * 2, cards.pairsCount * 2));
            return;
        case PickState::WAITING_SECOND_CARD: {
            if (ending == Ending::CLOSE_WAITING_SECOND && someDraws) {
                pushQuit();
                return;
            }
            if (ending == Ending::ESCAPE_WAITING_SECOND && someDraws) {
                pushKey(SDLK_ESCAPE, true);
                return;
            }
            const std::uint32_t partner = partnerOf(cards, cards.firstCardIndex);
            // Every fourth draw misses, when there is another card to miss with.
            const std::uint32_t other = firstStanding(cards, cards.firstCardIndex, partner);
            // Misses when drawsCount is 3, 7, 11 and so on. With one pair left, other is 2 *
            // pairsCount, so the partner is clicked and the game can finish.
            const bool miss = cards.drawsCount % 4 == 3 && other < 2 * cards.pairsCount;
            clickCard(miss ? other : partner);
            return;
        }
        case PickState::TWO_CARDS_REVEALED:
            if (ending == Ending::CLOSE_TWO_REVEALED && someDraws) {
                pushQuit();
                return;
            }
            // Alternate the two ways of turning cards back.
            pushTurnBack(cards.drawsCount % 2 == 0 ? TurnBack::SPACE_BAR : TurnBack::RIGHT_BUTTON);
            return;
        case PickState::GAME_FINISHED:
            if (ending == Ending::CLOSE_REPLAY) {
                pushQuit();
                return;
            }
            pushClick(kReplayCentre.x, kReplayCentre.y);
            return;
    }
}

std::string brokenInvariant(const GameData* game) {
    const CardsData& cards = game->cards;
    const std::uint32_t n = cards.pairsCount;
    // Widened to 64 bits, so a negative signed count cannot pass for a large unsigned one.
    if (static_cast<std::int64_t>(n) != game->pairsCount) {
        return "the two pair counts differ";
    }
    if (cards.cardValues == nullptr || cards.removedCards == nullptr) {
        return "no deck";
    }
    std::vector<int> seen(n, 0);
    for (std::uint32_t p = 0; p < 2 * n; ++p) {
        const std::int32_t v = cards.cardValues[p];
        // Has to come before the count below, which uses v as an index into n entries.
        if (v < 0 || static_cast<std::uint32_t>(v) >= n) {
            return "picture number out of range at " + std::to_string(p);
        }
        ++seen[static_cast<std::size_t>(v)];
    }
    for (std::uint32_t v = 0; v < n; ++v) {
        if (seen[v] != 2) {
            return "picture " + std::to_string(v) + " appears " + std::to_string(seen[v]) +
                   " times";
        }
    }
    for (std::uint32_t p = 0; p < 2 * n; ++p) {
        // partnerOf finds a valid position here because the loops above proved that each picture
        // appears exactly twice.
        if (cards.removedCards[p] && !cards.removedCards[partnerOf(cards, p)]) {
            return "position " + std::to_string(p) + " removed without its pair";
        }
    }
    for (std::uint32_t index : {cards.firstCardIndex, cards.secondCardIndex}) {
        // 2 * n stands for no card. Larger values are rejected before removedCards is read, so the
        // index stays within the deck.
        if (index != 2 * n && (index > 2 * n || cards.removedCards[index])) {
            return "a picked index is neither no card nor a standing card: " +
                   std::to_string(index);
        }
    }
    // The four states are 0 to 3, and the unsigned cast turns a negative value into a large one
    // that fails as well.
    if (static_cast<std::uint32_t>(cards.pickState) > 3) {
        return "pickState " + std::to_string(static_cast<std::uint32_t>(cards.pickState));
    }
    return "";
}

}  // namespace tavrin_test
