#include "shell/giveWay.h"

#include <SDL.h>
#include <emscripten.h>

#include <cmath>

// Sleeps whole milliseconds. Chromium stretches a timer set from within five nested timers to 4 ms,
// which would make short waits late: its task scheduler has no such rule, and elsewhere the wait
// resumes from a message, which breaks the nesting. One channel serves every wait: making one per
// wait costs more than the wait's own work.
EM_ASYNC_JS(void, sleepWholeMilliseconds, (int ms), {
    if (globalThis.scheduler && scheduler.postTask) {
        await scheduler.postTask(() => {}, {delay: ms});
        return;
    }
    if (!Module.giveWayChannel) Module.giveWayChannel = new MessageChannel();
    const channel = Module.giveWayChannel;
    await new Promise((resolve) => {
        channel.port1.onmessage = resolve;
        setTimeout(() => channel.port2.postMessage(null), ms);
    });
});

namespace {

// How late a browser timer may fire and still be caught. A wake past the due tick's end makes the
// action read the next tick, and stretches the pacing by a millisecond; a wider margin catches
// more late timers, for a longer spin after the early wakes it brings.
constexpr double kFrameMarginMs = 0.4;
constexpr double kStepMarginMs = 0.6;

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
