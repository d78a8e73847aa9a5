// Random input through the title screen and games, with the game's invariants checked after
// every turn of every loop. TAVRIN_MONKEY_SECONDS sets the time budget, TAVRIN_MONKEY_SEED the
// seed (printed on failure, so a failing run can be replayed).
#include <chrono>
#include <cstdlib>
#include <random>

#include "program_fixture.h"
#include "shell/initialize.h"

namespace {

using namespace tavrin_test;

int envOr(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : fallback;
}

class Monkey {
public:
    explicit Monkey(unsigned seed) : random_(seed) {}

    // The hook runs before the loop drains its events, so the check sees what the previous turn
    // left, and the events pushed here are handled afterwards. On the title screen game is null:
    // the check and the purposeful move are skipped and only random events are made.
    void turn() {
        GameData* game = driver().game;
        if (game != nullptr) {
            // A fatal assertion in check leaves only check itself. This turn still pushes its
            // events, and the run is ended by the test of failed() in the next turn's hook.
            check(game);
        }
        // Some turns play with purpose, so that games are won and the replay screen is reached.
        if (game != nullptr && chance(40)) {
            purposefulMove(game);
        }
        const int events = pick(0, 4);
        for (int i = 0; i < events; ++i) {
            oneEvent(game);
        }
    }

    // Must run before the first check of each new game. Had the last game ended at 30 draws, a
    // fresh count of 0 would look like a draws count that went down. The two totals are kept,
    // since they sum over the whole run.
    void gameStarted(GameData* game) {
        lastDraws_ = game->cards.drawsCount;
        completedDraws_ = 0;
        lastState_ = game->cards.pickState;
        const std::string broken = brokenInvariant(game);
        EXPECT_EQ(broken, "") << "right after the deal";
        EXPECT_EQ(game->cards.drawsCount, 0u);
    }

    std::size_t draws() const { return totalDraws_; }
    std::size_t gamesFinished() const { return gamesFinished_; }
    bool failed() const { return ::testing::Test::HasFailure(); }

private:
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool chance(int percent) { return pick(0, 99) < percent; }

    // Keeps its own count of draws from the changes of state and compares it with the game's, so
    // it relies on being called each turn: a change missed between two calls would leave the
    // counts apart.
    void check(GameData* game) {
        const std::string broken = brokenInvariant(game);
        ASSERT_EQ(broken, "");
        const PickState state = game->cards.pickState;
        // One handler a turn: a draw is complete exactly when the second card is taken.
        if (lastState_ == PickState::WAITING_SECOND_CARD &&
            state == PickState::TWO_CARDS_REVEALED) {
            ++completedDraws_;
            ++totalDraws_;
        }
        // The replay screen lasts for many turns, so only the change into it is counted, not the
        // state.
        if (lastState_ != PickState::GAME_FINISHED && state == PickState::GAME_FINISHED) {
            ++gamesFinished_;
        }
        ASSERT_GE(game->cards.drawsCount, lastDraws_) << "the draws count went down";
        // If four draws were complete and the second card has just been taken, completedDraws_ is
        // now 5 and the game must say 5 too.
        ASSERT_EQ(game->cards.drawsCount, completedDraws_);
        lastDraws_ = game->cards.drawsCount;
        lastState_ = state;
    }

    // Makes at most the one move that suits the current state, reading the card values directly
    // instead of remembering what was shown.
    void purposefulMove(GameData* game) {
        const CardsData& cards = game->cards;
        const std::uint32_t positions = 2 * cards.pairsCount;
        switch (cards.pickState) {
            case PickState::WAITING_FIRST_CARD: {
                const auto p = static_cast<std::uint32_t>(pick(0, static_cast<int>(positions) - 1));
                // Landing on a removed card wastes the move. With few cards left this happens
                // often, and a later turn simply tries another position.
                if (!cards.removedCards[p]) {
                    clickAt(cardCentre(p));
                }
                break;
            }
            case PickState::WAITING_SECOND_CARD:
                for (std::uint32_t p = 0; p < positions; ++p) {
                    // The first card has the wanted value as well, so it must be left out or it
                    // would be clicked again in place of its partner.
                    if (p != cards.firstCardIndex &&
                        cards.cardValues[p] == cards.cardValues[cards.firstCardIndex]) {
                        clickAt(cardCentre(p));
                    }
                }
                break;
            case PickState::TWO_CARDS_REVEALED:
                pushTurnBack(chance(50) ? TurnBack::SPACE_BAR : TurnBack::RIGHT_BUTTON);
                break;
            case PickState::GAME_FINISHED:
                clickAt(kReplayCentre);
                break;
        }
    }

    static void clickAt(SDL_Point point) { pushClick(point.x, point.y); }

    // One roll from 0 to 99 is held against rising limits, so each share is the gap between two
    // limits: 35 in 100 are motions, 27 left button, 10 right button, 8 a random button, 10 space,
    // 7 other keys, 2 Escape and 1 quit. A roll of 65, for one, gives the right button.
    void oneEvent(GameData* game) {
        const int kind = pick(0, 99);
        if (kind < 35) {
            // Mostly over the cards, sometimes anywhere, outside the window or negative.
            if (game != nullptr && chance(70)) {
                const SDL_Point centre =
                    cardCentre(static_cast<std::uint32_t>(pick(0, 2 * game->pairsCount - 1)));
                pushMotion(centre.x + pick(-34, 33), centre.y + pick(-34, 33));
            } else if (game == nullptr && chance(30)) {
                const SDL_Point centre =
                    buttonCentreFor(std::array<int, 3>{21, 42, 63}[pick(0, 2)]);
                pushMotion(centre.x + pick(-130, 130), centre.y + pick(-40, 40));
            } else {
                pushMotion(pick(-2000, 3000), pick(-2000, 3000));
            }
        } else if (kind < 62) {
            // Presses and releases are drawn independently, so a press may follow a press with no
            // release between them.
            pushButton(SDL_BUTTON_LEFT, chance(60));
        } else if (kind < 72) {
            pushButton(SDL_BUTTON_RIGHT, chance(60));
        } else if (kind < 80) {
            pushButton(static_cast<Uint8>(pick(0, 255)), chance(50));
        } else if (kind < 90) {
            pushKey(SDLK_SPACE, chance(50));
        } else if (kind < 97) {
            pushKey(std::array<SDL_Keycode, 5>{SDLK_RETURN, SDLK_a, SDLK_LEFT, SDLK_LSHIFT,
                                               SDLK_TAB}[pick(0, 4)],
                    chance(50));
        } else if (kind < 99) {
            // Rare enough that games get to their end.
            if (chance(3)) {
                // About one event in 2400 is an Escape press: 2 in 100, then 3 in 100, then 70 in
                // 100.
                pushKey(SDLK_ESCAPE, chance(70));
            }
        } else if (chance(3)) {
            pushQuit();
        }
    }

    // Every choice draws from this one generator, so an added or removed pick shifts all later
    // ones and an old seed no longer replays the same run.
    std::mt19937 random_;
    std::uint32_t lastDraws_ = 0;
    std::uint32_t completedDraws_ = 0;
    std::size_t totalDraws_ = 0;
    std::size_t gamesFinished_ = 0;
    PickState lastState_ = PickState::WAITING_FIRST_CARD;
};

TEST_F(ProgramTest, RandomInputNeverBreaksTheGame) {
    stageAllDataFiles(workDir());
    // The mask keeps a random seed within a non-negative int, so the printed number comes back
    // unchanged through atoi.
    const unsigned seed = static_cast<unsigned>(
        envOr("TAVRIN_MONKEY_SEED", static_cast<int>(std::random_device{}() & 0x7fffffff)));
    const auto budget = std::chrono::seconds(envOr("TAVRIN_MONKEY_SECONDS", 10));
    SCOPED_TRACE("TAVRIN_MONKEY_SEED=" + std::to_string(seed));
    std::printf("monkey: TAVRIN_MONKEY_SEED=%u\n", seed);

    Monkey monkey(seed);
    const auto start = std::chrono::steady_clock::now();
    bool timeUp = false;
    auto outOfTime = [&] { return std::chrono::steady_clock::now() - start > budget; };
    // The hooks hold references to locals of this test, so no game may run with them once the body
    // has returned.
    driver().beforeEvents = [&](InputState*) {
        timeUp = outOfTime();
        if (timeUp || monkey.failed()) {
            pushQuit();  // ends whichever screen is running, then the program
            return;
        }
        monkey.turn();
    };
    driver().afterGameSetUp = [&](GameData* game) { monkey.gameStarted(game); };

    std::size_t runs = 0;
    // A run also ends when the monkey itself quits or presses Escape, so the program is started
    // again until the budget is spent. outOfTime is asked as well because time may run out after
    // the last hook call.
    while (!timeUp && !outOfTime() && !monkey.failed()) {
        runGame();
        ++runs;
        ASSERT_TRUE(driver().liveTextures.empty());
    }
    // Without this, a monkey stuck on the title screen would pass with no game checked.
    EXPECT_GT(driver().gamesStarted, 0u) << "the monkey never got a game started";
    EXPECT_EQ(driver().gamesStarted, driver().gamesReleased);
    std::printf(
        "monkey: seed %u, %zu program runs, %zu games (%zu to the replay screen), %zu draws\n",
        seed, runs, driver().gamesStarted, monkey.gamesFinished(), monkey.draws());
}

}  // namespace
