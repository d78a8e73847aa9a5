#include "shell/giveWay.h"

#include <SDL.h>

// The pacing benchmark's baseline: the loops never wait, draw every frame, and hand the browser
// its thread back only when SDL presents a frame.
void giveWayUntil(GiveWay*, std::uint64_t, WakeAccuracy) {}
void giveWayForPeriod(GiveWay*, std::uint32_t periodMs, bool) {
    SDL_Delay(periodMs);
}
bool lastFrameStillShown() {
    return false;
}
void giveWayBetweenLoads() {}
void giveWayBeforeStarting() {}
void giveWayBeforeEnding() {}
