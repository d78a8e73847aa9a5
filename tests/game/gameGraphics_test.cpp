// A game's graphics: which files are read, what a missing one leaves behind, the texts and their
// colours, the draws counter, and the release.
#include <SDL_ttf.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/gameGraphics.h"
#include "graphicSlots.h"
#include "harness.h"

namespace {

using tavrin_test::occurrences;

constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};

// Tests stage their data files first and then call load(), which fills game_ and records the pair
// count in pairs_. TearDown hands that same count to the release, so what is freed matches what
// was loaded.
class GameGraphicsTest : public tavrin_test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Puts the slots in a known state before any loading, because TearDown releases them even
        // when a test never calls load().
        initializeSDL_Textures(&game_);
    }
    void TearDown() override {
        // Runs before the base class tears down, as the textures belong to its renderer_.
        freeAllGraphics(&game_, pairs_);
        HeadlessTest::TearDown();
    }

    // The default skips nothing, since i stays below count and so can't reach UINT32_MAX. With
    // (21, 7), faces 0 to 6 and 8 to 20 are staged, 20 files in all.
    void stageFaces(std::uint32_t count, std::uint32_t skipped = UINT32_MAX) {
        for (std::uint32_t i = 0; i < count; ++i) {
            if (i != skipped) {
                stage({"textures/" + std::to_string(i) + ".png"});
            }
        }
    }
    void stageEverythingButFaces(bool withFont = true) {
        stage({"textures/back.png", "textures/btnReplay.png"});
        if (withFont) {
            stage({"fonts/arial.ttf"});
        }
    }
    void load(std::uint32_t pairs) {
        pairs_ = pairs;
        loadGraphicsMain(log_, renderer_, &game_, pairs);
    }

    // The slot holds exactly this text, as the game font renders it in this colour.
    void expectShowsText(const ComboTexture& slot, const char* text, SDL_Color colour) {
        EXPECT_TRUE(showsText(slot, 20, text, colour)) << "not \"" << text << "\"";
        // These zeros remain if the query fails, so a slot claiming a real size without a texture
        // fails the comparison.
        int textureW = 0;
        int textureH = 0;
        SDL_QueryTexture(slot.texture, nullptr, nullptr, &textureW, &textureH);
        EXPECT_EQ(textureW, slot.w);
        EXPECT_EQ(textureH, slot.h);
    }

    GameData game_{};
    std::uint32_t pairs_ = 0;
};

TEST_F(GameGraphicsTest, TwentyOnePairsReadFacesZeroToTwentyAndFillEverySlot) {
    stageFaces(21);
    stageEverythingButFaces();
    load(21);
    EXPECT_EQ(logText(), "");
    expectHeld(textSlots(game_), true);
    expectHeld(imageSlots(game_), true);
    // An assert, not an expect: the loop below would otherwise index a null pointer.
    ASSERT_NE(game_.cardFaces, nullptr);
    for (int i = 0; i < 21; ++i) {
        EXPECT_NE(game_.cardFaces[i], nullptr) << "face " << i;
    }
}

TEST_F(GameGraphicsTest, MissingFaceIsLoggedByItsPathAndLeavesOnlyItsSlotEmpty) {
    stageFaces(21, 7);
    stageEverythingButFaces();
    load(21);
    const std::string log = logText();
    // Searching backwards from position 0 can match only at the very start, so the result is 0 for
    // this prefix and npos for anything else. The reason that follows comes from the library and
    // isn't pinned here.
    EXPECT_EQ(log.rfind("Error: couldn't create SDL_Surface with the following texture path: "
                        "textures/7.png , due to error: ",
                        0),
              0u)
        << log;
    EXPECT_EQ(occurrences(log, "Error"), 1u) << log;
    EXPECT_EQ(log.find('\n'), std::string::npos) << log;
    ASSERT_NE(game_.cardFaces, nullptr);
    for (int i = 0; i < 21; ++i) {
        // Face 7 keeps its place as a null entry; the later faces don't move down to fill it.
        if (i == 7) {
            EXPECT_EQ(game_.cardFaces[i], nullptr);
        } else {
            EXPECT_NE(game_.cardFaces[i], nullptr) << "face " << i;
        }
    }
    expectHeld(textSlots(game_), true);
    expectHeld(imageSlots(game_), true);
}

TEST_F(GameGraphicsTest, MissingFontIsLoggedTwiceOnOneLineAndLeavesNoTextButTheImages) {
    stageFaces(21);
    stageEverythingButFaces(false);
    load(21);
    const std::string log = logText();
    // Repeats the failing open to obtain the library's own error text, which must be read before
    // another call replaces it.
    ASSERT_EQ(TTF_OpenFont("fonts/arial.ttf", 20), nullptr);
    const std::string reason = SDL_GetError();
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(log, "Error: couldn't open the following font: fonts/arial.ttf because: " + reason +
                       "Error: couldn't load 'fonts/arial.ttf' font due to error: " + reason);

    expectHeld(textSlots(game_), false);
    expectHeld(imageSlots(game_), true);
    ASSERT_NE(game_.cardFaces, nullptr);
    // Index 20 is the last of the 21 faces, so the missing font didn't cut the face loading short.
    EXPECT_NE(game_.cardFaces[20], nullptr);
}

TEST_F(GameGraphicsTest, MessagesAndCounterAreRenderedInTheirTextsAndColours) {
    stageFaces(21);
    stageEverythingButFaces();
    load(21);
    struct Expected {
        const ComboTexture* slot;
        const char* text;
        SDL_Color colour;
    };
    // Loading alone must already render the counter, at 0, with no call to computeTriesNumber.
    const Expected texts[] = {
        {&game_.whatAPityText, "He non, Dommage...", kRed},
        {&game_.wellDoneText, "Bien joué !", kWhite},
        {&game_.allFoundText, "Vous avez tout trouvé, bien joué", kBlue},
        {&game_.hideCardsText,
         "Appuyez sur 'espace' ou le bouton droit de la souris pour cacher les cartes", kWhite},
        {&game_.drawsCountText, "Pioches effectuees: 0", kBlue},
    };
    for (const Expected& expected : texts) {
        SCOPED_TRACE(expected.text);
        expectShowsText(*expected.slot, expected.text, expected.colour);
    }
}

TEST_F(GameGraphicsTest, MessageThatCannotBeMadeIsLoggedAndAnEmptyOneCannotBeRendered) {
    TTF_Font* font = openStagedFont(20);
    ASSERT_NE(font, nullptr);
    // No renderer: the text renders, but no texture can be made of it.
    ComboTexture noTexture{nullptr, -1, -1};
    loadSingleTextTexture(log_, nullptr, &noTexture, "Bien joué !", font, kWhite);
    // Copied at once, because the second failure below overwrites the library's error text.
    const std::string textureReason = SDL_GetError();
    EXPECT_EQ(noTexture.texture, nullptr);
    // The slot started at -1 by -1, so a matching size proves that the dimensions are written even
    // though no texture was made.
    EXPECT_TRUE(tavrin_test::hasSizeOfText(noTexture, font, "Bien joué !"));
    // An empty text gives no surface: the slot is left exactly as it was.
    ComboTexture noSurface{nullptr, 5, 6};
    loadSingleTextTexture(log_, renderer_, &noSurface, "", font, kWhite);
    const std::string surfaceReason = SDL_GetError();
    EXPECT_EQ(noSurface.texture, nullptr);
    EXPECT_EQ(noSurface.w, 5);
    EXPECT_EQ(noSurface.h, 6);
    // Without these checks, two blank reasons would still satisfy the log comparison below.
    EXPECT_FALSE(textureReason.empty());
    EXPECT_FALSE(surfaceReason.empty());
    EXPECT_EQ(logText(),
              "Error: couldn't create text SDL_Texture with text Bien joué ! , due to error: " +
                  textureReason +
                  "Error: couldn't create text SDL_Surface texture due to error: " + surfaceReason);
}

TEST_F(GameGraphicsTest, CounterIsRenderedAgainForEachDrawCount) {
    stageFaces(21);
    stageEverythingButFaces();
    load(21);
    struct Count {
        std::uint32_t draws;
        const char* text;
    };
    // The last count is the largest 32-bit unsigned value; formatted as signed, it would read -1.
    const Count counts[] = {
        {1, "Pioches effectuees: 1"},
        {21, "Pioches effectuees: 21"},
        {4294967295u, "Pioches effectuees: 4294967295"},
    };
    for (const Count& count : counts) {
        SCOPED_TRACE(count.text);
        // Every round reuses one slot and the font that load() left open, so each new text has to
        // replace the one before.
        computeTriesNumber(renderer_, &game_.drawsCountText, count.draws, game_.font);
        expectShowsText(game_.drawsCountText, count.text, kBlue);
    }
}

TEST_F(GameGraphicsTest, ReleaseEmptiesEverySlotAndASecondReleaseDoesNothing) {
    stageFaces(21);
    stageEverythingButFaces();
    load(21);
    // Round 0 frees loaded graphics and round 1 meets slots already emptied. TearDown then
    // releases once more, with pairs_ still 21.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        freeAllGraphics(&game_, 21);
        expectEveryGraphicSlotEmpty(game_);
    }
}

}  // namespace
