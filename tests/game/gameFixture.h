// Tests that set whole games up: every data file staged, one game at a time in game_, released
// at the latest when the test ends.
#pragma once

#include <cstdint>

#include "game/initGlobalGameData.h"
#include "harness.h"

namespace tavrin_test {

class GameFixture : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        stageAll();
    }
    void TearDown() override {
        release();
        HeadlessTest::TearDown();
    }

    // Sets a game up in game_ as it stands, the renderer drawing in the board green as the game's
    // entry point leaves it.
    void setUpGame(std::int32_t pairs) {
        SDL_SetRenderDrawColor(renderer_, kGreen.r, kGreen.g, kGreen.b, kGreen.a);
        initializeEverything(log_, renderer_, &game_, pairs);
        started_ = true;
    }
    // The same for a kept game, as its first frame finds it: only what that frame draws.
    void setUpKeptGame(const GameSnapshot& kept) {
        SDL_SetRenderDrawColor(renderer_, kGreen.r, kGreen.g, kGreen.b, kGreen.a);
        initializeKeptGame(log_, renderer_, &game_, &kept);
        started_ = true;
    }
    void release() {
        if (started_) {
            freeEverything(&game_);
            started_ = false;
        }
    }

    GameData game_{};

private:
    bool started_ = false;
};

}  // namespace tavrin_test
