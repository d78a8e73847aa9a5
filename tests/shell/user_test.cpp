// Input levels drained from SDL's queue: keys, pointer, mouse buttons and the close request.
#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "events.h"
#include "harness.h"
#include "shell/user.h"

namespace {

using tavrin_test::pushButton;
using tavrin_test::pushFinger;
using tavrin_test::pushKey;
using tavrin_test::pushKeyWithScancode;
using tavrin_test::pushMotion;
using tavrin_test::pushQuit;

// Gives each test a record of its own, already initialised. GoogleTest builds a new fixture object
// per test, so flags, the pointer and waiting releases cannot leak from one test to the next.
class UserInputTest : public tavrin_test::HeadlessTest {
protected:
    void SetUp() override {
        // Overriding SetUp replaces the base version, so it is called by name, before the record
        // is prepared.
        HeadlessTest::SetUp();
        inputInitialisation(&input_);
    }

    // The braces zero the record first. SetUp then gives it its real starting values, such as -1
    // for the pointer.
    InputState input_{};
};

// Starts from a record full of junk, so a field that inputInitialisation forgot would keep a value
// that fails its check. It pushes no events, so it needs no fixture.
TEST(InputInitialisationTest, PutsThePointerOffScreenAndReleasesEverything) {
    InputState input;
    // Integers filled this way hold 0x5A5A5A5A, which is neither the 0 nor the -1 expected below.
    std::memset(static_cast<void*>(&input), 0x5A, sizeof input);
    // 0x5A is not a valid value for a bool, and reading one would be undefined. Assigning true
    // gives each flag a proper value that is also the opposite of the expected one.
    input.spaceKey = input.escapeKey = input.quit = input.fingerDown = true;
    input.enterKey = input.focusShown = true;
    input.mouseButtons.fill(true);
    inputInitialisation(&input);
    EXPECT_FALSE(input.enterKey);
    EXPECT_FALSE(input.focusShown);
    EXPECT_EQ(input.focusMoveX, 0);
    EXPECT_EQ(input.focusMoveY, 0);
    EXPECT_EQ(input.mouseX, -1);
    EXPECT_EQ(input.mouseY, -1);
    EXPECT_FALSE(input.spaceKey);
    EXPECT_FALSE(input.escapeKey);
    EXPECT_FALSE(input.quit);
    EXPECT_FALSE(input.fingerDown);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_FALSE(input.mouseButtons[i]) << "button " << i;
    }
}

TEST_F(UserInputTest, SpaceAndEscapeFollowTheirKeysAndOtherKeysChangeNothing) {
    pushKey(SDLK_SPACE, true);
    updateEvents(&input_);
    EXPECT_TRUE(input_.spaceKey);
    EXPECT_FALSE(input_.escapeKey);

    // Escape goes down beside a letter press and an Enter release. Space has no event in this
    // drain, so its flag must keep the level set by the previous call.
    pushKey(SDLK_ESCAPE, true);
    pushKey(SDLK_a, true);
    pushKey(SDLK_RETURN, false);
    updateEvents(&input_);
    EXPECT_TRUE(input_.spaceKey);
    EXPECT_TRUE(input_.escapeKey);

    pushKey(SDLK_SPACE, false);
    updateEvents(&input_);
    EXPECT_FALSE(input_.spaceKey);
    EXPECT_TRUE(input_.escapeKey);

    pushKey(SDLK_ESCAPE, false);
    updateEvents(&input_);
    EXPECT_FALSE(input_.escapeKey);
    EXPECT_FALSE(input_.quit);
    // Still the initial -1: none of the keys above moved the pointer.
    EXPECT_EQ(input_.mouseX, -1);
}

// Clearing the flag does not make a held key silent, because the next repeat raises it again. Code
// that consumes a press has to expect this while the key stays down.
TEST_F(UserInputTest, KeyRepeatSetsAConsumedFlagAgain) {
    pushKey(SDLK_SPACE, true);
    updateEvents(&input_);
    input_.spaceKey = false;  // consumed, as the game does when it turns cards back
    SDL_Event repeat = tavrin_test::keyEvent(SDLK_SPACE, true);
    // SDL marks the key-down events of a held key with a non-zero repeat, so the field is set by
    // hand before pushing.
    repeat.key.repeat = 1;
    SDL_PushEvent(&repeat);
    updateEvents(&input_);
    EXPECT_TRUE(input_.spaceKey);
}

TEST_F(UserInputTest, KeysAreRecognisedByKeycodeNotByScancode) {
    // 'a' typed on the physical space key of some layout: not the space bar.
    pushKeyWithScancode(SDLK_a, SDL_SCANCODE_SPACE, true);
    // The same trap for Escape: the scancode matches but the keycode is a letter, so the flag must
    // stay clear.
    pushKeyWithScancode(SDLK_q, SDL_SCANCODE_ESCAPE, true);
    updateEvents(&input_);
    EXPECT_FALSE(input_.spaceKey);
    EXPECT_FALSE(input_.escapeKey);

    // The reverse case: the keycodes are right and the scancodes belong to letter keys, so both
    // flags must rise.
    pushKeyWithScancode(SDLK_SPACE, SDL_SCANCODE_A, true);
    pushKeyWithScancode(SDLK_ESCAPE, SDL_SCANCODE_Q, true);
    updateEvents(&input_);
    EXPECT_TRUE(input_.spaceKey);
    EXPECT_TRUE(input_.escapeKey);
}

TEST_F(UserInputTest, CloseRequestStaysSetThroughLaterPumps) {
    pushQuit();
    updateEvents(&input_);
    EXPECT_TRUE(input_.quit);

    // Releases and motion lower or change other fields, and none of them may lower quit. The
    // second call below finds nothing new in the queue and must leave it set as well.
    pushKey(SDLK_ESCAPE, false);
    pushButton(SDL_BUTTON_LEFT, false);
    pushMotion(3, 4);
    updateEvents(&input_);
    updateEvents(&input_);
    EXPECT_TRUE(input_.quit);
}

TEST_F(UserInputTest, OnlyMotionMovesThePointer) {
    pushMotion(300, 200);
    updateEvents(&input_);
    EXPECT_EQ(input_.mouseX, 300);
    EXPECT_EQ(input_.mouseY, 200);

    // Button events carry coordinates of their own, here (10, 20) and (30, 40). The pointer must
    // stay at (300, 200), where the last motion put it.
    pushButton(SDL_BUTTON_LEFT, true, 10, 20);
    pushButton(SDL_BUTTON_LEFT, false, 30, 40);
    updateEvents(&input_);
    EXPECT_EQ(input_.mouseX, 300);
    EXPECT_EQ(input_.mouseY, 200);

    // With two motions in one drain the later one wins: (1079, 5) replaces (0, 739).
    pushMotion(0, 739);
    pushMotion(1079, 5);
    updateEvents(&input_);
    EXPECT_EQ(input_.mouseX, 1079);
    EXPECT_EQ(input_.mouseY, 5);
}

TEST_F(UserInputTest, EachButtonFlagFollowsItsOwnButton) {
    // 0 and 7 are the ends of the eight flags. Uint8 is spelt out so that the list has one element
    // type and the values match the type SDL uses for button numbers.
    for (Uint8 button : {Uint8{0}, Uint8{SDL_BUTTON_LEFT}, Uint8{SDL_BUTTON_MIDDLE},
                         Uint8{SDL_BUTTON_RIGHT}, Uint8{SDL_BUTTON_X2}, Uint8{7}}) {
        SCOPED_TRACE(static_cast<int>(button));
        // Starting again from clear flags means that exactly one flag may be set after the press.
        inputInitialisation(&input_);
        pushButton(button, true);
        updateEvents(&input_);
        for (std::size_t i = 0; i < 8; ++i) {
            // Compares all eight flags, so a press that also touched a neighbouring flag fails
            // here.
            EXPECT_EQ(input_.mouseButtons[i], i == button) << "flag " << i;
        }
        pushButton(button, false);
        updateEvents(&input_);
        EXPECT_FALSE(input_.mouseButtons[button]);
    }
}

// A press must reach the loop even when its release comes before the loop's next turn: the
// release then waits for the next call. Each row is a sequence of calls, with what the loop sees
// after each; "consumed" is the loop clearing the flag itself after that call.
TEST_F(UserInputTest, EveryPressIsSeenForAtLeastOneTurn) {
    enum Edge { PRESS, RELEASE };
    // One updateEvents call: the events queued just before it, the level expected just after it,
    // and whether the loop then clears the flag. An empty list is a turn without new events, where
    // a held-over release should show.
    struct Call {
        std::vector<Edge> events;
        bool seen;
        bool consumed = false;
    };
    struct Case {
        const char* what;
        std::vector<Call> calls;
    };
    // Take "press, release, press in one drain": the first call shows true, and the empty second
    // call still shows true because the control ended up held. The RELEASE in the third call then
    // gives false. In "quick press consumed, then a held press" the release left over from the
    // first call must not cancel the new press, so calls two and three both show true.
    const Case cases[] = {
        {"press and release in one drain", {{{PRESS, RELEASE}, true}, {{}, false}}},
        {"two clicks in one drain", {{{PRESS, RELEASE, PRESS, RELEASE}, true}, {{}, false}}},
        {"press, release, press in one drain",
         {{{PRESS, RELEASE, PRESS}, true}, {{}, true}, {{RELEASE}, false}}},
        {"press, then release in the next drain", {{{PRESS}, true}, {{RELEASE}, false}}},
        {"held, released and pressed again in one drain",
         {{{PRESS}, true}, {{RELEASE, PRESS}, true}, {{}, true}}},
        {"held, then released and pressed again in one drain",
         {{{PRESS}, true}, {{RELEASE}, false}, {{PRESS, RELEASE}, true}, {{}, false}}},
        {"quick press consumed by the loop", {{{PRESS, RELEASE}, true, true}, {{}, false}}},
        {"quick press consumed, then a held press",
         {{{PRESS, RELEASE}, true, true}, {{PRESS}, true}, {{}, true}}},
        {"quick press not consumed, then another quick press",
         {{{PRESS, RELEASE}, true}, {{PRESS, RELEASE}, true}, {{}, false}}},
    };
    struct Control {
        const char* name;
        // Points into the fixture's record. It stays valid across rows because inputInitialisation
        // rewrites that record in place.
        bool* flag;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*push)(bool down);
        bool focusShown = false;  // Enter presses only once the focus shows
    };
    const Control controls[] = {
        {"left button", &input_.mouseButtons[SDL_BUTTON_LEFT],
         [](bool down) { pushButton(SDL_BUTTON_LEFT, down); }},
        {"right button", &input_.mouseButtons[SDL_BUTTON_RIGHT],
         [](bool down) { pushButton(SDL_BUTTON_RIGHT, down); }},
        {"space bar", &input_.spaceKey,
         [](bool down) { pushKeyWithScancode(SDLK_SPACE, SDL_SCANCODE_SPACE, down); }},
        {"Escape", &input_.escapeKey,
         [](bool down) { pushKeyWithScancode(SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, down); }},
        {"Enter", &input_.enterKey, [](bool down) { pushKey(SDLK_RETURN, down); }, true},
        {"keypad Enter", &input_.enterKey, [](bool down) { pushKey(SDLK_KP_ENTER, down); }, true},
    };
    // Six controls times nine sequences makes 54 runs, and the trace names the pair that failed.
    for (const Control& control : controls) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << control.name << ", " << c.what);
            // Some sequences end with the control still held, so each run needs a fresh record.
            // focusShown has to be set after this call, which clears it.
            inputInitialisation(&input_);
            input_.focusShown = control.focusShown;
            for (std::size_t call = 0; call < c.calls.size(); ++call) {
                for (Edge edge : c.calls[call].events) {
                    control.push(edge == PRESS);
                }
                updateEvents(&input_);
                // Checked before any consuming, so this is the level the loop would read on that
                // turn. Calls are numbered from 1 in the message.
                EXPECT_EQ(*control.flag, c.calls[call].seen) << "after call " << call + 1;
                if (c.calls[call].consumed) {
                    *control.flag = false;
                }
            }
        }
    }
}

TEST_F(UserInputTest, PressesOfOtherControlsInTheSameDrainKeepTheirOwnLevels) {
    pushButton(SDL_BUTTON_RIGHT, true);
    updateEvents(&input_);
    // A quick left click while the right button is released: only the left one is held over.
    pushButton(SDL_BUTTON_LEFT, true);
    // The right button went down in an earlier call, so its release applies at once, even though
    // it sits between the two left-button events.
    pushButton(SDL_BUTTON_RIGHT, false);
    pushButton(SDL_BUTTON_LEFT, false);
    pushKey(SDLK_SPACE, true);
    updateEvents(&input_);
    EXPECT_TRUE(input_.mouseButtons[SDL_BUTTON_LEFT]);
    EXPECT_FALSE(input_.mouseButtons[SDL_BUTTON_RIGHT]);
    EXPECT_TRUE(input_.spaceKey);
    // An empty drain delivers the waiting left release, while the space bar, never released, stays
    // down.
    updateEvents(&input_);
    EXPECT_FALSE(input_.mouseButtons[SDL_BUTTON_LEFT]);
    EXPECT_TRUE(input_.spaceKey);
}

TEST_F(UserInputTest, AFingerIsTheLeftButtonAndIsToldApartFromTheMouse) {
    // A tap whose touch start and end arrive together.
    pushMotion(200, 100);
    // Touch start and end in one drain follow the same rule as a quick click: down for this call,
    // up after the next. fingerDown must rise and fall together with the left button.
    pushFinger(true);
    pushFinger(false);
    updateEvents(&input_);
    EXPECT_TRUE(input_.mouseButtons[SDL_BUTTON_LEFT]);
    EXPECT_TRUE(input_.fingerDown);
    updateEvents(&input_);
    EXPECT_FALSE(input_.mouseButtons[SDL_BUTTON_LEFT]);
    EXPECT_FALSE(input_.fingerDown);

    // A finger held down, then lifted.
    pushFinger(true);
    updateEvents(&input_);
    // The second call has no new event, so a resting finger has to stay down without being
    // reported again.
    updateEvents(&input_);
    EXPECT_TRUE(input_.fingerDown);
    pushFinger(false);
    updateEvents(&input_);
    EXPECT_FALSE(input_.fingerDown);
    EXPECT_FALSE(input_.mouseButtons[SDL_BUTTON_LEFT]);

    // The mouse's own buttons are never a finger.
    for (Uint8 button : {Uint8{SDL_BUTTON_LEFT}, Uint8{SDL_BUTTON_RIGHT}}) {
        // Both real buttons raise their own flag and leave fingerDown alone, which is how a caller
        // tells a click from a tap.
        pushButton(button, true);
        updateEvents(&input_);
        EXPECT_TRUE(input_.mouseButtons[button]);
        EXPECT_FALSE(input_.fingerDown) << "button " << int(button);
        pushButton(button, false);
        updateEvents(&input_);
    }
}

// The keyboard's focus: the first arrow or Enter shows it and does nothing else; then each arrow
// press counts, until the pointer moves or a finger touches, which hide it and drop the steps
// not taken yet. A browser may report a resting pointer when the page reflows: no move.
TEST_F(UserInputTest, ArrowsAndEnterMoveAndPressAFocusOnlyOnceItShows) {
    // The events of one call and the whole focus state expected after it. A step starts from what
    // the one before left, so reordering, removing or inserting a row changes what later rows
    // should expect.
    struct Step {
        const char* what;
        void (*push)();
        bool shown;
        // Net steps not yet taken: right and down add one, left and up take one away.
        std::int32_t moveX, moveY;
        bool enter;
    };
    const Step steps[] = {
        {"first arrow: shown, not moved", [] { pushKey(SDLK_DOWN, true); }, true, 0, 0, false},
        {"then each arrow counts, repeats too",
         [] {
             // Down twice, counting the repeat, and up once leave moveY at 1. Left once and right
             // twice leave moveX at 1.
             pushKey(SDLK_DOWN, true);
             SDL_Event repeat = tavrin_test::keyEvent(SDLK_DOWN, true);
             repeat.key.repeat = 1;
             SDL_PushEvent(&repeat);
             pushKey(SDLK_DOWN, false);
             pushKey(SDLK_LEFT, true);
             pushKey(SDLK_UP, true);
             pushKey(SDLK_RIGHT, true);
             pushKey(SDLK_RIGHT, true);
         },
         true, 1, 1, false},
        {"letters and keys up change nothing",
         [] {
             // A letter, an arrow's release and Tab are queued while the focus shows. The 1, 1
             // from the previous row must survive unchanged.
             pushKey(SDLK_a, true);
             pushKey(SDLK_RIGHT, false);
             pushKey(SDLK_TAB, true);
         },
         true, 1, 1, false},
        {"Enter presses", [] { pushKey(SDLK_RETURN, true); }, true, 1, 1, true},
        {"a pointer found resting, not moved, leaves it",
         [] { tavrin_test::pushPointerFound(5, 5); }, true, 1, 1, true},
        {"pointer motion hides and drops the steps", [] { pushMotion(5, 5); }, false, 0, 0, true},
        {"Enter while hidden only shows",
         [] {
             // Return has been down since "Enter presses", so its release lowers the flag first.
             // The keypad Enter then meets a hidden focus and is spent on showing it, leaving
             // enterKey false.
             pushKey(SDLK_RETURN, false);
             pushKey(SDLK_KP_ENTER, true);
         },
         true, 0, 0, false},
        {"a held Enter's repeats press nothing",
         [] {
             // The focus shows by now, yet this repeat belongs to the press that was spent on
             // showing it. Counting it would activate something the player never chose.
             SDL_Event repeat = tavrin_test::keyEvent(SDLK_KP_ENTER, true);
             repeat.key.repeat = 1;
             SDL_PushEvent(&repeat);
         },
         true, 0, 0, false},
        {"a finger hides",
         [] {
             // The arrow would set moveY to -1, but the touch in the same drain hides the focus
             // and drops that step, so 0, 0 is expected.
             pushKey(SDLK_UP, true);
             tavrin_test::pushFinger(true);
         },
         false, 0, 0, false},
        {"an arrow after it shows again", [] { pushKey(SDLK_LEFT, true); }, true, 0, 0, false},
        {"a mouse button does not hide", [] { pushButton(SDL_BUTTON_LEFT, true); }, true, 0, 0,
         false},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        // No initialisation between steps: the record carries over on purpose.
        step.push();
        updateEvents(&input_);
        EXPECT_EQ(input_.focusShown, step.shown);
        EXPECT_EQ(input_.focusMoveX, step.moveX);
        EXPECT_EQ(input_.focusMoveY, step.moveY);
        EXPECT_EQ(input_.enterKey, step.enter);
        // Space and Escape are never pressed here, so these catch an Enter or arrow wired to the
        // wrong flag.
        EXPECT_FALSE(input_.spaceKey);
        EXPECT_FALSE(input_.escapeKey);
    }
    // The last arrow only showed the focus, so there is nothing to take yet.
    EXPECT_EQ(takeFocusSteps(&input_), 0);
    // The focus already shows, so all four count: right gives moveX 1, and two downs less one up
    // give moveY 1. Taken together that is 2 steps forward.
    pushKey(SDLK_RIGHT, true);
    pushKey(SDLK_DOWN, true);
    pushKey(SDLK_DOWN, true);
    pushKey(SDLK_UP, true);
    updateEvents(&input_);
    EXPECT_EQ(takeFocusSteps(&input_), 2) << "right and down go forward, left and up back";
    // Taking the steps also clears them, so a later call cannot apply the same presses twice.
    EXPECT_EQ(input_.focusMoveX, 0);
    EXPECT_EQ(input_.focusMoveY, 0);

    inputInitialisation(&input_);
    EXPECT_FALSE(input_.focusShown);
    EXPECT_FALSE(input_.enterKey);
}

// Guard bytes on both sides of the record show any write past the eight flags.
struct GuardedInput {
    // Catches writes that land below the record, as a negative index would cause.
    std::array<unsigned char, 64> before;
    InputState input;
    // The largest button number is 255, so an unchecked write would land at most 255 bytes after
    // the first flag. 320 bytes behind the record are enough to catch it.
    std::array<unsigned char, 320> after;
};

TEST_F(UserInputTest, ButtonNumbersPastTheEightFlagsAreIgnored) {
    GuardedInput guarded;
    guarded.before.fill(0xC3);
    guarded.after.fill(0xC3);
    inputInitialisation(&guarded.input);
    // A pattern, so that a write landing on a wrong flag shows.
    guarded.input.mouseButtons = {true, false, true, false, false, true, false, true};
    // A copy taken before any event, since the record itself is what may change.
    const std::array<bool, 8> pattern = guarded.input.mouseButtons;

    // A stray press can show only on a false flag and a stray release only on a true one, so both
    // directions run against the mixed pattern.
    for (bool down : {true, false}) {
        SCOPED_TRACE(down ? "pressed" : "released");
        // 8 is the first number past the flags and 255 the largest a Uint8 can hold.
        for (Uint8 button : {Uint8{8}, Uint8{200}, Uint8{255}}) {
            pushButton(button, down);
        }
        updateEvents(&guarded.input);
        EXPECT_EQ(guarded.input.mouseButtons, pattern);
        EXPECT_FALSE(guarded.input.quit);  // the byte right after the flags
        for (unsigned char byte : guarded.before) {
            ASSERT_EQ(byte, 0xC3);
        }
        for (unsigned char byte : guarded.after) {
            ASSERT_EQ(byte, 0xC3);
        }
    }
}

TEST_F(UserInputTest, EmptyQueueChangesNothing) {
    // The fields are set directly, not through events, so no release is waiting and the call has
    // nothing to apply.
    input_.mouseX = 12;
    input_.mouseY = 34;
    input_.spaceKey = true;
    input_.quit = true;
    input_.mouseButtons[SDL_BUTTON_LEFT] = true;
    input_.mouseButtons[SDL_BUTTON_RIGHT] = true;
    updateEvents(&input_);
    EXPECT_EQ(input_.mouseX, 12);
    EXPECT_EQ(input_.mouseY, 34);
    EXPECT_TRUE(input_.spaceKey);
    EXPECT_FALSE(input_.escapeKey);
    EXPECT_TRUE(input_.quit);
    // SDL numbers the left button 1 and the right button 3, hence true at those two places.
    const std::array<bool, 8> expected{false, true, false, true, false, false, false, false};
    EXPECT_EQ(input_.mouseButtons, expected);
}

}  // namespace

// A press and its release drained in one call leave the release to the next: a turn with no
// event would see other input, so a loop must not wait for the player before it.
TEST_F(UserInputTest, ReleasesArePendingOnlyUntilTheCallAfterAQuickPress) {
    // A freshly initialised record has nothing waiting.
    EXPECT_FALSE(releasesPending(&input_));
    struct Press {
        const char* what;
        void (*push)(bool down);
    };
    const std::array<Press, 4> presses{{
        {"space", [](bool down) { pushKey(SDLK_SPACE, down); }},
        {"Escape", [](bool down) { pushKey(SDLK_ESCAPE, down); }},
        {"the right button", [](bool down) { pushButton(SDL_BUTTON_RIGHT, down); }},
        {"a finger", [](bool down) { pushFinger(down); }},
    }};
    for (const Press& press : presses) {
        SCOPED_TRACE(press.what);
        // Both edges are queued before one call, so the press shows now and the release stays
        // behind. releasesPending must report that until the next call applies it, which also
        // leaves the record ready for the next row.
        press.push(true);
        press.push(false);
        updateEvents(&input_);
        EXPECT_TRUE(releasesPending(&input_));
        updateEvents(&input_);
        EXPECT_FALSE(releasesPending(&input_));
    }
    // Held across calls, a key's release comes in its own call: nothing left for the next.
    pushKey(SDLK_SPACE, true);
    updateEvents(&input_);
    pushKey(SDLK_SPACE, false);
    updateEvents(&input_);
    EXPECT_FALSE(releasesPending(&input_));
}
