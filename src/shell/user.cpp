#include "shell/user.h"

namespace {

// Where one level lives: its flag in the record, whether this call saw it pressed, and whether
// its release waits for the next call.
struct Level {
    bool* flag;
    bool* pressedThisCall;
    bool* releaseAtNextCall;
};

// The level a flag takes after one press or release, keeping the call's bookkeeping.
bool levelAfter(Level level, bool down) {
    if (down) {
        *level.pressedThisCall = true;
        *level.releaseAtNextCall = false;
        return true;
    }
    if (*level.pressedThisCall) {
        // Pressed and released between two turns of the loop: the loop still sees the press.
        *level.releaseAtNextCall = true;
        return *level.flag;
    }
    return false;
}

void apply(Level level, bool down) {
    *level.flag = levelAfter(level, down);
}

void applyHeldOverReleases(InputState* input) {
    InputLevels& later = input->releaseAtNextCall;
    // A flag the loop already cleared stays clear; one it left set is released now.
    input->spaceKey = input->spaceKey && !later.spaceKey;
    input->escapeKey = input->escapeKey && !later.escapeKey;
    input->enterKey = input->enterKey && !later.enterKey;
    input->fingerDown = input->fingerDown && !later.fingerDown;
    for (std::size_t i = 0; i < kMouseButtonFlags; ++i) {
        input->mouseButtons[i] = input->mouseButtons[i] && !later.mouseButtons[i];
    }
    later = InputLevels{};
}

void applyButton(InputState* input, InputLevels* pressed, const SDL_MouseButtonEvent& event,
                 bool down) {
    // Mice with many buttons report numbers past our eight flags: those are ignored.
    if (event.button >= kMouseButtonFlags) {
        return;
    }
    InputLevels& later = input->releaseAtNextCall;
    apply({&input->mouseButtons[event.button], &pressed->mouseButtons[event.button],
           &later.mouseButtons[event.button]},
          down);
    if (event.which == SDL_TOUCH_MOUSEID && event.button == SDL_BUTTON_LEFT) {
        apply({&input->fingerDown, &pressed->fingerDown, &later.fingerDown}, down);
    }
}

void hideFocus(InputState* input) {
    input->focusShown = false;
    input->focusMoveX = 0;
    input->focusMoveY = 0;
}

// An arrow moves the focus one place, once the focus shows; the first only shows it.
void applyArrow(InputState* input, SDL_Keycode key) {
    const std::int32_t dx = key == SDLK_RIGHT ? 1 : key == SDLK_LEFT ? -1 : 0;
    const std::int32_t dy = key == SDLK_DOWN ? 1 : key == SDLK_UP ? -1 : 0;
    if (dx == 0 && dy == 0) {
        return;  // not an arrow
    }
    if (!input->focusShown) {
        input->focusShown = true;
        return;
    }
    input->focusMoveX += dx;
    input->focusMoveY += dy;
}

void applyEnter(InputState* input, InputLevels* pressed, const SDL_KeyboardEvent& event,
                bool down) {
    if (down && event.repeat != 0) {
        return;  // held down is one press, as a mouse button is
    }
    if (down && !input->focusShown) {
        input->focusShown = true;  // nothing is pressed that the player has not seen
        return;
    }
    apply({&input->enterKey, &pressed->enterKey, &input->releaseAtNextCall.enterKey}, down);
}

}  // namespace

void setKeyState(SDL_Keycode keySym, SDL_Keycode expectedSym, bool* flag, bool value) {
    if (keySym == expectedSym) {
        *flag = value;
    }
}

void inputInitialisation(InputState* input) {
    input->mouseX = -1;
    input->mouseY = -1;
    input->spaceKey = false;
    input->escapeKey = false;
    input->mouseButtons.fill(false);
    input->quit = false;
    input->fingerDown = false;
    input->releaseAtNextCall = InputLevels{};
    input->enterKey = false;
    hideFocus(input);
}

std::int32_t takeFocusSteps(InputState* input) {
    const std::int32_t steps = input->focusMoveX + input->focusMoveY;
    input->focusMoveX = 0;
    input->focusMoveY = 0;
    return steps;
}

bool releasesPending(const InputState* input) {
    const InputLevels& later = input->releaseAtNextCall;
    bool pending = later.spaceKey || later.escapeKey || later.enterKey || later.fingerDown;
    for (const bool button : later.mouseButtons) {
        pending = pending || button;
    }
    return pending;
}

void updateEvents(InputState* input) {
    applyHeldOverReleases(input);
    InputLevels pressed{};
    while (SDL_PollEvent(&input->event) != 0) {
        const SDL_Event& event = input->event;
        switch (event.type) {
            case SDL_QUIT:
                input->quit = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                // The layout's key code, not the scan code: the space bar is where the layout says.
                const SDL_Keycode key = event.key.keysym.sym;
                const bool down = event.type == SDL_KEYDOWN;
                InputLevels& later = input->releaseAtNextCall;
                if (key == SDLK_SPACE) {
                    setKeyState(
                        key, SDLK_SPACE, &input->spaceKey,
                        levelAfter({&input->spaceKey, &pressed.spaceKey, &later.spaceKey}, down));
                } else if (key == SDLK_ESCAPE) {
                    setKeyState(
                        key, SDLK_ESCAPE, &input->escapeKey,
                        levelAfter({&input->escapeKey, &pressed.escapeKey, &later.escapeKey},
                                   down));
                } else if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
                    applyEnter(input, &pressed, event.key, down);
                } else if (down) {
                    applyArrow(input, key);
                }
                break;
            }
            case SDL_MOUSEMOTION:
                input->mouseX = event.motion.x;
                input->mouseY = event.motion.y;
                // SDL's first report of where a resting pointer is comes without a move, and a
                // browser may send one whenever the page reflows under it: only a move hides.
                if (event.motion.xrel != 0 || event.motion.yrel != 0) {
                    hideFocus(input);
                }
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                applyButton(input, &pressed, event.button, event.type == SDL_MOUSEBUTTONDOWN);
                if (event.button.which == SDL_TOUCH_MOUSEID) {
                    hideFocus(input);
                }
                break;
            default:
                break;
        }
    }
}
