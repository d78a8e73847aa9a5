#include "shell/giveWay.h"

#include <SDL.h>

// The desktop's loops draw every frame and never sleep, but the replay screen's, a whole period
// each turn.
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
