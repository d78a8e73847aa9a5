#include "shell/giveWay.h"

#include <SDL.h>
#include <emscripten.h>

#include <cmath>

// Sleeps whole milliseconds, or until an event when ms is negative: SDL's event watch
// (wakeOnEvent below) or the page (page.js) then calls Module.giveWayEnd. Browsers stretch a
// timer set from within five nested timers to 4 ms, which would make short waits late: the wait
// resumes from a message, which breaks the nesting. Neither the task scheduler's delayed tasks
// (Firefox runs them milliseconds late while the game draws) nor a MessageChannel (later in
// Safari's engine) keep time as well as a message to the window itself. One listener serves
// every wait.
// clang-format off
EM_ASYNC_JS(void, sleepWholeMilliseconds, (int ms), {
    const wake = 'tavrin: give way';
    if (!Module.giveWayListening) {
        Module.giveWayListening = true;
        window.addEventListener('message', (event) => {
            if (event.source !== window || event.data !== wake) return;
            event.stopImmediatePropagation();
            Module.giveWayResume();
        });
    }
    await new Promise((resolve) => {
        if (ms < 0) {
            Module.giveWayEnd = () => {
                Module.giveWayEnd = null;
                resolve();
            };
            return;
        }
        Module.giveWayResume = resolve;
        // No timer for a turn alone: a hidden page's timers are held back for a second or more.
        if (ms === 0) window.postMessage(wake, '*');
        else setTimeout(() => window.postMessage(wake, '*'), ms);
    });
    Module.giveWayResumedAt = performance.now();
});

EM_JS(int, busyFor, (double budgetMs), {
    const since = Module.giveWayResumedAt;
    return since === undefined || performance.now() - since >= budgetMs ? 1 : 0;
});

// Called from SDL's event watch, inside the page's own event handler, just before SDL queues the
// event: the program resumes from the promise only once the handler has returned. A window shown
// again or resized, or a renderer reset, may have lost the canvas's picture.
EM_JS(void, wakeForEvent, (int pictureLost), {
    if (pictureLost) Module.giveWayPictureLost = true;
    if (Module.giveWayEnd) Module.giveWayEnd();
});

EM_JS(int, takePictureLost, (), {
    const lost = Module.giveWayPictureLost === true;
    Module.giveWayPictureLost = false;
    return lost ? 1 : 0;
});

EM_JS(int, watchNeeded, (), {
    const needed = !Module.giveWayWatching;
    Module.giveWayWatching = true;
    return needed ? 1 : 0;
});
// clang-format on

namespace {

// How late a browser timer may fire and still be caught. A wake past the due tick's end makes the
// action read the next tick, and stretches the pacing by a millisecond; a wider margin catches
// more late timers, for a longer spin after the early wakes it brings. Browser timers are late as
// a rule, often by more than a tick's remainder; a wait that woke a tick early every time spun
// away a tenth of the thread on the title screen, for steps a hundredth of a millisecond nearer
// their time (bench/README.md weighs the spins against the late steps).
constexpr double kFrameMarginMs = 0.4;
constexpr double kStepMarginMs = 0.4;
// A load's own work, after this much, comes in a task of its own: a phone four times slower than
// this machine still finds each task well under the 50 ms at which a page counts as blocked.
constexpr double kLoadBudgetMs = 4.0;

bool losesPicture(const SDL_Event* event) {
    if (event->type == SDL_RENDER_TARGETS_RESET || event->type == SDL_RENDER_DEVICE_RESET) {
        return true;
    }
    if (event->type != SDL_WINDOWEVENT) {
        return false;
    }
    switch (event->window.event) {
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESTORED:
            return true;
        default:
            return false;
    }
}

int wakeOnEvent(void*, SDL_Event* event) {
    wakeForEvent(losesPicture(event) ? 1 : 0);
    return 0;
}

// Set once for the whole program, by the first frame left out or the first wait for an event: a
// timed wait needs no event, and a frame drawn no word of a lost picture.
void watchEvents() {
    if (watchNeeded() != 0) {
        SDL_AddEventWatch(wakeOnEvent, nullptr);
    }
}

// Until an event, unless one is queued already.
void sleepUntilEvent() {
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) == SDL_FALSE) {
        sleepWholeMilliseconds(-1);
    }
}

void findTickEdge(GiveWay* giveWay) {
    const Uint64 start = SDL_GetTicks64();
    while (SDL_GetTicks64() == start) {
    }
    giveWay->tickEdge = emscripten_get_now();
}

}  // namespace

void giveWayUntil(GiveWay* giveWay, std::uint64_t dueTicks, WakeAccuracy accuracy) {
    if (dueTicks == kNothingDue) {
        watchEvents();
        sleepUntilEvent();
        return;
    }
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

void giveWayForPeriod(GiveWay* giveWay, std::uint32_t periodMs, bool turnDue) {
    giveWayUntil(giveWay, turnDue ? SDL_GetTicks64() + periodMs : kNothingDue, WakeAccuracy::Frame);
}

bool lastFrameStillShown() {
    watchEvents();
    return takePictureLost() == 0;
}

void giveWayBetweenLoads() {
    if (busyFor(kLoadBudgetMs) != 0) {
        sleepWholeMilliseconds(0);
    }
}

void giveWayBeforeStarting() {
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_ASYNCIFY, "0");
}

void giveWayBeforeEnding() {
    // Emscripten runs a program's exit, and with it the page's onExit, only after a stretch of the
    // program started by one of its own timers. A wait above resumes from the browser's scheduler
    // instead: a program ending in that stretch would stop without a word, its last frame frozen.
    emscripten_sleep(0);
}
