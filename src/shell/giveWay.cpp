#include "shell/giveWay.h"

#if defined(__EMSCRIPTEN__) && !defined(TAVRIN_WEB_YIELD_WHEN_PRESENTING_ONLY)
#include <SDL.h>
#include <emscripten.h>

#include <cmath>

// Sleeps whole milliseconds, and resumes from a message rather than from the timer: Chromium
// stretches a timer set from within five nested timers to 4 ms, which would make short waits late.
EM_ASYNC_JS(void, sleepThenResumeFromMessage, (int ms), {
    await new Promise((resolve) => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => {
            channel.port1.close();
            resolve();
        };
        setTimeout(() => channel.port2.postMessage(null), ms);
    });
});

namespace {

// How late a browser timer usually fires. A wake past the due tick's end would make the action
// read the next tick, and every such wake would stretch the pacing by a millisecond.
constexpr double kTimerLatenessMs = 0.4;

void findTickEdge(GiveWay* giveWay) {
    const Uint64 start = SDL_GetTicks64();
    while (SDL_GetTicks64() == start) {
    }
    giveWay->tickEdge = emscripten_get_now();
}

}  // namespace

void giveWayUntil(GiveWay* giveWay, std::uint64_t dueTicks) {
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
    if (intoTick + kTimerLatenessMs >= 1.0) {
        --sleepMs;
    }
    if (sleepMs > 0) {
        sleepThenResumeFromMessage(static_cast<int>(sleepMs));
    }
    while (SDL_GetTicks64() < dueTicks) {
    }
}

#else

// The desktop loops never sleep.
void giveWayUntil(GiveWay*, std::uint64_t) {}

#endif

void giveWayInitialisation(GiveWay* giveWay) {
    giveWay->tickEdge = -1.0;
}

std::uint64_t nextDueTicks(const DelayStruct* delay, std::uint32_t periodMs) {
    return delay->previousTicks + periodMs;
}
