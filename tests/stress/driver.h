// Drives the real program in-process: the linker routes a few calls through this file (see
// tests/CMakeLists.txt, --wrap), so a test can watch every texture and font the program makes,
// see the game and menu records it works on, and choose the events of each loop turn.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "events.h"
#include "game/gameData.h"
#include "menu/levelButtons.h"
#include "shell/user.h"

namespace tavrin_test {

struct DriverState {
    std::set<SDL_Texture*> liveTextures;
    std::set<TTF_Font*> liveFonts;
    std::size_t texturesCreated = 0;
    MenuScreen* menu = nullptr;  // while the title screen is set up
    GameData* game = nullptr;    // while a game is set up
    std::size_t gamesStarted = 0;
    std::size_t gamesReleased = 0;
    // Called at the start of every turn of every loop, before the events are drained: the place
    // to push this turn's events and to check what the previous turn left.
    std::function<void(InputState*)> beforeEvents;
    std::function<void(GameData*)> afterGameSetUp;
    std::function<void(GameData*)> beforeGameRelease;
    std::function<void()> afterGameRelease;
};

DriverState& driver();
void resetDriver();

// Centre of a board position on screen.
SDL_Point cardCentre(std::uint32_t position);
// The two ways of turning shown cards back.
enum class TurnBack { SPACE_BAR, RIGHT_BUTTON };
// Release, then press: the press stays down until the next turn's release.
void pushTurnBack(TurnBack way);

}  // namespace tavrin_test

namespace tavrin_test {

// How a scripted game ends.
enum class Ending {
    WIN,                    // every pair found, then the replay button
    CLOSE_WAITING_FIRST,    // a close request while no card is up (after a few draws)
    CLOSE_WAITING_SECOND,   // a close request with one card up
    CLOSE_TWO_REVEALED,     // a close request with two cards up
    CLOSE_REPLAY,           // a close request on the replay screen
    ESCAPE_WAITING_SECOND,  // Escape with one card up
};

struct GamePlan {
    std::int32_t pairs;
    Ending ending;
};

// Plays planned games through the title screen like a person would: presses the difficulty
// button, finds the pairs (with a miss now and then), turns cards back with the space bar or
// the right button, and leaves as planned. Presses Escape on the title screen once the plan is
// done. A game that ends with a close or Escape ends the program: call runGame again to go on.
class Player {
public:
    explicit Player(std::vector<GamePlan> plan) : plan_(std::move(plan)) {}
    // Takes over driver().beforeEvents.
    void install();
    bool done() const { return driver().gamesStarted >= plan_.size(); }
    const GamePlan& current() const { return plan_[driver().gamesStarted - 1]; }

private:
    void menuTurn();
    void gameTurn(GameData* game);
    std::vector<GamePlan> plan_;
};

// Where the title screen's buttons and the replay button are centred.
SDL_Point buttonCentreFor(std::int32_t pairs);
constexpr SDL_Point kReplayCentre{540, 370};

// Checks the game's invariants; returns a description of the first one broken, or "".
std::string brokenInvariant(const GameData* game);

}  // namespace tavrin_test
