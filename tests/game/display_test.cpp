// What a game frame and the replay screen put where: cards in their squares, the message rows
// under the board, the counter, pacing, and the replay button's reach.
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "events.h"
#include "game/allocMeltCardsData.h"
#include "game/displayCards.h"
#include "game/displayText.h"
#include "game/gameContext.h"
#include "game/gameGraphics.h"
#include "gameFixture.h"
#include "loopCalls.h"

namespace {

using tavrin_test::DelayedQuit;
using tavrin_test::kGreen;
using tavrin_test::pushButton;
using tavrin_test::pushKey;
using tavrin_test::pushMotion;
using tavrin_test::sameColour;

// Painted before a call under test: a pixel that is still magenta afterwards was not drawn, one
// that is green was cleared by a frame.
constexpr SDL_Color kMagenta{255, 0, 255, 255};

// An area of the frame and what should be seen there.
struct Expectation {
    const char* what;
    SDL_Rect area;
    SDL_Texture* texture;  // null: only the background
};

class GameFrameTest : public tavrin_test::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        inputInitialisation(&input_);
    }

    // Sets up a game of this size, replacing the one before, so a test can go through several
    // board sizes. The assertion stops only this function, not the test that called it.
    void start(std::int32_t pairs) {
        // Released before the record is overwritten; the assignment below would otherwise lose the
        // pointers to the previous game's textures and arrays.
        release();
        game_ = GameData{};
        setUpGame(pairs);
        ASSERT_TRUE(game_.everythingLoaded) << logText();
    }

    // Makes a frame due and draws it; the clock is unsigned, so going back 16 ms is safe.
    void drawFrame() {
        // If the clock reads 5 ms, this wraps round to a huge value, yet subtracting it from 5
        // still gives 16.
        game_.renderDelay.previousTicks = SDL_GetTicks64() - 16;
        displayEverythingInScreen(renderer_, &game_);
    }

    // Reads the pixels row by row, four bytes each, which is why the pitch is w * 4. A failed read
    // is reported without stopping the test, and the vector then holds zeros.
    std::vector<Uint32> region(const SDL_Rect& area) {
        std::vector<Uint32> pixels(static_cast<std::size_t>(area.w) *
                                   static_cast<std::size_t>(area.h));
        if (SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                 area.w * 4) != 0) {
            ADD_FAILURE() << SDL_GetError();
        }
        return pixels;
    }
    // What the area holds when only this texture (or nothing) is drawn there on the game green.
    std::vector<Uint32> alone(SDL_Texture* texture, const SDL_Rect& area) {
        // Wipes the whole canvas, so anything still needed from the current frame has to be read
        // before this call.
        SDL_SetRenderDrawColor(renderer_, 0, 127, 14, 255);
        SDL_RenderClear(renderer_);
        if (texture != nullptr) {
            // Stretched to the area exactly as the expectation states it, so a frame that drew the
            // texture at another size or offset gives different pixels.
            SDL_RenderCopy(renderer_, texture, nullptr, &area);
        }
        return region(area);
    }

    void fillCanvas(SDL_Color colour) {
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_RenderClear(renderer_);
        // The clear colour is renderer state. Putting the green back keeps the painted colour from
        // leaking into the call under test.
        SDL_SetRenderDrawColor(renderer_, 0, 127, 14, 255);
    }

    // A plain 200 x 80 button, to reason about its edges with round numbers.
    SDL_Texture* makeButton() {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, 200, 80, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 160, 255));
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        // The texture has its own copy of the pixels, so the surface can go.
        SDL_FreeSurface(surface);
        return texture;
    }
    // Hands the button over to the game: the old texture is freed first, and the new one is then
    // released with the game's other textures.
    void useButton(SDL_Texture* button) {
        freeTextureIfAllocated(&game_.replayButton);
        game_.replayButton = button;
    }

    // Snapshots every area of the current frame first, then compares each with its texture alone.
    void expectAreas(const std::vector<Expectation>& expectations) {
        // Two passes are needed because alone() clears the canvas; comparing as it reads would
        // leave only the first area with pixels of the frame.
        std::vector<std::vector<Uint32>> shots;
        for (const Expectation& expected : expectations) {
            shots.push_back(region(expected.area));
        }
        for (std::size_t k = 0; k < expectations.size(); ++k) {
            EXPECT_TRUE(shots[k] == alone(expectations[k].texture, expectations[k].area))
                << expectations[k].what;
        }
    }

    // A position holds a picture number, and that number is the index of the face texture.
    SDL_Texture* faceAt(std::uint32_t position) const {
        return game_.cardFaces[game_.cards.cardValues[position]];
    }

    InputState input_{};
};

TEST_F(GameFrameTest, BoardShowsBacksPickedFacesAndEmptyCellsInTheirSquares) {
    start(21);
    // A row has 14 places, 68 pixels apart, starting at 64. Position 15 is column 1, row 1, so its
    // square starts at (132, 132); 41 is column 13, row 2, at (948, 200); 30 is column 2, row 2,
    // at (200, 200).
    game_.cards.firstCardIndex = 15;
    game_.cards.secondCardIndex = 41;
    game_.cards.removedCards[30] = true;
    drawFrame();

    // Just outside the squares lie the gaps and the margins, in the game green.
    const SDL_Point outside[] = {{63, 64},   {64, 63},   {128, 64},   {131, 132}, {196, 132},
                                 {132, 128}, {132, 196}, {1012, 200}, {948, 264}, {10, 10}};
    // Squares are 64 pixels wide on a step of 68: the first covers 64 to 127, the gap 128 to 131,
    // and the next starts at 132. The points sit on those borders, where an error of one pixel
    // shows.
    for (const SDL_Point& point : outside) {
        EXPECT_TRUE(sameColour(pixel(point.x, point.y), kGreen))
            << "(" << point.x << ", " << point.y << ") " << pixel(point.x, point.y);
    }
    const std::vector<Expectation> cells = {
        {"back at 0", {64, 64, 64, 64}, game_.cardBack},
        {"back at 29", {132, 200, 64, 64}, game_.cardBack},
        {"first card's face at 15", {132, 132, 64, 64}, faceAt(15)},
        {"second card's face at 41", {948, 200, 64, 64}, faceAt(41)},
        {"removed card at 30", {200, 200, 64, 64}, nullptr},
    };
    expectAreas(cells);
}

// The keyboard's cursor: a 3-pixel black ring in the gap around its place, a card or an empty
// place alike, drawn only while the focus shows; the cards themselves are drawn as ever.
TEST_F(GameFrameTest, CursorRingSurroundsItsPlaceWhileTheFocusShows) {
    start(21);
    // Position 29 is column 1, row 2, the second place visited below, so one of the ringed places
    // is empty.
    game_.cards.removedCards[29] = true;
    const SDL_Color black{0, 0, 0, 255};
    struct Case {
        std::int32_t column, row;
        bool shown;
    };
    for (const Case& c :
         {Case{0, 0, true}, Case{1, 2, true}, Case{13, 2, true}, Case{5, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "place " << c.column << ", " << c.row);
        game_.cursorColumn = c.column;
        game_.cursorRow = c.row;
        game_.focusShown = c.shown;
        drawFrame();
        const int left = 64 + 68 * c.column;
        const int top = 64 + 68 * c.row;
        const SDL_Color ring = c.shown ? black : kGreen;
        // The card covers left to left + 63. The ring takes left - 3 to left - 1 on one side and
        // left + 64 to left + 66 on the other, and likewise above and below; the points touch its
        // inner and outer edges and two corners.
        const SDL_Point onRing[] = {{left - 1, top + 32},  {left - 3, top + 32},
                                    {left + 66, top + 32}, {left + 32, top - 3},
                                    {left + 32, top + 64}, {left - 3, top - 3},
                                    {left + 66, top + 66}};
        for (const SDL_Point& p : onRing) {
            EXPECT_TRUE(sameColour(pixel(p.x, p.y), ring)) << "(" << p.x << ", " << p.y << ")";
        }
        // One pixel of the gap stays green, whichever card is ringed.
        for (const SDL_Point& p : {SDL_Point{left - 4, top + 32}, SDL_Point{left + 67, top + 32},
                                   SDL_Point{left + 32, top - 4}, SDL_Point{left + 32, top + 67}}) {
            if (p.x >= 0 && p.y >= 0) {
                EXPECT_TRUE(sameColour(pixel(p.x, p.y), kGreen))
                    << "(" << p.x << ", " << p.y << ")";
            }
        }
        // The inverse of the column and row arithmetic: column 1, row 2 gives 14 * 2 + 1 = 29.
        const std::uint32_t position = static_cast<std::uint32_t>(14 * c.row + c.column);
        expectAreas({{"the place itself",
                      {left, top, 64, 64},
                      game_.cards.removedCards[position] ? nullptr : game_.cardBack}});
    }
}

TEST_F(GameFrameTest, MissingFacesOrDeckDrawNothingForThoseCards) {
    start(21);
    game_.cards.firstCardIndex = 15;
    // The pointer is kept and put back after one frame, because the game still owns the faces and
    // the comparisons that follow need the other textures only.
    SDL_Texture** faces = game_.cardFaces;
    game_.cardFaces = nullptr;
    drawFrame();
    game_.cardFaces = faces;
    const std::vector<Expectation> withoutFaces = {
        {"picked card without faces", {132, 132, 64, 64}, nullptr},
        {"back at 0", {64, 64, 64, 64}, game_.cardBack},
    };
    expectAreas(withoutFaces);

    freeMemoryAllocations(&game_.cards);
    // Set to null by hand so that the frame finds no deck instead of arrays already freed.
    game_.cards.cardValues = nullptr;
    game_.cards.removedCards = nullptr;
    drawFrame();
    const std::vector<Expectation> withoutDeck = {
        {"whole board", {64, 64, 948, 200}, nullptr},
        {"counter",
         {64, 32 - game_.drawsCountText.h / 2, game_.drawsCountText.w, game_.drawsCountText.h},
         game_.drawsCountText.texture},
    };
    expectAreas(withoutDeck);
}

TEST_F(GameFrameTest, MessageAndInstructionRowsSitUnderTheBoard) {
    struct Rows {
        std::int32_t pairs;
        int message;
        int instruction;
    };
    // The message starts at 96 + 64 per row of cards: 3 rows give 288, 6 give 480, 9 give 672. The
    // instruction comes 32 below. With 63 pairs the last row of cards ends at 671, so the strip
    // checked above the message overlaps it, and the cards have to be gone.
    for (const Rows& rows : {Rows{21, 288, 320}, Rows{42, 480, 512}, Rows{63, 672, 704}}) {
        SCOPED_TRACE(rows.pairs);
        start(rows.pairs);
        // An empty board, so that nothing but the texts lies under it.
        for (std::int32_t i = 0; i < 2 * rows.pairs; ++i) {
            game_.cards.removedCards[i] = true;
        }
        game_.cards.messageKind = MessageKind::MESSAGE_WHAT_A_PITY;
        drawFrame();
        const ComboTexture& pity = game_.whatAPityText;
        const ComboTexture& hide = game_.hideCardsText;
        const std::vector<Expectation> texts = {
            {"above the message", {64, rows.message - 20, hide.w, 20}, nullptr},
            {"message", {64, rows.message, pity.w, pity.h}, pity.texture},
            {"instruction", {64, rows.instruction, hide.w, hide.h}, hide.texture},
        };
        expectAreas(texts);
    }
}

TEST_F(GameFrameTest, EachMessageKindShowsItsOwnRowsAndTheCounter) {
    start(21);
    const ComboTexture& hide = game_.hideCardsText;
    const ComboTexture& counter = game_.drawsCountText;
    struct Kind {
        // A null message means that the row must stay empty; the instruction flag says whether the
        // line under it is shown too.
        MessageKind kind;
        const ComboTexture* message;
        bool instruction;
    };
    const Kind kinds[] = {
        {MessageKind::MESSAGE_WHAT_A_PITY, &game_.whatAPityText, true},
        {MessageKind::MESSAGE_WELL_DONE, &game_.wellDoneText, true},
        {MessageKind::MESSAGE_GAME_FINISHED, &game_.allFoundText, false},
        {MessageKind::MESSAGE_NONE, nullptr, false},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(static_cast<int>(kind.kind));
        game_.cards.messageKind = kind.kind;
        drawFrame();
        // Without a message there is no texture to take a size from, so a strip as wide as the
        // instruction is checked for plain background.
        const SDL_Rect messageArea = kind.message != nullptr
                                         ? SDL_Rect{64, 288, kind.message->w, kind.message->h}
                                         : SDL_Rect{64, 288, hide.w, 32};
        const std::vector<Expectation> areas = {
            {"message row", messageArea, kind.message != nullptr ? kind.message->texture : nullptr},
            {"instruction row",
             {64, 320, hide.w, hide.h},
             kind.instruction ? hide.texture : nullptr},
            {"counter", {64, 32 - counter.h / 2, counter.w, counter.h}, counter.texture},
            {"back at 0", {64, 64, 64, 64}, game_.cardBack},
        };
        expectAreas(areas);
    }
}

TEST_F(GameFrameTest, FramesCloserThanSixteenMillisecondsApartAreDrawnOnce) {
    start(21);
    drawFrame();
    EXPECT_TRUE(sameColour(pixel(10, 10), kGreen));
    bool checked = false;
    for (int attempt = 0; attempt < 20 && !checked; ++attempt) {
        // Draws a frame that is due, which makes the call after the magenta fill come too early.
        drawFrame();
        fillCanvas(kMagenta);
        const Uint64 lastFrame = game_.renderDelay.previousTicks;
        displayEverythingInScreen(renderer_, &game_);
        // Ten leaves a margin below 16: an attempt that took this long proves nothing either way
        // and is repeated.
        if (game_.renderDelay.currentTicks - lastFrame >= 10) {
            continue;  // the machine stalled; the frame may really have been due
        }
        EXPECT_TRUE(sameColour(pixel(10, 10), kMagenta)) << "a frame was drawn too soon";
        // Longer than the 16 ms between frames, so the next call has to draw.
        SDL_Delay(20);
        displayEverythingInScreen(renderer_, &game_);
        EXPECT_TRUE(sameColour(pixel(10, 10), kGreen)) << "no frame was drawn once due";
        checked = true;
    }
    ASSERT_TRUE(checked) << "could not call twice within 10 ms";
    // The exact limit: 15 ms is too soon, 16 ms is due.
    for (const Uint64 ago : {15u, 16u}) {
        SCOPED_TRACE(testing::Message() << ago << " ms after the last frame");
        for (int attempt = 0;; ++attempt) {
            ASSERT_LT(attempt, 50) << "the clock ticked during every attempt";
            fillCanvas(kMagenta);
            const Uint64 now = SDL_GetTicks64();
            game_.renderDelay.previousTicks = now - ago;
            displayEverythingInScreen(renderer_, &game_);
            // The call reads the clock itself. Had it moved on by 1 ms, the case of 15 would
            // really have tested 16, so the attempt is dropped.
            if (game_.renderDelay.currentTicks != now) {
                continue;
            }
            EXPECT_TRUE(sameColour(pixel(10, 10), ago >= 16 ? kGreen : kMagenta));
            break;
        }
    }
}

// ---- The replay screen ----------------------------------------------------------------------

TEST_F(GameFrameTest, ReplayButtonIsCentredOnItsOwnSize) {
    start(21);
    SDL_Texture* plain = makeButton();
    struct Case {
        const char* what;
        SDL_Texture* button;
        SDL_Rect expected;
    };
    // The centre is (540, 370) and half the size is taken off: 200 x 80 starts at (540 - 100, 370
    // - 40) = (440, 330). Without a button the size is zero and the centre itself remains.
    const Case cases[] = {
        {"btnReplay.png", game_.replayButton, {420, 334, 240, 72}},
        {"200 x 80", plain, {440, 330, 200, 80}},
        {"no button", nullptr, {540, 370, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fillCanvas(kGreen);
        // Filled with values that no case expects, so a field left unwritten is noticed.
        SDL_Rect written{1, 2, 3, 4};
        dispReplayButton(renderer_, c.button, &written);
        EXPECT_EQ(written.x, c.expected.x);
        EXPECT_EQ(written.y, c.expected.y);
        EXPECT_EQ(written.w, c.expected.w);
        EXPECT_EQ(written.h, c.expected.h);
        if (c.button != nullptr) {
            const std::vector<Expectation> drawn = {{c.what, c.expected, c.button}};
            expectAreas(drawn);
        } else {
            EXPECT_TRUE(sameColour(pixel(540, 370), kGreen));
        }
    }
    // This button was passed in by argument and not given to the game, so the test frees it.
    SDL_DestroyTexture(plain);
}

TEST_F(GameFrameTest, ReplayIsLeftOnlyByALeftPressInsideTheButton) {
    start(21);
    useButton(makeButton());  // drawn at (440, 330), 200 x 80
    // ENTER comes after an arrow, ENTER_UNSEEN alone: that one only shows the focus.
    enum class Input { NOTHING, LEFT, RIGHT, MIDDLE, SPACE, ESCAPE, ENTER, ENTER_UNSEEN };
    // One visit to the replay screen: where the pointer goes, what is pressed, and whether that
    // alone must end the screen. Rows with moved unset send no motion event.
    struct Press {
        int x;
        int y;
        bool moved;
        Input input;
        bool leaves;
    };
    // The button covers x from 440 to 639 and y from 330 to 409. Both corners inside count as
    // hits; 640, 410, 439 and 329 are each one pixel out.
    const Press presses[] = {
        {440, 330, true, Input::LEFT, true},    {639, 409, true, Input::LEFT, true},
        {540, 370, true, Input::LEFT, true},    {540, 370, true, Input::NOTHING, false},
        {640, 330, true, Input::LEFT, false},   {440, 410, true, Input::LEFT, false},
        {439, 330, true, Input::LEFT, false},   {440, 329, true, Input::LEFT, false},
        {-1, -1, false, Input::LEFT, false},    {540, 370, true, Input::RIGHT, false},
        {540, 370, true, Input::MIDDLE, false}, {540, 370, true, Input::SPACE, false},
        {540, 370, true, Input::ESCAPE, false}, {-1, -1, false, Input::ENTER, true},
        {10, 10, true, Input::ENTER, true},     {-1, -1, false, Input::ENTER_UNSEEN, false},
    };
    for (const Press& press : presses) {
        SCOPED_TRACE(testing::Message() << "(" << press.x << ", " << press.y << ") input "
                                        << static_cast<int>(press.input));
        // Each visit ends with the exit flag set and may leave keys or buttons down, so both
        // records are reset before the next row.
        inputInitialisation(&input_);
        game_.exitRequested = false;
        if (press.moved) {
            pushMotion(press.x, press.y);
        }
        switch (press.input) {
            case Input::NOTHING:
                break;
            case Input::LEFT:
                pushButton(SDL_BUTTON_LEFT, true, press.x, press.y);
                break;
            case Input::RIGHT:
                pushButton(SDL_BUTTON_RIGHT, true, press.x, press.y);
                break;
            case Input::MIDDLE:
                pushButton(SDL_BUTTON_MIDDLE, true, press.x, press.y);
                break;
            case Input::SPACE:
                pushKey(SDLK_SPACE, true);
                break;
            case Input::ESCAPE:
                pushKey(SDLK_ESCAPE, true);
                break;
            case Input::ENTER:
                // The arrow has to come first: it makes the focus visible, and Enter leaves only
                // once it is.
                pushKey(SDLK_DOWN, true);
                pushKey(SDLK_RETURN, true);
                break;
            case Input::ENTER_UNSEEN:
                pushKey(SDLK_KP_ENTER, true);
                break;
        }
        {
            // Comes well after the press, so leaving on it shows as an unset quit flag.
            const DelayedQuit closer(press.leaves ? 5000 : 100);
            handleReplay(renderer_, &input_, &game_);
        }
        EXPECT_TRUE(game_.exitRequested);
        // Both ways out set exitRequested, so the quit flag tells them apart: it is set when the
        // delayed close request had to end the screen.
        EXPECT_EQ(input_.quit, !press.leaves) << "left on the wrong event";
        EXPECT_FALSE(input_.mouseButtons[SDL_BUTTON_LEFT]);
        EXPECT_FALSE(input_.enterKey) << "the title screen would take the same Enter";
        // Events that the screen did not take would otherwise reach the next row.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

TEST_F(GameFrameTest, ReplayScreenSleepsSixteenMillisecondsAfterEachTurn) {
    start(21);
    useButton(makeButton());
    pushMotion(540, 370);  // over the button, never pressed: only the close request ends it
    tavrin_test::startRecordingLoopCalls();
    {
        const DelayedQuit closer(100);
        handleReplay(renderer_, &input_, &game_);
    }
    const std::string calls = tavrin_test::stopRecordingLoopCalls();
    ASSERT_TRUE(input_.quit);
    // At least the turn that took the close request and one before it.
    ASSERT_EQ(calls.rfind("E D16 E D16", 0), 0u) << calls;
    // A turn is five characters and a space, so turns start at 0, 6, 12 and so on. A sleep that is
    // missing, doubled or of another length breaks the pattern at that turn.
    for (std::size_t at = 0; at < calls.size(); at += 6) {
        ASSERT_EQ(calls.substr(at, 5), "E D16") << "turn at " << at << " of: " << calls;
    }
}

TEST_F(GameFrameTest, ReplayScreenShowsTheButtonAndTheFinalCounterCentred) {
    start(21);
    // Rebuilds the counter texture for 21 draws, so its size is read from the record afterwards
    // and not assumed.
    computeTriesNumber(renderer_, &game_.drawsCountText, 21, game_.font);
    const ComboTexture& counter = game_.drawsCountText;
    fillCanvas(kMagenta);
    pushMotion(540, 370);
    // Queued before the call, since handleReplay doesn't return until something ends it. The
    // delayed close request only keeps a failing test from hanging.
    pushButton(SDL_BUTTON_LEFT, true);
    {
        const DelayedQuit guard(5000);
        handleReplay(renderer_, &input_, &game_);
    }
    ASSERT_FALSE(input_.quit) << "the press on the button did not leave";
    EXPECT_TRUE(sameColour(pixel(10, 10), kGreen)) << "the screen was not cleared";
    const std::vector<Expectation> screen = {
        {"button", {420, 334, 240, 72}, game_.replayButton},
        {"final counter",
         {540 - counter.w / 2, 128 - counter.h / 2, counter.w, counter.h},
         counter.texture},
    };
    expectAreas(screen);
}

TEST_F(GameFrameTest, ReplayEnteredWhileLeavingShowsNoFrameButReleasesTheLeftButton) {
    start(21);
    const ComboTexture& counter = game_.drawsCountText;
    fillCanvas(kMagenta);
    // With the flag already set the screen has no turn to run, but the button still has to be let
    // go.
    game_.exitRequested = true;
    input_.mouseButtons[SDL_BUTTON_LEFT] = true;
    handleReplay(renderer_, &input_, &game_);
    EXPECT_FALSE(input_.mouseButtons[SDL_BUTTON_LEFT]);
    EXPECT_TRUE(sameColour(pixel(10, 10), kMagenta)) << "the screen was cleared";
    const SDL_Rect counterArea{540 - counter.w / 2, 128 - counter.h / 2, counter.w, counter.h};
    // In this pixel format the value is opaque magenta, so every pixel where the counter would be
    // must still be the painted one.
    for (const Uint32 value : region(counterArea)) {
        ASSERT_EQ(value, 0xFFFF00FFu) << "the final counter was drawn";
    }
}

}  // namespace
