// The title screen's record: what it loads and where, what it frees, and the vignettes' flips.
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "harness.h"
#include "menu/levelButtons.h"

namespace {

using Seq = VignetteSequence;
using Side = VignetteSide;

// Fills a MenuScreen through initializeMainMenuGraphics, then reads back its positions, texture
// slots, vignette states and the log. Solid PNGs of distinct sizes are written under the relative
// paths the menu loads, so they must exist before the initialisation runs, and a slot's size then
// tells which file it received. The animation tests start from the same initialisation and set the
// record's previousTicks back in time instead of sleeping. Both fixtures release the record in
// TearDown before the base fixture's own TearDown runs.
void writeSolidPng(const std::string& path, int w, int h) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // A fatal assertion in a void helper returns from the helper only; the calling test goes on
    // and then fails on its own checks.
    ASSERT_NE(surface, nullptr) << SDL_GetError();
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 30, 30, 255));
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(surface);
}

// Each file gets its own size, so that a file landing in the wrong slot shows.
struct SizedFile {
    const char* path;
    int w, h;
};
constexpr SizedFile kMenuImages[] = {
    {"textures/btnEasy.png", 200, 80}, {"textures/btnAverage.png", 201, 75},
    {"textures/btnHard.png", 150, 60}, {"textures/5.png", 11, 12},
    {"textures/17.png", 13, 14},       {"textures/43.png", 15, 16},
    {"textures/53.png", 17, 18},       {"textures/back.png", 19, 20},
};

// The size is checked for empty slots too, so a failed load must leave 0 by 0 and not just a null
// texture.
void expectSlot(const ComboTexture& slot, bool loaded, int w, int h, const char* name) {
    SCOPED_TRACE(name);
    EXPECT_EQ(slot.texture != nullptr, loaded);
    EXPECT_EQ(slot.w, w);
    EXPECT_EQ(slot.h, h);
}

// The quoted paths of the log's lines, each line checked to be a texture load failure.
std::vector<std::string> failedPaths(const std::string& log) {
    std::vector<std::string> paths;
    const std::string prefix = "Error : loading texture file : '";
    std::size_t start = 0;
    while (start < log.size()) {
        const std::size_t end = log.find('\n', start);
        // Without a further newline end is npos, and end - start is still larger than what
        // remains, so substr takes the rest of the log.
        const std::string line = log.substr(start, end - start);
        // rfind with position 0 can match only at the start of the line, which makes this a
        // "starts with" test.
        EXPECT_EQ(line.rfind(prefix, 0), 0u) << line;
        const std::size_t close = line.find("' impossible, reason: ");
        EXPECT_NE(close, std::string::npos) << line;
        // The prefix is 32 characters long. For 'textures/5.png' the closing quote is at 46, so 14
        // characters are taken from 32. The comparison also keeps the unsigned subtraction from
        // wrapping on a malformed line.
        if (close != std::string::npos && close > prefix.size()) {
            paths.push_back(line.substr(prefix.size(), close - prefix.size()));
        }
        EXPECT_NE(end, std::string::npos) << "last line not ended: " << line;
        // Going on would set start to npos + 1, which wraps to 0, and the loop would read the log
        // again without end.
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return paths;
}

class MenuRecordTest : public tavrin_test::HeadlessTest {
protected:
    void TearDown() override {
        // This also runs after a test that has already released the record, so the release has to
        // accept empty slots.
        freeMainMenuRessources(&menu_);
        HeadlessTest::TearDown();
    }

    // skipped is compared with the whole relative path, as in "textures/17.png". A value that
    // matches no table entry leaves nothing out.
    void writeMenuImages(const std::string& skipped = "") {
        for (const SizedFile& file : kMenuImages) {
            if (skipped != file.path) {
                writeSolidPng(file.path, file.w, file.h);
            }
        }
    }

    MenuScreen menu_{};
};

TEST_F(MenuRecordTest, InitialisationLaysOutTheScreen) {
    initializeMainMenuGraphics(log_, renderer_, &menu_);
    // 540 is half the 1080 pixel window width, so title and buttons share the middle axis. The
    // buttons follow each other 128 pixels apart: 292, 420, 548.
    EXPECT_EQ(menu_.titlePosition.x, 540);
    EXPECT_EQ(menu_.titlePosition.y, 64);
    EXPECT_EQ(menu_.easyButtonPosition.x, 540);
    EXPECT_EQ(menu_.easyButtonPosition.y, 292);
    EXPECT_EQ(menu_.averageButtonPosition.x, 540);
    EXPECT_EQ(menu_.averageButtonPosition.y, 420);
    EXPECT_EQ(menu_.hardButtonPosition.x, 540);
    EXPECT_EQ(menu_.hardButtonPosition.y, 548);
    EXPECT_EQ(menu_.currentVignette, 1u);
    // The order is top left, top right, bottom left, bottom right, each centre 128 pixels from its
    // two nearest edges: 1080 - 128 = 952 and 740 - 128 = 612.
    const SDL_Point centres[4] = {{128, 128}, {952, 128}, {128, 612}, {952, 612}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(menu_.vignettes[i].x, centres[i].x);
        EXPECT_EQ(menu_.vignettes[i].y, centres[i].y);
        EXPECT_EQ(menu_.vignettes[i].sequence, Seq::VIGNETTE_SHOWN);
        EXPECT_EQ(menu_.vignettes[i].side, Side::SIDE_RECTO);
        EXPECT_EQ(menu_.vignettes[i].width, 64);
    }
}

TEST_F(MenuRecordTest, WithoutAnyFileEachImageIsLoggedOnceInLoadOrderAndTheTitleIsSilent) {
    initializeMainMenuGraphics(log_, renderer_, &menu_);
    const std::vector<std::string> expected{"textures/btnEasy.png", "textures/btnAverage.png",
                                            "textures/btnHard.png", "textures/5.png",
                                            "textures/17.png",      "textures/43.png",
                                            "textures/53.png",      "textures/back.png"};
    // failedPaths rejects lines of any other form, so this also proves that the missing font adds
    // no line of its own.
    EXPECT_EQ(failedPaths(logText()), expected);
    expectSlot(menu_.title, false, 0, 0, "title");
    expectSlot(menu_.easyButton, false, 0, 0, "easy");
    for (const ComboTexture& face : menu_.vignetteFaces) {
        expectSlot(face, false, 0, 0, "face");
    }
    expectSlot(menu_.vignetteBack, false, 0, 0, "back");
}

TEST_F(MenuRecordTest, EveryFileLandsInItsOwnSlotWithoutAnyLog) {
    writeMenuImages();
    // The title is rendered from this font; with the images alone its slot would stay empty.
    stage({"fonts/arial.ttf"});
    initializeMainMenuGraphics(log_, renderer_, &menu_);
    EXPECT_EQ(logText(), "");
    expectSlot(menu_.easyButton, true, 200, 80, "easy");
    expectSlot(menu_.averageButton, true, 201, 75, "average");
    expectSlot(menu_.hardButton, true, 150, 60, "hard");
    expectSlot(menu_.vignetteFaces[0], true, 13, 14, "face 0 is 17.png");
    expectSlot(menu_.vignetteFaces[1], true, 11, 12, "face 1 is 5.png");
    expectSlot(menu_.vignetteFaces[2], true, 15, 16, "face 2 is 43.png");
    expectSlot(menu_.vignetteFaces[3], true, 17, 18, "face 3 is 53.png");
    expectSlot(menu_.vignetteBack, true, 19, 20, "back");
    EXPECT_TRUE(showsText(menu_.title, 48, "Tavrin", SDL_Color{255, 255, 255, 255}))
        << "the title is not \"Tavrin\" in white at 48 points";
}

TEST_F(MenuRecordTest, OneMissingFaceEmptiesOnlyItsSlot) {
    writeMenuImages("textures/17.png");
    initializeMainMenuGraphics(log_, renderer_, &menu_);
    // The font is not staged here either, but an absent title is silent, so the log holds the one
    // image line.
    EXPECT_EQ(failedPaths(logText()), std::vector<std::string>{"textures/17.png"});
    expectSlot(menu_.vignetteFaces[0], false, 0, 0, "face 0");
    expectSlot(menu_.vignetteFaces[1], true, 11, 12, "face 1");
    expectSlot(menu_.vignetteFaces[2], true, 15, 16, "face 2");
    expectSlot(menu_.vignetteFaces[3], true, 17, 18, "face 3");
    expectSlot(menu_.vignetteBack, true, 19, 20, "back");
}

TEST_F(MenuRecordTest, ReleaseEmptiesEverySlotAndCanBeRepeated) {
    // Leaving one image out makes the release meet an already empty slot among filled ones.
    writeMenuImages("textures/43.png");
    stage({"fonts/arial.ttf"});
    initializeMainMenuGraphics(log_, renderer_, &menu_);
    // The null checks after the release would prove nothing if the title had never been loaded.
    ASSERT_NE(menu_.title.texture, nullptr);
    freeMainMenuRessources(&menu_);
    const ComboTexture* slots[] = {&menu_.title,
                                   &menu_.easyButton,
                                   &menu_.averageButton,
                                   &menu_.hardButton,
                                   &menu_.vignetteFaces[0],
                                   &menu_.vignetteFaces[1],
                                   &menu_.vignetteFaces[2],
                                   &menu_.vignetteFaces[3],
                                   &menu_.vignetteBack};
    for (const ComboTexture* slot : slots) {
        EXPECT_EQ(slot->texture, nullptr);
    }
    freeMainMenuRessources(&menu_);  // and once more from TearDown
}

// The flip animation, with the clock driven through animationDelay.
class VignetteAnimationTest : public tavrin_test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // No files are staged, so the image slots stay empty; the animation tests look only at
        // sequence, side, width and ticks.
        initializeMainMenuGraphics(log_, renderer_, &menu_);
    }
    void TearDown() override {
        freeMainMenuRessources(&menu_);
        HeadlessTest::TearDown();
    }

    // One call with the last step `agoMs` before now; repeated if the clock ticked meanwhile,
    // so that the animation sees exactly agoMs.
    void callAfter(std::uint64_t agoMs) {
        for (;;) {
            // A snapshot of the whole record, so that a call which saw a later tick can be undone
            // completely, including width, side and currentVignette.
            const MenuScreen saved = menu_;
            const std::uint64_t now = SDL_GetTicks64();
            // The subtraction is unsigned. Early in the process, say at tick 200 with agoMs 5000,
            // it wraps, yet now minus the result in 64 bits is still 5000.
            menu_.animationDelay.previousTicks = now - agoMs;
            updateVignettesAnimation(&menu_);
            // currentTicks equals now when the animation read the clock within the same
            // millisecond. It stays older when the call only started a turn and read no clock, and
            // that is accepted as well.
            if (menu_.animationDelay.currentTicks <= now) {
                return;
            }
            menu_ = saved;
        }
    }
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            // 10 ms is the shortest delay that gives a step, so each call changes the width by
            // exactly one.
            callAfter(10);
        }
    }

    void expectVignette(std::size_t i, Seq sequence, Side side, int width) {
        SCOPED_TRACE("vignette " + std::to_string(i));
        EXPECT_EQ(menu_.vignettes[i].sequence, sequence);
        EXPECT_EQ(menu_.vignettes[i].side, side);
        EXPECT_EQ(menu_.vignettes[i].width, width);
    }

    MenuScreen menu_{};
};

TEST_F(VignetteAnimationTest, FirstCallOnlyStartsTheTurnWithoutReadingTheClock) {
    // Arbitrary values, current first and previous second: a read of the clock would overwrite
    // 123, and a step would make the two equal.
    menu_.animationDelay = {123, 456};
    updateVignettesAnimation(&menu_);
    expectVignette(1, Seq::VIGNETTE_HIDING, Side::SIDE_RECTO, 64);
    EXPECT_EQ(menu_.animationDelay.currentTicks, 123u);
    EXPECT_EQ(menu_.animationDelay.previousTicks, 456u);
    EXPECT_EQ(menu_.currentVignette, 1u);
    expectVignette(0, Seq::VIGNETTE_SHOWN, Side::SIDE_RECTO, 64);
}

TEST_F(VignetteAnimationTest, StepsComeEveryTenMilliseconds) {
    updateVignettesAnimation(&menu_);
    callAfter(9);
    expectVignette(1, Seq::VIGNETTE_HIDING, Side::SIDE_RECTO, 64);
    // A call that comes too early must leave previousTicks alone. Moving it on each call would
    // keep a fast frame loop from ever reaching 10 ms.
    EXPECT_NE(menu_.animationDelay.previousTicks, menu_.animationDelay.currentTicks);
    callAfter(10);
    expectVignette(1, Seq::VIGNETTE_HIDING, Side::SIDE_RECTO, 63);
    EXPECT_EQ(menu_.animationDelay.previousTicks, menu_.animationDelay.currentTicks);
}

TEST_F(VignetteAnimationTest, LongPauseGivesOneStepWithoutCatchingUp) {
    updateVignettesAnimation(&menu_);
    const std::uint64_t before = SDL_GetTicks64();
    callAfter(5000);
    expectVignette(1, Seq::VIGNETTE_HIDING, Side::SIDE_RECTO, 63);
    // The next step is due 10 ms after this one, not 10 ms after the pause began.
    EXPECT_EQ(menu_.animationDelay.previousTicks, menu_.animationDelay.currentTicks);
    // Had previousTicks only advanced by 10 from its old value, it would lie 4990 ms before the
    // call, and the following calls would step at once to catch up.
    EXPECT_GE(menu_.animationDelay.previousTicks, before);
}

TEST_F(VignetteAnimationTest, HidingNarrowsToZeroThenWidensOnTheBack) {
    updateVignettesAnimation(&menu_);
    // A turn takes 128 steps: 64 down to 0, then 64 up again. The side changes on the step that
    // reaches 0, while the vignette has no visible width.
    steps(63);
    expectVignette(1, Seq::VIGNETTE_HIDING, Side::SIDE_RECTO, 1);
    steps(1);
    expectVignette(1, Seq::VIGNETTE_HIDING, Side::SIDE_VERSO, 0);
    steps(63);
    expectVignette(1, Seq::VIGNETTE_HIDING, Side::SIDE_VERSO, 63);
    EXPECT_EQ(menu_.currentVignette, 1u);
    steps(1);
    expectVignette(1, Seq::VIGNETTE_HIDDEN, Side::SIDE_VERSO, 64);
    // The turn passes on in the same step that restores the full width, not in a later call.
    EXPECT_EQ(menu_.currentVignette, 2u);
    for (std::size_t other : {0u, 2u, 3u}) {
        expectVignette(other, Seq::VIGNETTE_SHOWN, Side::SIDE_RECTO, 64);
    }
}

TEST_F(VignetteAnimationTest, AFullCycleHidesThenRevealsInTurnFromTheSecond) {
    struct Turn {
        std::uint32_t vignette;
        Seq during;
        Side halfwaySide;  // at width 0
        Seq after;
        Side afterSide;
        std::uint32_t next;
    };
    // Four turns hide vignettes 1, 2, 3 and 0, then four reveal them in the same order. The
    // direction follows from each vignette's own state, hidden or shown.
    const Turn turns[] = {
        {1, Seq::VIGNETTE_HIDING, Side::SIDE_VERSO, Seq::VIGNETTE_HIDDEN, Side::SIDE_VERSO, 2},
        {2, Seq::VIGNETTE_HIDING, Side::SIDE_VERSO, Seq::VIGNETTE_HIDDEN, Side::SIDE_VERSO, 3},
        {3, Seq::VIGNETTE_HIDING, Side::SIDE_VERSO, Seq::VIGNETTE_HIDDEN, Side::SIDE_VERSO, 0},
        {0, Seq::VIGNETTE_HIDING, Side::SIDE_VERSO, Seq::VIGNETTE_HIDDEN, Side::SIDE_VERSO, 1},
        {1, Seq::VIGNETTE_REVEALING, Side::SIDE_RECTO, Seq::VIGNETTE_SHOWN, Side::SIDE_RECTO, 2},
        {2, Seq::VIGNETTE_REVEALING, Side::SIDE_RECTO, Seq::VIGNETTE_SHOWN, Side::SIDE_RECTO, 3},
        {3, Seq::VIGNETTE_REVEALING, Side::SIDE_RECTO, Seq::VIGNETTE_SHOWN, Side::SIDE_RECTO, 0},
        {0, Seq::VIGNETTE_REVEALING, Side::SIDE_RECTO, Seq::VIGNETTE_SHOWN, Side::SIDE_RECTO, 1},
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE("turn of vignette " + std::to_string(turn.vignette));
        // Fatal, because the rest of the turn would otherwise be checked against the wrong
        // vignette.
        ASSERT_EQ(menu_.currentVignette, turn.vignette);
        // Taken by value, since the record changes during the turn and the old side is still
        // expected right after its start.
        const VignetteData before = menu_.vignettes[turn.vignette];
        // Due for a step, yet the call that starts a turn only changes its sequence.
        callAfter(10);
        expectVignette(turn.vignette, turn.during, before.side, 64);
        steps(64);
        expectVignette(turn.vignette, turn.during, turn.halfwaySide, 0);
        steps(64);
        expectVignette(turn.vignette, turn.after, turn.afterSide, 64);
        EXPECT_EQ(menu_.currentVignette, turn.next);
    }
}

TEST(GotoNextVignetteTest, CountsRoundTheFourVignettes) {
    // Values past the last vignette also go to 0. A plain (n + 1) % 4 would give 1 for 4 and 2 for
    // 9, so these two cases rule it out.
    const std::uint32_t cases[][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 0}, {9, 0}};
    for (const auto& c : cases) {
        std::uint32_t current = c[0];
        gotoNextVignette(&current);
        EXPECT_EQ(current, c[1]) << "from " << c[0];
    }
}

}  // namespace
