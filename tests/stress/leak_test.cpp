// A hundred games through the title screen: nothing the program makes outlives its screen, and
// the title screen is left exactly as it was by every game.
#include <array>
#include <vector>

#include "program_fixture.h"
#include "shell/initialize.h"

namespace {

using namespace tavrin_test;

std::set<SDL_Texture*> menuTextures(const MenuScreen* menu) {
    std::set<SDL_Texture*> textures;
    for (const ComboTexture* slot :
         {&menu->title, &menu->easyButton, &menu->averageButton, &menu->hardButton,
          &menu->vignetteFaces[0], &menu->vignetteFaces[1], &menu->vignetteFaces[2],
          &menu->vignetteFaces[3], &menu->vignetteBack}) {
        if (slot->texture != nullptr) {
            textures.insert(slot->texture);
        }
    }
    return textures;
}

// What a game must leave untouched on the title screen.
struct MenuSnapshot {
    std::set<SDL_Texture*> textures;
    std::uint32_t currentVignette;
    std::array<VignetteData, 4> vignettes;
    DelayStruct animationDelay;

    static MenuSnapshot of(const MenuScreen* menu) {
        return {menuTextures(menu), menu->currentVignette, menu->vignettes, menu->animationDelay};
    }
    bool operator==(const MenuSnapshot& other) const {
        auto sameVignette = [](const VignetteData& a, const VignetteData& b) {
            return a.x == b.x && a.y == b.y && a.sequence == b.sequence && a.side == b.side &&
                   a.width == b.width;
        };
        for (std::size_t i = 0; i < vignettes.size(); ++i) {
            if (!sameVignette(vignettes[i], other.vignettes[i])) {
                return false;
            }
        }
        return textures == other.textures && currentVignette == other.currentVignette &&
               animationDelay.previousTicks == other.animationDelay.previousTicks;
    }
};

TEST_F(ProgramTest, HundredGamesReleaseEveryTextureAndLeaveTheTitleScreenAsItWas) {
    stageAllDataFiles(workDir());
    std::vector<GamePlan> plan;
    const std::array<Ending, 5> closings{Ending::CLOSE_WAITING_FIRST, Ending::CLOSE_WAITING_SECOND,
                                         Ending::CLOSE_TWO_REVEALED, Ending::CLOSE_REPLAY,
                                         Ending::ESCAPE_WAITING_SECOND};
    for (int i = 0; i < 100; ++i) {
        const std::int32_t pairs = std::array<std::int32_t, 3>{21, 42, 63}[i % 3];
        // Mostly won games; every tenth leaves in another way, in every state of a turn.
        const Ending ending = i % 10 == 4 ? closings[(i / 10) % closings.size()] : Ending::WIN;
        plan.push_back({pairs, ending});
    }
    Player player(plan);
    player.install();

    MenuSnapshot before{};
    std::size_t won = 0;
    driver().afterGameSetUp = [&](GameData* game) {
        ASSERT_NE(driver().menu, nullptr);
        EXPECT_EQ(game->pairsCount, player.current().pairs);
        before = MenuSnapshot::of(driver().menu);
    };
    driver().beforeGameRelease = [&](GameData* game) {
        if (player.current().ending == Ending::WIN) {
            EXPECT_EQ(game->cards.pickState, PickState::GAME_FINISHED);
            won += game->cards.pickState == PickState::GAME_FINISHED ? 1 : 0;
        }
    };
    driver().afterGameRelease = [&] {
        // Only the title screen's own textures are left, and it stands where it stood.
        EXPECT_EQ(driver().liveTextures, menuTextures(driver().menu));
        EXPECT_TRUE(MenuSnapshot::of(driver().menu) == before) << "game " << driver().gamesStarted;
        EXPECT_TRUE(driver().liveFonts.empty());
    };

    int runs = 0;
    while (!player.done() && runs < 100) {
        runGame();
        ++runs;
        EXPECT_TRUE(driver().liveTextures.empty()) << "after run " << runs;
        EXPECT_TRUE(driver().liveFonts.empty()) << "after run " << runs;
    }
    EXPECT_EQ(driver().gamesStarted, 100u);
    EXPECT_EQ(driver().gamesReleased, 100u);
    EXPECT_EQ(won, 90u);
    // Each closing ends the program; the last run ends on the title screen with Escape.
    EXPECT_EQ(runs, 11);
    EXPECT_GT(driver().texturesCreated, 100u * 20u);
    EXPECT_TRUE(driver().liveTextures.empty());
    EXPECT_EQ(log(), "SDL2 was properly initialized\nSDL2 TTF was properly initialized\n");
}

}  // namespace
