#include "shell/giveWay.h"

#include <SDL.h>
#include <emscripten.h>

#include <cmath>

// Sleeps whole milliseconds. Browsers stretch a timer set from within five nested timers to 4 ms,
// which would make short waits late: the wait resumes from a message, which breaks the nesting.
// Neither the task scheduler's delayed tasks (Firefox runs them milliseconds late while the game
// draws) nor a MessageChannel (later in Safari's engine) keep time as well as a message to the
// window itself. One listener serves every wait.
EM_ASYNC_JS(void, sleepWholeMilliseconds, (int ms), {
    const wake = 'tavrin: give way';
    if (!Module.giveWayResume) {
        window.addEventListener('message', (event) => {
            if (event.source !== window || event.data !== wake) return;
            event.stopImmediatePropagation();
            Module.giveWayResume();
        });
    }
    await new Promise((resolve) => {
        Module.giveWayResume = resolve;
        setTimeout(() => window.postMessage(wake, '*'), ms);
    });
});

namespace {

// How late a browser timer may fire and still be caught. A wake past the due tick's end makes the
// action read the next tick, and stretches the pacing by a millisecond; a wider margin catches
// more late timers, for a longer spin after the early wakes it brings. Browser timers are late as
// a rule, often by more than a tick's remainder: a step's wait always wakes a tick early, a
// frame's most of the time (bench/README.md weighs the spins against the late steps).
constexpr double kFrameMarginMs = 0.8;
constexpr double kStepMarginMs = 1.0;

void findTickEdge(GiveWay* giveWay) {
    const Uint64 start = SDL_GetTicks64();
    while (SDL_GetTicks64() == start) {
    }
    giveWay->tickEdge = emscripten_get_now();
}

}  // namespace

void giveWayUntil(GiveWay* giveWay, std::uint64_t dueTicks, WakeAccuracy accuracy) {
    if (SDL_GetTicks64() >= dueTicks) {
        return;
    }
    if (giveWay->tickEdge < 0) {
        findTickEdge(giveWay);  // once per loop: at most a millisecond
    }
    const Uint64 now = SDL_GetTicks64();
    if (now >= dueTicks) {
        return;
    }
    // Whole milliseconds of sleep wake at the same point of a tick as now. Early in a tick that
    // lands just after the due edge; late in one, wake a tick early and wait out the rest here.
    const double intoTick = std::fmod(emscripten_get_now() - giveWay->tickEdge, 1.0);
    Uint64 sleepMs = dueTicks - now;
    const double margin = accuracy == WakeAccuracy::Step ? kStepMarginMs : kFrameMarginMs;
    if (intoTick + margin >= 1.0) {
        --sleepMs;
    }
    if (sleepMs > 0) {
        sleepWholeMilliseconds(static_cast<int>(sleepMs));
    }
    while (SDL_GetTicks64() < dueTicks) {
    }
}

void giveWayBeforeEnding() {
    // Emscripten runs a program's exit, and with it the page's onExit, only after a stretch of the
    // program started by one of its own timers. A wait above resumes from the browser's scheduler
    // instead: a program ending in that stretch would stop without a word, its last frame frozen.
    emscripten_sleep(0);
}
