// Loading images, fonts and texts into textures, their failure logs, release and centred drawing.
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <filesystem>
#include <string>

#include "harness.h"
#include "shell/loadSDL2.h"

namespace {

// Runs the image, text, font and plain texture loaders with files that are present or left out,
// then compares the returned pointer or slot and the exact log text. The reason from SDL_GetError
// is copied right after each failing call, because a later failure replaces it and the expected
// message is built from it. Drawing is checked twice, by the rectangle handed back and by pixels
// read from the canvas, where red images lie on a green ground. Some messages end with a newline
// and others do not, and the expectations pin that down too.
constexpr SDL_Color kRed{255, 0, 0, 255};

class LoaderTest : public tavrin_test::HeadlessTest {
protected:
    // A solid PNG of an exact size, written into the scratch directory.
    static void writeSolidPng(const std::string& path, int w, int h, SDL_Color colour) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(surface, nullptr) << SDL_GetError();
        SDL_FillRect(surface, nullptr,
                     SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
        ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << SDL_GetError();
        SDL_FreeSurface(surface);
    }

    void clearCanvas() {
        // The pixels around a drawn image are later compared with tavrin_test::kGreen, so this
        // colour has to match it.
        SDL_SetRenderDrawColor(renderer_, 0, 127, 14, 255);
        SDL_RenderClear(renderer_);
    }
};

TEST_F(LoaderTest, MissingImageLogsItsPathAndReasonAndLeavesAnEmptySlot) {
    // The load is expected to replace the slot's pointer without destroying the old texture, so
    // the test keeps its own pointer and destroys the texture at the end.
    SDL_Texture* previous =
        SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    // The sizes start away from zero, so the zeros checked below must have been written by the
    // failed load.
    ComboTexture combo{previous, 33, 44};
    loadComboTextures(log_, renderer_, "textures/nope.png", &combo);
    const std::string reason = SDL_GetError();
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(logText(), "Error : loading texture file : 'textures/nope.png' impossible, reason: " +
                             reason + "\n");
    EXPECT_EQ(combo.texture, nullptr);
    EXPECT_EQ(combo.w, 0);
    EXPECT_EQ(combo.h, 0);
    SDL_DestroyTexture(previous);
}

TEST_F(LoaderTest, LoadedImageKeepsItsTextureAndImageSize) {
    writeSolidPng("textures/wide.png", 201, 75, kRed);
    ComboTexture combo{nullptr, -1, -1};
    loadComboTextures(log_, renderer_, "textures/wide.png", &combo);
    ASSERT_NE(combo.texture, nullptr);
    EXPECT_EQ(combo.w, 201);
    EXPECT_EQ(combo.h, 75);
    int w = 0;
    int h = 0;
    SDL_QueryTexture(combo.texture, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 201);
    EXPECT_EQ(h, 75);
    EXPECT_EQ(logText(), "");

    // The release sets the pointer to null, and that is how the second call knows there is nothing
    // left to destroy.
    freeComboTextureIfAny(&combo);
    EXPECT_EQ(combo.texture, nullptr);
    freeComboTextureIfAny(&combo);
    EXPECT_EQ(combo.texture, nullptr);
}

// Without a renderer the image loads but no texture can be made from it.
TEST_F(LoaderTest, ImageThatCannotBecomeATextureIsLoggedAndKeepsItsSize) {
    writeSolidPng("textures/wide.png", 201, 75, kRed);
    ComboTexture combo{nullptr, -1, -1};
    loadComboTextures(log_, nullptr, "textures/wide.png", &combo);
    const std::string comboReason = SDL_GetError();
    EXPECT_EQ(combo.texture, nullptr);
    // The size comes from the image, so it is set even though no texture was made. Whether a slot
    // can be drawn has to be told from its pointer, not from its size.
    EXPECT_EQ(combo.w, 201);
    EXPECT_EQ(combo.h, 75);
    EXPECT_EQ(loadSDLTexture(log_, nullptr, "textures/wide.png"), nullptr);
    const std::string plainReason = SDL_GetError();
    EXPECT_FALSE(comboReason.empty());
    // The two loaders word the same failure differently: the message for the slot ends with a
    // newline, the one for the plain texture does not.
    EXPECT_EQ(logText(),
              "Error: loading SDL_Texture from file: textures/wide.png impossible, reason: " +
                  comboReason +
                  "\nError: couldn't create SDL_Texture with prior texture path: "
                  "textures/wide.png, due to error: " +
                  plainReason);
}

TEST_F(LoaderTest, TextTakesItsRenderedSizeAndWithoutAFontOrASurfaceLeavesAnEmptySlot) {
    TTF_Font* font = openStagedFont(48);
    ASSERT_NE(font, nullptr);
    struct Case {
        const char* what;
        TTF_Font* font;
        const char* text;
        bool made;
        const char* log;
    };
    const Case cases[] = {
        {"a text with a font", font, "Tavrin", true, ""},
        {"no font: silent", nullptr, "Tavrin", false, ""},
        // An empty text renders to no surface at all; the message has no newline.
        {"nothing to render", font, "", false,
         "Error: couldn't create a SDL_Surface with text: '' ."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log grows from case to case, so only the part added after this length belongs to the
        // current one.
        const std::size_t logged = logText().size();
        // Stale sizes again: both failing cases must reset 7 by 7 to zero, including the silent
        // one without a font.
        ComboTexture combo{nullptr, 7, 7};
        loadBlendedTextTexture(log_, renderer_, c.font, c.text, SDL_Color{255, 255, 255, 255},
                               &combo);
        EXPECT_EQ(logText().substr(logged), c.log);
        if (c.made) {
            EXPECT_NE(combo.texture, nullptr);
            EXPECT_TRUE(tavrin_test::hasSizeOfText(combo, font, c.text));
            freeComboTextureIfAny(&combo);
        } else {
            EXPECT_EQ(combo.texture, nullptr);
            EXPECT_EQ(combo.w, 0);
            EXPECT_EQ(combo.h, 0);
        }
    }
}

TEST_F(LoaderTest, EmptySlotDrawsNothingAndLeavesTheRectangleAlone) {
    clearCanvas();
    // A null texture with a plausible size: the pointer alone must decide that nothing is drawn.
    ComboTexture empty{nullptr, 201, 75};
    const SDL_Point centre{540, 292};
    SDL_Rect rectangle{1, 2, 3, 4};
    drawComboToCenter(renderer_, &empty, &centre, &rectangle);
    EXPECT_EQ(rectangle.x, 1);
    EXPECT_EQ(rectangle.y, 2);
    EXPECT_EQ(rectangle.w, 3);
    EXPECT_EQ(rectangle.h, 4);
    expectCanvas(540, 292, tavrin_test::kGreen);
}

TEST_F(LoaderTest, ImagesAreDrawnCentredWithTheOddPixelRightOfAndBelowTheCentre) {
    struct Case {
        int w, h;
        SDL_Rect expected;
    };
    // Half the size, rounded down, is taken from the centre. For 201x75 that is 540 - 100 = 440
    // and 292 - 37 = 255; for 1x1 nothing is taken off, so the pixel is the centre itself.
    const Case cases[] = {
        {201, 75, {440, 255, 201, 75}},
        {200, 80, {440, 252, 200, 80}},
        {1, 1, {540, 292, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        // Each case overwrites the same file, so it has to be written before the load below.
        writeSolidPng("textures/button.png", c.w, c.h, kRed);
        ComboTexture combo{nullptr, 0, 0};
        loadComboTextures(log_, renderer_, "textures/button.png", &combo);
        ASSERT_NE(combo.texture, nullptr);
        clearCanvas();
        const SDL_Point centre{540, 292};
        SDL_Rect rectangle{};
        drawComboToCenter(renderer_, &combo, &centre, &rectangle);
        // The texture can go before the checks, because the rectangle and the canvas already hold
        // the result.
        freeComboTextureIfAny(&combo);

        const SDL_Rect& r = c.expected;
        EXPECT_EQ(rectangle.x, r.x);
        EXPECT_EQ(rectangle.y, r.y);
        EXPECT_EQ(rectangle.w, r.w);
        EXPECT_EQ(rectangle.h, r.h);
        // Last column and row inside the image: for 201x75 they are 440 + 201 - 1 = 640 and 255 +
        // 75 - 1 = 329.
        const int right = r.x + r.w - 1;
        const int bottom = r.y + r.h - 1;
        expectCanvas(r.x, r.y, kRed);
        expectCanvas(right, bottom, kRed);
        // One pixel beyond each edge must still be background, which catches an image that is
        // shifted or stretched by a single pixel.
        expectCanvas(r.x - 1, r.y, tavrin_test::kGreen);
        expectCanvas(right + 1, r.y, tavrin_test::kGreen);
        expectCanvas(r.x, r.y - 1, tavrin_test::kGreen);
        expectCanvas(r.x, bottom + 1, tavrin_test::kGreen);
    }
}

TEST_F(LoaderTest, MissingPlainTexturesLogWithoutANewline) {
    EXPECT_EQ(loadSDLTexture(log_, renderer_, "textures/a.png"), nullptr);
    const std::string firstReason = SDL_GetError();
    EXPECT_EQ(loadSDLTexture(log_, renderer_, "textures/b.png"), nullptr);
    const std::string secondReason = SDL_GetError();
    // Two failures in a row show that the second message starts directly behind the first reason,
    // on the same line.
    EXPECT_EQ(logText(),
              "Error: couldn't create SDL_Surface with the following texture path: "
              "textures/a.png , due to error: " +
                  firstReason +
                  "Error: couldn't create SDL_Surface with the following texture path: "
                  "textures/b.png , due to error: " +
                  secondReason);
}

TEST_F(LoaderTest, PlainTextureIsLoadedAndReleasedOnce) {
    writeSolidPng("textures/back.png", 64, 64, kRed);
    SDL_Texture* texture = loadSDLTexture(log_, renderer_, "textures/back.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(logText(), "");
    // The address of the pointer is passed so that the helper can clear the caller's variable as
    // well as destroy the texture.
    freeTextureIfAllocated(&texture);
    EXPECT_EQ(texture, nullptr);
    freeTextureIfAllocated(&texture);  // a second release must do nothing
    EXPECT_EQ(texture, nullptr);
}

TEST_F(LoaderTest, MissingFontLogsWithoutANewline) {
    EXPECT_EQ(loadFont(log_, "fonts/none.ttf", 24), nullptr);
    // SDL_ttf reports its errors through SDL's own error string, so SDL_GetError gives the font's
    // reason too.
    const std::string reason = SDL_GetError();
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(logText(),
              "Error: couldn't open the following font: fonts/none.ttf because: " + reason);
}

TEST_F(LoaderTest, FontIsOpenedAndReleasedOnce) {
    // The path is relative, so the font must be staged before loadFont can find it.
    stage({"fonts/arial.ttf"});
    TTF_Font* font = loadFont(log_, "fonts/arial.ttf", 24);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(logText(), "");
    freeFontIfAllocated(&font);
    EXPECT_EQ(font, nullptr);
    // The variable is null by now; without that reset this call would close the same font twice.
    freeFontIfAllocated(&font);
    EXPECT_EQ(font, nullptr);
}

}  // namespace
