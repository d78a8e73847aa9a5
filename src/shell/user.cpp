#include "shell/user.h"

void inputInitialisation(InputState* input) {
    input->mouseX = -1;
    input->mouseY = -1;
    input->spaceKey = false;
    input->escapeKey = false;
    input->mouseButtons.fill(false);
    input->quit = false;
}

void setKeyState(SDL_Keycode keySym, SDL_Keycode expectedSym, bool* flag, bool value) {
    if (keySym == expectedSym) {
        *flag = value;
    }
}

static void setMouseButton(InputState* input, Uint8 button, bool value) {
    // Mice with many buttons report numbers past our eight flags: those are ignored.
    if (button < input->mouseButtons.size()) {
        input->mouseButtons[button] = value;
    }
}

void updateEvents(InputState* input) {
    while (SDL_PollEvent(&input->event) != 0) {
        const SDL_Event& event = input->event;
        switch (event.type) {
            case SDL_QUIT:
                input->quit = true;
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                const bool down = event.type == SDL_KEYDOWN;
                setKeyState(event.key.keysym.sym, SDLK_SPACE, &input->spaceKey, down);
                setKeyState(event.key.keysym.sym, SDLK_ESCAPE, &input->escapeKey, down);
                break;
            }
            case SDL_MOUSEMOTION:
                input->mouseX = event.motion.x;
                input->mouseY = event.motion.y;
                break;
            case SDL_MOUSEBUTTONDOWN:
                setMouseButton(input, event.button.button, true);
                break;
            case SDL_MOUSEBUTTONUP:
                setMouseButton(input, event.button.button, false);
                break;
            default:
                break;
        }
    }
}
