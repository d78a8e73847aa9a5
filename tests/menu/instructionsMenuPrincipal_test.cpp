// The title screen's loop: which difficulty a press starts, when the menu ends, what a frame shows.
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "events.h"
#include "harness.h"
#include "keep.h"
#include "menu/instructionsMenuPrincipal.h"
#include "motion.h"
#include "speech.h"

namespace {

using namespace std::chrono_literals;
using tavrin_test::occurrences;
using tavrin_test::pushButton;
using tavrin_test::pushMotion;
using tavrin_test::pushQuit;

constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};
constexpr SDL_Color kYellow{255, 255, 0, 255};
constexpr SDL_Color kMagenta{255, 0, 255, 255};
constexpr SDL_Color kBlack{0, 0, 0, 255};

// With no face files staged, a game logs one failure per face it tries: faces 0..pairs-1.
std::string faceFailure(int face) {
    // The slash before the number and the ".png" after it keep one face from matching another: a
    // search for face 2 does not count the lines of face 20 or 42.
    return "following texture path: textures/" + std::to_string(face) + ".png ,";
}

// Sends an event over and over from another thread, starting only once the menu has drained
// the queue, so that it reaches the game the menu starts rather than the menu itself.
class EventsDuringGame {
public:
    // The marker goes into the queue before the thread exists, behind whatever the test has
    // already pushed. SDL hands events out in order, so once the marker is gone the menu has also
    // taken the test's own events. Pushed from the thread instead, it could come too late and
    // run() could find an empty queue at once.
    explicit EventsDuringGame(SDL_Event event) : event_(event) {
        SDL_Event marker{};
        marker.type = SDL_USEREVENT;
        SDL_PushEvent(&marker);
        thread_ = std::thread([this] { run(); });
    }
    // The order matters: the thread is told to stop and joined first, so that no push can follow
    // the flush. The flush then drops the copies nobody read, which would otherwise reach the next
    // iteration. A std::thread destroyed while still joinable would end the whole test program.
    ~EventsDuringGame() {
        stop_ = true;
        thread_.join();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
    // run() works through this object's address, so the object must stay where it was built.
    // Deleting the copies also keeps the compiler from supplying moves.
    EventsDuringGame(const EventsDuringGame&) = delete;
    EventsDuringGame& operator=(const EventsDuringGame&) = delete;

private:
    void run() {
        SDL_Event peeked;
        // Peeking leaves the marker for the menu to take. The loop ends when the count falls to 0,
        // on an SDL error (a negative count), or when the destructor asks, so a menu that never
        // drains the queue cannot block the join.
        while (!stop_ &&
               SDL_PeepEvents(&peeked, 1, SDL_PEEKEVENT, SDL_USEREVENT, SDL_USEREVENT) > 0) {
            std::this_thread::sleep_for(1ms);
        }
        std::this_thread::sleep_for(20ms);  // the rest of the menu's drain
        while (!stop_) {
            // SDL_PushEvent writes a timestamp into the event it is given, so each turn sends a
            // new copy and event_ stays as the test made it.
            SDL_Event event = event_;
            SDL_PushEvent(&event);
            std::this_thread::sleep_for(5ms);
        }
    }

    SDL_Event event_;
    // Atomic because the test's thread sets it while run() reads it.
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A title screen put together by hand, with no files loaded. Buttons and textures start null with
// size zero, so each test fills in just those it needs. A button needs a size to be pressed but no
// texture, and a game that starts is recognised by its face failures in the log.
class MenuLoopTest : public tavrin_test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        initializeButtonsPositions(&menu_);
        menu_.titlePosition = {540, 64};
        // Top left, top right, bottom left, bottom right. The index order matters to the tests: a
        // vignette 64 wide at index 0 covers x 96..159, and index 1 is the one that turns first.
        const SDL_Point centres[4] = {{128, 128}, {952, 128}, {128, 612}, {952, 612}};
        for (std::size_t i = 0; i < 4; ++i) {
            initializeVignetteData(&menu_.vignettes[i], centres[i].x, centres[i].y);
        }
        menu_.currentVignette = 1;
        initDelayStruct(&menu_.animationDelay);
        initDelayStruct(&menu_.drawDelay);
        inputInitialisation(&input_);
    }
    void TearDown() override {
        // This setting lives outside the fixture, so it is put back here even when a test stops
        // early; otherwise the vignettes would stand still in later tests.
        tavrin_test::motionReducedSetting() = false;
        // A texture must not outlive its renderer, so these go before the base class tears down.
        for (SDL_Texture* texture : owned_) {
            SDL_DestroyTexture(texture);
        }
        HeadlessTest::TearDown();
    }

    // Makes a one-colour texture and keeps it in owned_, so callers never free it and may put the
    // same one in several places. The pixels are copied into the texture, which lets the surface
    // go at once. The check is an EXPECT because ASSERT cannot be used in a function that returns
    // a value.
    ComboTexture solid(int w, int h, SDL_Color colour) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(surface, nullptr,
                     SDL_MapRGBA(surface->format, colour.r, colour.g, colour.b, colour.a));
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_FreeSurface(surface);
        EXPECT_NE(texture, nullptr) << SDL_GetError();
        owned_.push_back(texture);
        return {texture, w, h};
    }

    // Log written since `from` characters.
    std::string logSince(std::size_t from) { return logText().substr(from); }

    // Draws one frame without waiting: moving the last frame 16 ms into the past makes the next
    // one due. The draw colour is left black, so a green background has to come from
    // drawEverything itself.
    void drawFrameNow() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        menu_.drawDelay.previousTicks = SDL_GetTicks64() - 16;
        drawEverything(renderer_, &menu_);
    }

    MenuScreen menu_{};
    InputState input_{};
    std::vector<SDL_Texture*> owned_;
};

TEST_F(MenuLoopTest, ButtonAreaIsHalfOpenAroundItsCentre) {
    struct Probe {
        int w, h;  // button size; the 201-wide one has no texture, only a size
        int x, y;
        bool starts;
    };
    // The area runs from the centre minus half the size up to, but not including, the centre plus
    // half, with halves rounded down. For 200x80 that is x 440..639 and y 252..331. For 201x75 the
    // halves are 100 and 37, giving x 440..639 and y 255..328, so the odd column and row do not
    // count. A size of zero leaves an empty area.
    const Probe probes[] = {
        {200, 80, 440, 292, true},  {200, 80, 639, 292, true},  {200, 80, 439, 292, false},
        {200, 80, 640, 292, false}, {200, 80, 540, 252, true},  {200, 80, 540, 331, true},
        {200, 80, 540, 251, false}, {200, 80, 540, 332, false}, {201, 75, 440, 292, true},
        {201, 75, 639, 292, true},  {201, 75, 640, 292, false}, {201, 75, 439, 292, false},
        {201, 75, 540, 255, true},  {201, 75, 540, 328, true},  {201, 75, 540, 329, false},
        {0, 0, 540, 292, false},
    };
    const ComboTexture textured = solid(200, 80, kRed);
    for (const Probe& p : probes) {
        SCOPED_TRACE(std::to_string(p.w) + "x" + std::to_string(p.h) + " at (" +
                     std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        // A probe that starts no game leaves its close request unread; it must not pile up for the
        // next probe.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        const ComboTexture button{p.w == 200 ? textured.texture : nullptr, p.w, p.h};
        inputInitialisation(&input_);
        input_.mouseX = p.x;
        input_.mouseY = p.y;
        input_.mouseButtons[SDL_BUTTON_LEFT] = true;
        pushQuit();  // ends at once a game that starts
        // The log grows through the whole test, so its length now marks where this probe's lines
        // begin.
        const std::size_t before = logText().size();
        checkButtonClick(log_, renderer_, &input_, &button, SDL_Point{540, 292}, 21);
        EXPECT_EQ(occurrences(logSince(before), faceFailure(0)), p.starts ? 1u : 0u);
    }
}

TEST_F(MenuLoopTest, OnlyTheLeftButtonPresses) {
    const ComboTexture button{nullptr, 200, 80};
    input_.mouseX = 540;
    input_.mouseY = 292;
    input_.mouseButtons.fill(true);
    input_.mouseButtons[SDL_BUTTON_LEFT] = false;
    // Nothing should start here; the close request is there so that a game started by mistake ends
    // and the test fails instead of hanging.
    pushQuit();
    checkButtonClick(log_, renderer_, &input_, &button, SDL_Point{540, 292}, 21);
    EXPECT_EQ(occurrences(logText(), faceFailure(0)), 0u);
}

TEST_F(MenuLoopTest, EachDifficultyStartsItsGameAndTheCloseInItEndsTheMenu) {
    menu_.easyButton = {nullptr, 200, 80};
    menu_.averageButton = {nullptr, 200, 80};
    menu_.hardButton = {nullptr, 200, 80};
    struct Case {
        int y;
        int pairs;
    };
    // Each y is a button's centre: easy, average and hard, 128 pixels apart.
    for (const Case& c : {Case{292, 21}, Case{420, 42}, Case{548, 63}}) {
        SCOPED_TRACE(c.pairs);
        inputInitialisation(&input_);
        bool exitRequested = false;
        const std::size_t before = logText().size();
        pushMotion(540, c.y);
        pushButton(SDL_BUTTON_LEFT, true, 540, c.y);
        {
            // The braces matter: leaving them joins the thread and empties the queue before the
            // log is read and before the next case pushes its events.
            EventsDuringGame closing(tavrin_test::quitEvent());
            mainMenuIteration(log_, renderer_, &input_, &menu_, &exitRequested);
        }
        const std::string log = logSince(before);
        EXPECT_EQ(occurrences(log, faceFailure(0)), 1u) << "exactly one game";
        // The last face tried and the absence of the one after it fix the number of pairs. For 21
        // pairs, face 20 must be logged and face 21 must not.
        EXPECT_EQ(occurrences(log, faceFailure(c.pairs - 1)), 1u) << log;
        EXPECT_EQ(occurrences(log, faceFailure(c.pairs)), 0u) << log;
        // The close reaches the game, but it stays set in input_, and the end of the same menu
        // iteration turns it into the exit request.
        EXPECT_TRUE(input_.quit);
        EXPECT_TRUE(exitRequested);
    }
}

TEST_F(MenuLoopTest, HeldButtonMovedOntoADifficultyStartsItsGame) {
    menu_.easyButton = {nullptr, 200, 80};
    menu_.averageButton = {nullptr, 200, 80};
    bool exitRequested = false;
    // The press carries the easy button's position, but only motion moves the pointer.
    pushButton(SDL_BUTTON_LEFT, true, 540, 292);
    // The pointer is off both buttons during this first iteration, so the press starts nothing but
    // remains held in input_ for the second one.
    pushMotion(10, 10);
    {
        // Here the thread would end a game started by mistake. When none starts, its destructor
        // drops any close already sent, so the second iteration does not read it.
        EventsDuringGame closing(tavrin_test::quitEvent());
        mainMenuIteration(log_, renderer_, &input_, &menu_, &exitRequested);
    }
    EXPECT_EQ(occurrences(logText(), faceFailure(0)), 0u);
    EXPECT_FALSE(exitRequested);

    // No new press is pushed: the button still held from the first iteration is enough once the
    // pointer arrives. The average button has 42 pairs, so faces 0 to 41 are tried.
    pushMotion(540, 420);
    {
        EventsDuringGame closing(tavrin_test::quitEvent());
        mainMenuIteration(log_, renderer_, &input_, &menu_, &exitRequested);
    }
    const std::string log = logText();
    EXPECT_EQ(occurrences(log, faceFailure(0)), 1u);
    EXPECT_EQ(occurrences(log, faceFailure(41)), 1u);
    EXPECT_EQ(occurrences(log, faceFailure(42)), 0u);
    EXPECT_TRUE(exitRequested);
}

TEST_F(MenuLoopTest, EscapeDuringAGameEndsTheMenuInThatSameIteration) {
    menu_.easyButton = {nullptr, 200, 80};
    bool exitRequested = false;
    pushMotion(540, 292);
    pushButton(SDL_BUTTON_LEFT, true, 540, 292);
    {
        // Only the key's press is sent, never its release, so escapeKey is still set when the game
        // returns to the menu.
        EventsDuringGame leaving(tavrin_test::keyEvent(SDLK_ESCAPE, true));
        mainMenuIteration(log_, renderer_, &input_, &menu_, &exitRequested);
    }
    EXPECT_EQ(occurrences(logText(), faceFailure(20)), 1u);
    EXPECT_TRUE(input_.escapeKey);
    // With quit still false, Escape alone accounts for the exit request below.
    EXPECT_FALSE(input_.quit);
    EXPECT_TRUE(exitRequested);
}

TEST_F(MenuLoopTest, AKeptGameOpensStraightOnItsBoardAndItsEndEndsTheProgram) {
    stageAll();
    // Pictures in falling order, nothing found yet.
    std::string faces;
    std::string removed;
    // Two neighbouring slots share a picture: i / 2 gives 20,20,19,19 and so on down to 0,0, which
    // makes 42 slots for 21 pairs.
    for (int i = 0; i < 42; ++i) {
        faces += (i == 0 ? "" : ",") + std::to_string(20 - i / 2);
        removed += i == 0 ? "0" : ",0";
    }
    tavrin_test::keptGame() = R"({"format":1,"pairs":21,"draws":0,"state":0,"first":42,)"
                              R"("second":42,"message":4,"faces":[)" +
                              faces + R"(],"removed":[)" + removed + "]}";
    {
        // The page closed under the game, once its board is drawn.
        const tavrin_test::DelayedQuit close(400);
        // This runs the whole screen with its own state, not menu_ and input_, and comes back only
        // when the screen ends, so the delayed close has to be set up before it.
        mainMenuContext(log_, renderer_);
    }
    EXPECT_TRUE(tavrin_test::takeRefusals().empty());
    EXPECT_TRUE(tavrin_test::keptGame().has_value()) << "a closed page keeps its game";
    // The board's last frame, with no title screen after it: no vignette, no button.
    EXPECT_FALSE(tavrin_test::sameColour(pixel(96, 96), tavrin_test::kGreen));
    // These two points are the centres of the bottom left vignette and of the hard button, which a
    // title screen drawn after the game would have covered.
    EXPECT_TRUE(tavrin_test::sameColour(pixel(128, 612), tavrin_test::kGreen));
    EXPECT_TRUE(tavrin_test::sameColour(pixel(540, 548), tavrin_test::kGreen));
    // The kept game and the record of writes live outside the fixture, so this test clears them
    // for those that run after it.
    tavrin_test::keptGame().reset();
    tavrin_test::takeKeptWrites();
}

TEST_F(MenuLoopTest, MenuEndsOnEscapeOrCloseRequestOnly) {
    struct Case {
        bool escape, quit, exits;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, false, true},
                          Case{false, true, true}, Case{true, true, true}}) {
        input_.escapeKey = c.escape;
        input_.quit = c.quit;
        // Space and every mouse button are held in all four cases, which shows that they do not
        // end the menu.
        input_.spaceKey = true;
        input_.mouseButtons.fill(true);
        bool exitRequested = false;
        exitMenu(&input_, &exitRequested);
        EXPECT_EQ(exitRequested, c.exits) << "escape " << c.escape << ", quit " << c.quit;
    }
}

TEST_F(MenuLoopTest, FrameShowsTitleAndButtonsCentredOnGreen) {
    menu_.title = solid(100, 40, kBlue);         // x 490..589, y 44..83
    menu_.easyButton = solid(200, 80, kRed);     // x 440..639, y 252..331
    menu_.averageButton = solid(201, 75, kRed);  // x 440..640, y 383..457
    drawFrameNow();                              // hard button missing: nothing at 548
    struct Probe {
        int x, y;
        SDL_Color colour;
    };
    const SDL_Color g = tavrin_test::kGreen;
    // Each edge is probed in pairs, one pixel inside and one outside. The first column or row of a
    // texture is its centre minus half its size rounded down: 201 wide at 540 starts at 540 - 100
    // = 440 and ends at 640, and 75 high at 420 covers 383..457.
    const Probe probes[] = {
        {300, 700, g},    {540, 548, g}, {490, 44, kBlue}, {589, 83, kBlue}, {489, 64, g},
        {590, 64, g},     {540, 43, g},  {540, 84, g},     {440, 252, kRed}, {639, 331, kRed},
        {439, 292, g},    {640, 292, g}, {540, 251, g},    {540, 332, g},    {440, 383, kRed},
        {640, 457, kRed}, {439, 420, g}, {641, 420, g},    {540, 382, g},    {540, 458, g},
    };
    for (const Probe& p : probes) {
        expectCanvas(p.x, p.y, p.colour);
    }
    // A drawn frame becomes the one the next wait is counted from.
    EXPECT_EQ(menu_.drawDelay.previousTicks, menu_.drawDelay.currentTicks);
}

TEST_F(MenuLoopTest, FrameComesSixteenMillisecondsAfterTheLastAndNotBefore) {
    menu_.easyButton = solid(200, 80, kRed);
    // 15 and 16 lie on either side of the limit; 0 is a second call within the same millisecond.
    for (const std::uint64_t ago : {0u, 15u, 16u}) {
        SCOPED_TRACE(testing::Message() << ago << " ms after the last frame");
        // The reading the screen takes must be the one the test set up against.
        for (int attempt = 0;; ++attempt) {
            ASSERT_LT(attempt, 50) << "the clock ticked during every attempt";
            // Starting from black tells the two outcomes apart: a frame that was not due leaves
            // both points black.
            SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
            SDL_RenderClear(renderer_);
            const std::uint64_t now = SDL_GetTicks64();
            menu_.drawDelay.previousTicks = now - ago;
            drawEverything(renderer_, &menu_);
            // If the clock moved between the two readings, the real wait was longer than `ago`,
            // and 15 ms could have become 16 and drawn a frame. Such an attempt proves nothing and
            // is made again.
            if (menu_.drawDelay.currentTicks != now) {
                continue;
            }
            const bool due = ago >= 16;
            expectCanvas(300, 700, due ? tavrin_test::kGreen : kBlack);
            expectCanvas(540, 292, due ? kRed : kBlack);
            // A refused frame must leave previousTicks alone. If it were moved on each call, a
            // loop turning faster than 16 ms would never draw.
            EXPECT_EQ(menu_.drawDelay.previousTicks, due ? now : now - ago);
            break;
        }
    }
}

TEST_F(MenuLoopTest, VignettesShowTheirSideAtTheirWidthAndNeverWithoutAFace) {
    const ComboTexture face = solid(64, 64, kYellow);
    // The back is 70 high and the face 64, so the probes show that the height comes from the
    // texture of the side being shown, while the width comes from the vignette.
    menu_.vignetteBack = solid(64, 70, kMagenta);
    menu_.vignetteFaces[0] = face;
    menu_.vignetteFaces[2] = face;
    // 31 / 2 rounds down to 15, so the narrowed vignette starts at 128 - 15 = 113 and ends at 143.
    menu_.vignettes[0].width = 31;                       // face up, x 113..143, y 96..159
    menu_.vignettes[2].side = VignetteSide::SIDE_VERSO;  // back up, y 577..646
    // Vignettes 1 and 3 have no face: neither side shows.
    menu_.vignettes[1].side = VignetteSide::SIDE_VERSO;
    drawFrameNow();
    struct Probe {
        int x, y;
        SDL_Color colour;
    };
    const SDL_Color g = tavrin_test::kGreen;
    const Probe probes[] = {
        {112, 128, g},       {113, 128, kYellow},  {143, 128, kYellow}, {144, 128, g},
        {128, 95, g},        {128, 96, kYellow},   {128, 159, kYellow}, {128, 160, g},
        {96, 577, kMagenta}, {159, 646, kMagenta}, {128, 576, g},       {128, 647, g},
        {95, 612, g},        {160, 612, g},        {952, 128, g},       {952, 612, g},
    };
    for (const Probe& p : probes) {
        expectCanvas(p.x, p.y, p.colour);
    }
}

TEST_F(MenuLoopTest, UnderReducedMotionTheVignettesStandFaceUpAndTurnAgainWhenAllowed) {
    // The resting state: all four vignettes face up at full width, with the turn still belonging
    // to index 1, so that motion resumes from there.
    const auto atRest = [this](const char* when) {
        SCOPED_TRACE(when);
        for (const VignetteData& vignette : menu_.vignettes) {
            EXPECT_EQ(vignette.sequence, VignetteSequence::VIGNETTE_SHOWN);
            EXPECT_EQ(vignette.side, VignetteSide::SIDE_RECTO);
            EXPECT_EQ(vignette.width, 64);
        }
        EXPECT_EQ(menu_.currentVignette, 1u);
    };
    // Turns of the loop for at least `ms`, so that several 10 ms steps fall due.
    const auto runFor = [this](std::uint64_t ms) {
        const std::uint64_t end = SDL_GetTicks64() + ms;
        while (SDL_GetTicks64() < end) {
            // No delay is set by hand here: the loop calls far more often than steps fall due, and
            // the screen's own timers decide which calls move a vignette.
            updateInterface(log_, renderer_, &input_, &menu_);
        }
    };
    // Asked mid-turn: the turning vignette stops face up, at full width, not half turned.
    menu_.vignettes[1].sequence = VignetteSequence::VIGNETTE_HIDING;
    menu_.vignettes[1].width = 20;
    tavrin_test::motionReducedSetting() = true;
    runFor(60);
    atRest("still");
    // Allowed again, the second vignette turns first, from its face.
    tavrin_test::motionReducedSetting() = false;
    runFor(60);
    EXPECT_EQ(menu_.vignettes[1].sequence, VignetteSequence::VIGNETTE_HIDING);
    EXPECT_LT(menu_.vignettes[1].width, 64);
    EXPECT_GT(menu_.vignettes[1].width, 40);  // a step each 10 ms, not the pause caught up
    // The first vignette has not moved, since they turn one at a time and currentVignette is 1.
    EXPECT_EQ(menu_.vignettes[0].width, 64);
}

// The keyboard: the first arrow shows the focus on "easy", the next ones move it (stopping at
// the first and last buttons), Enter presses the focused button as a click on it would.
TEST_F(MenuLoopTest, EnterPressesTheFocusedButton) {
    menu_.easyButton = {nullptr, 200, 80};
    menu_.averageButton = {nullptr, 200, 80};
    menu_.hardButton = {nullptr, 200, 80};
    struct Case {
        const char* what;
        std::vector<SDL_Keycode> keys;
        int pairs;               // the game started, 0 for none
        bool moveFirst = false;  // the pointer moves after the arrows
    };
    // The first arrow shows the focus without moving it, so n presses of Down reach button n, up
    // to the third. In "up and left go back", Up shows easy, two Downs reach hard and Left returns
    // to average, hence 42 pairs.
    const Case cases[] = {
        {"first arrow shows easy", {SDLK_DOWN, SDLK_RETURN}, 21},
        {"one step down", {SDLK_DOWN, SDLK_DOWN, SDLK_RETURN}, 42},
        {"right as down, keypad Enter", {SDLK_RIGHT, SDLK_RIGHT, SDLK_KP_ENTER}, 42},
        {"stops at the last",
         {SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_DOWN, SDLK_RETURN},
         63},
        {"up and left go back", {SDLK_UP, SDLK_DOWN, SDLK_DOWN, SDLK_LEFT, SDLK_RETURN}, 42},
        {"stops at the first", {SDLK_UP, SDLK_UP, SDLK_UP, SDLK_RETURN}, 21},
        {"Enter alone only shows the focus", {SDLK_RETURN}, 0},
        {"a pointer move hides it: Enter only shows it",
         {SDLK_DOWN, SDLK_DOWN, SDLK_RETURN},
         0,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        inputInitialisation(&input_);
        // menu_ is shared by all the cases, so the focus goes back to the first button by hand.
        menu_.focusedButton = 0;
        for (std::size_t i = 0; i < c.keys.size(); ++i) {
            // The move is queued just before the last key, which is Enter. All the events are read
            // in order in one iteration, so Enter finds the focus hidden and brings it back
            // instead of pressing.
            if (c.moveFirst && i + 1 == c.keys.size()) {
                pushMotion(10, 10);
            }
            tavrin_test::pushKey(c.keys[i], true);
            tavrin_test::pushKey(c.keys[i], false);
        }
        bool exitRequested = false;
        const std::size_t before = logText().size();
        {
            EventsDuringGame closing(tavrin_test::quitEvent());
            mainMenuIteration(log_, renderer_, &input_, &menu_, &exitRequested);
        }
        const std::string log = logSince(before);
        EXPECT_EQ(occurrences(log, faceFailure(0)), c.pairs > 0 ? 1u : 0u) << log;
        // With no game expected there is no last face to look for, and the check on face 0 is
        // enough.
        if (c.pairs > 0) {
            EXPECT_EQ(occurrences(log, faceFailure(c.pairs - 1)), 1u) << log;
            EXPECT_EQ(occurrences(log, faceFailure(c.pairs)), 0u) << log;
        }
    }
}

TEST_F(MenuLoopTest, TheFocusedButtonIsSaidWhenTheFocusShowsOrMoves) {
    using Said = std::vector<std::string>;
    struct Turn {
        std::vector<SDL_Keycode> keys;
        bool pointerMoves;
        Said said;
    };
    // The focus carries over from turn to turn. Up at the first button moves nothing and says
    // nothing. Down and Right read in one iteration go from easy to hard, and only the button
    // reached is said. After the pointer hides the focus, Left shows it again on hard without
    // moving, so hard is said a second time. The buttons have no texture or size here, so the
    // words do not depend on them.
    const Turn turns[] = {
        {{SDLK_UP}, false, {"Facile, 21 paires"}},
        {{SDLK_UP}, false, {}},
        {{SDLK_DOWN, SDLK_RIGHT}, false, {"Difficile, 63 paires"}},
        {{}, true, {}},
        {{SDLK_LEFT}, false, {"Difficile, 63 paires"}},
        {{SDLK_LEFT}, false, {"Moyen, 42 paires"}},
    };
    // Drops anything said before this test, so that the first turn is compared with its own words
    // alone.
    tavrin_test::takeSpoken();
    for (const Turn& turn : turns) {
        if (turn.pointerMoves) {
            pushMotion(10, 10);
        }
        for (SDL_Keycode key : turn.keys) {
            tavrin_test::pushKey(key, true);
        }
        bool exitRequested = false;
        mainMenuIteration(log_, renderer_, &input_, &menu_, &exitRequested);
        EXPECT_EQ(tavrin_test::takeSpoken(), turn.said);
    }
}

TEST_F(MenuLoopTest, EnterOnAButtonThatFailedToLoadPressesNothing) {
    menu_.easyButton = {nullptr, 200, 80};
    menu_.averageButton = {nullptr, 0, 0};
    tavrin_test::pushKey(SDLK_DOWN, true);
    // The first Down shows the focus on easy, the second moves it to average, whose size is zero.
    tavrin_test::pushKey(SDLK_DOWN, true);
    tavrin_test::pushKey(SDLK_RETURN, true);
    pushQuit();
    bool exitRequested = false;
    mainMenuIteration(log_, renderer_, &input_, &menu_, &exitRequested);
    EXPECT_EQ(occurrences(logText(), faceFailure(0)), 0u);
    // The focus does not skip a button that failed to load; it rests there and Enter has no
    // effect.
    EXPECT_EQ(menu_.focusedButton, 1);
}

// The ring: 3 pixels of black just outside the focused button, drawn in the frame the screen
// draws anyway, gone once the pointer moves and back where it was at the next arrow.
TEST_F(MenuLoopTest, FocusRingSurroundsTheFocusedButtonUntilThePointerMoves) {
    menu_.easyButton = solid(200, 80, kRed);     // x 440..639, y 252..331
    menu_.averageButton = solid(201, 75, kRed);  // x 440..640, y 383..457
    const SDL_Color g = tavrin_test::kGreen;
    struct Probe {
        int x, y;
        SDL_Color colour;
    };
    // Pushes the events, then makes a frame due just before the iteration, so that the canvas
    // shows the result of this very turn.
    auto turn = [&](auto push) {
        push();
        bool exitRequested = false;
        menu_.drawDelay.previousTicks = SDL_GetTicks64() - 16;
        mainMenuIteration(log_, renderer_, &input_, &menu_, &exitRequested);
    };
    // The four bounds are the button's own first and last pixels. On each side the probes take the
    // 1st and 3rd pixels out, which belong to the ring, and the 4th, which must stay green: left
    // of 440 these are 439, 437 and 436. The corner probes show the ring closes there, and the red
    // one that it does not cover the button.
    auto expectRingAround = [&](int left, int top, int right, int bottom, bool shown) {
        const SDL_Color ring = shown ? kBlack : g;
        const int middle = (top + bottom) / 2;
        const Probe probes[] = {
            {left - 1, middle, ring},  {left - 3, middle, ring},      {left - 4, middle, g},
            {right + 1, middle, ring}, {right + 3, middle, ring},     {right + 4, middle, g},
            {540, top - 1, ring},      {540, top - 3, ring},          {540, top - 4, g},
            {540, bottom + 1, ring},   {540, bottom + 3, ring},       {540, bottom + 4, g},
            {left - 3, top - 3, ring}, {right + 3, bottom + 3, ring}, {left, top, kRed},
        };
        for (const Probe& p : probes) {
            expectCanvas(p.x, p.y, p.colour);
        }
    };
    turn([] { tavrin_test::pushKey(SDLK_DOWN, true); });
    expectRingAround(440, 252, 639, 331, true);
    turn([] { tavrin_test::pushKey(SDLK_DOWN, true); });
    // Both buttons are checked after the move: the old ring has to disappear as well as the new
    // one appear.
    expectRingAround(440, 252, 639, 331, false);
    expectRingAround(440, 383, 640, 457, true);
    turn([] { pushMotion(5, 5); });
    expectRingAround(440, 383, 640, 457, false);
    turn([] { tavrin_test::pushKey(SDLK_UP, true); });
    // Up does not move to easy here: the pointer had hidden the focus, so this arrow just shows it
    // again on average.
    expectRingAround(440, 383, 640, 457, true);
}

}  // namespace
