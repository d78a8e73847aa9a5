// The committed pictures and font are what a player sees: if one is missing,
// mis-sized, duplicated or lacks a glyph, the game breaks or cannot be played.

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "harness.h"

namespace {

using tavrin_test::sourcePath;

constexpr int kFaceCount = 63;
constexpr int kCardSize = 64;
constexpr int kWindowWidth = 1080;
constexpr int kGameTextPoints = 20;
constexpr int kTitlePoints = 48;

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using Font = std::unique_ptr<TTF_Font, FontDeleter>;

std::string facePath(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "textures/%d.png", index);
    return sourcePath(name);
}

// Loads a picture as byte-order independent RGBA, so pixels can be compared.
Surface loadRgba(const std::string& path) {
    Surface loaded(IMG_Load(path.c_str()));
    if (!loaded)
        return nullptr;
    return Surface(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
}

SDL_Color pixelAt(const SDL_Surface* s, int x, int y) {
    const auto* p = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], p[3]};
}

std::string pixelBytes(const SDL_Surface* s) {
    std::string bytes;
    for (int y = 0; y < s->h; ++y)
        bytes.append(static_cast<const char*>(s->pixels) + y * s->pitch,
                     static_cast<std::size_t>(s->w) * 4);
    return bytes;
}

int luminance(SDL_Color c) {
    return (299 * c.r + 587 * c.g + 114 * c.b) / 1000;
}

// Just enough UTF-8 decoding for the game's texts (one- to three-byte sequences).
std::vector<Uint32> codepoints(const std::string& utf8) {
    std::vector<Uint32> out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : 3;
        Uint32 cp = length == 1 ? lead : length == 2 ? (lead & 0x1Fu) : (lead & 0x0Fu);
        for (std::size_t k = 1; k < length && i + k < utf8.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3Fu);
        out.push_back(cp);
        i += length;
    }
    return out;
}

class DataFiles : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
        ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
    }
    static void TearDownTestSuite() {
        TTF_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

TEST_F(DataFiles, CardsAreDistinctLightFacesAndADarkBackAllSixtyFourSquare) {
    // Two identical faces would make two pairs a player cannot tell apart.
    std::map<std::string, std::string> firstWithPixels;
    std::vector<std::string> paths;
    for (int i = 0; i < kFaceCount; ++i)
        paths.push_back(facePath(i));
    paths.push_back(sourcePath("textures/back.png"));

    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        Surface card = loadRgba(path);
        ASSERT_NE(card, nullptr) << IMG_GetError();
        ASSERT_EQ(card->w, kCardSize);
        ASSERT_EQ(card->h, kCardSize);

        // Rounded corners: the board shows through, so the card reads as a card.
        EXPECT_EQ(int{pixelAt(card.get(), 0, 0).a}, 0);
        EXPECT_EQ(int{pixelAt(card.get(), kCardSize - 1, kCardSize - 1).a}, 0);

        const bool isBack = path == paths.back();
        const SDL_Color rim = pixelAt(card.get(), 4, kCardSize / 2);
        const SDL_Color middle = pixelAt(card.get(), kCardSize / 2 - 8, kCardSize / 2 - 16);
        EXPECT_EQ(int{rim.a}, 255);
        if (isBack)
            EXPECT_LT(luminance(middle), 100) << "the back must be dark where faces are light";
        else
            EXPECT_GT(luminance(rim), 220) << "faces sit on a light card";

        const auto [it, inserted] = firstWithPixels.emplace(pixelBytes(card.get()), path);
        EXPECT_TRUE(inserted) << "same pixels as " << it->second;
    }
}

TEST_F(DataFiles, ButtonsLoadAtAUsableSize) {
    for (const char* name : {"btnEasy.png", "btnAverage.png", "btnHard.png", "btnReplay.png"}) {
        SCOPED_TRACE(name);
        Surface button(IMG_Load(sourcePath(std::string("textures/") + name).c_str()));
        ASSERT_NE(button, nullptr) << IMG_GetError();
        EXPECT_GE(button->w, 80);
        EXPECT_LE(button->w, 400);
        EXPECT_GE(button->h, 40);
        EXPECT_LE(button->h, 120);
    }
}

TEST_F(DataFiles, FontRendersEveryTextOfTheGame) {
    const std::string path = sourcePath("fonts/arial.ttf");
    Font game(TTF_OpenFont(path.c_str(), kGameTextPoints));
    Font title(TTF_OpenFont(path.c_str(), kTitlePoints));
    ASSERT_NE(game, nullptr) << TTF_GetError();
    ASSERT_NE(title, nullptr) << TTF_GetError();

    // fonts/LICENSE describes Liberation Sans; any other face needs its own licence.
    ASSERT_NE(TTF_FontFaceFamilyName(game.get()), nullptr);
    EXPECT_STREQ(TTF_FontFaceFamilyName(game.get()), "Liberation Sans");

    struct Text {
        TTF_Font* font;
        std::string utf8;
    };
    const std::vector<Text> texts{
        {title.get(), "Tavrin"},
        {game.get(), "He non, Dommage..."},
        {game.get(), "Bien jou\xc3\xa9 !"},
        {game.get(), "Vous avez tout trouv\xc3\xa9, bien jou\xc3\xa9"},
        {game.get(), "Appuyez sur 'espace' ou le bouton droit de la souris pour cacher les cartes"},
        // The counter shows any number of draws.
        {game.get(), "Pioches effectuees: 0123456789"},
    };
    EXPECT_TRUE(TTF_GlyphIsProvided32(game.get(), 0xE9)) << "no glyph for U+00E9";

    constexpr SDL_Color white{255, 255, 255, 255};
    for (const Text& text : texts) {
        SCOPED_TRACE(text.utf8);
        // A missing glyph would still render, as an empty box: check each one.
        for (Uint32 cp : codepoints(text.utf8))
            EXPECT_TRUE(TTF_GlyphIsProvided32(text.font, cp)) << "U+" << std::hex << cp;

        Surface rendered(TTF_RenderUTF8_Blended(text.font, text.utf8.c_str(), white));
        ASSERT_NE(rendered, nullptr) << TTF_GetError();
        EXPECT_GT(rendered->w, 0);
        EXPECT_GT(rendered->h, 0);
        EXPECT_LE(rendered->w, kWindowWidth) << "the text would be cut by the window";
    }
}

// The browser build carries a cut-down copy of the font, ports/web/arial.ttf: every text the game
// draws must come out of it exactly as out of the whole font, pixel for pixel (hinting, metrics
// and kerning included), the counter with any number.
TEST_F(DataFiles, WebFontDrawsEveryTextOfTheGameExactlyAsTheWholeFont) {
    struct Case {
        int points;
        std::string text;
        bool counter;  // drawn with TTF_RenderText_Blended, as the counter is
    };
    std::vector<Case> cases{
        {kTitlePoints, "Tavrin", false},
        {kGameTextPoints, "He non, Dommage...", false},
        {kGameTextPoints, "Bien jou\xc3\xa9 !", false},
        {kGameTextPoints, "Vous avez tout trouv\xc3\xa9, bien jou\xc3\xa9", false},
        {kGameTextPoints,
         "Appuyez sur 'espace' ou le bouton droit de la souris pour cacher les cartes", false},
    };
    // Every pair of neighbouring digits, and the colon and space before them.
    for (unsigned draws = 0; draws < 100; ++draws)
        cases.push_back({kGameTextPoints, "Pioches effectuees: " + std::to_string(draws), true});
    cases.push_back({kGameTextPoints, "Pioches effectuees: 4294967295", true});

    std::map<int, std::pair<Font, Font>> fonts;
    for (int points : {kTitlePoints, kGameTextPoints}) {
        Font whole(TTF_OpenFont(sourcePath("fonts/arial.ttf").c_str(), points));
        Font cut(TTF_OpenFont(sourcePath("ports/web/arial.ttf").c_str(), points));
        ASSERT_NE(whole, nullptr) << TTF_GetError();
        ASSERT_NE(cut, nullptr) << TTF_GetError();
        fonts.emplace(points, std::make_pair(std::move(whole), std::move(cut)));
    }
    // A modified copy may not carry the reserved names of the original.
    ASSERT_NE(TTF_FontFaceFamilyName(fonts.at(kGameTextPoints).second.get()), nullptr);
    EXPECT_EQ(std::string(TTF_FontFaceFamilyName(fonts.at(kGameTextPoints).second.get()))
                  .find("Liberation"),
              std::string::npos);

    constexpr SDL_Color white{255, 255, 255, 255};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto draw = [&](TTF_Font* font) {
            return Surface(c.counter ? TTF_RenderText_Blended(font, c.text.c_str(), white)
                                     : TTF_RenderUTF8_Blended(font, c.text.c_str(), white));
        };
        const Surface whole = draw(fonts.at(c.points).first.get());
        const Surface cut = draw(fonts.at(c.points).second.get());
        ASSERT_NE(whole, nullptr) << TTF_GetError();
        ASSERT_NE(cut, nullptr) << TTF_GetError();
        ASSERT_EQ(cut->w, whole->w);
        ASSERT_EQ(cut->h, whole->h);
        EXPECT_TRUE(pixelBytes(cut.get()) == pixelBytes(whole.get())) << "pixels differ";
    }
}

}  // namespace
