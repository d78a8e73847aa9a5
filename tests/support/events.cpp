/*
 * Builds SDL events by hand and puts them on SDL's queue, where the code under test finds them
 * like real input. The builders zero the whole event and fill in only the type and a few fields,
 * so the rest stays 0. The queueing functions adjust such an event where needed and pass it to one
 * push helper, so events arrive in call order.
 */
#include "events.h"

namespace tavrin_test {

namespace {

// SDL copies the event into its queue, so the address of a parameter is enough.
void push(SDL_Event event) {
    SDL_PushEvent(&event);
}

SDL_Event buttonEvent(Uint8 button, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    event.button.button = button;
    event.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    return event;
}

SDL_Event motionEvent(int x, int y, int xrel) {
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    event.motion.xrel = xrel;
    return event;
}

}  // namespace

SDL_Event keyEvent(SDL_Keycode key, bool down) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    return event;
}

SDL_Event quitEvent() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    return event;
}

// SDL drops motion that does not move, but for the first: any other has a distance.
void pushMotion(int x, int y) {
    // The distance is a fixed 1, whatever the real move was.
    push(motionEvent(x, y, 1));
}

void pushPointerFound(int x, int y) {
    push(motionEvent(x, y, 0));
}

void pushButton(Uint8 button, bool down, int x, int y) {
    SDL_Event event = buttonEvent(button, down);
    event.button.x = x;
    event.button.y = y;
    push(event);
}

void pushFinger(bool down) {
    SDL_Event event = buttonEvent(SDL_BUTTON_LEFT, down);
    event.button.which = SDL_TOUCH_MOUSEID;
    push(event);
}

void pushKey(SDL_Keycode key, bool down) {
    push(keyEvent(key, down));
}

void pushKeyWithScancode(SDL_Keycode key, SDL_Scancode scancode, bool down) {
    SDL_Event event = keyEvent(key, down);
    event.key.keysym.scancode = scancode;
    push(event);
}

void pushQuit() {
    push(quitEvent());
}

void pushClick(int x, int y) {
    // Ends a press left by an earlier click; otherwise two clicks would queue two presses with no
    // release between.
    pushButton(SDL_BUTTON_LEFT, false);
    pushMotion(x, y);
    pushButton(SDL_BUTTON_LEFT, true);
}

}  // namespace tavrin_test
