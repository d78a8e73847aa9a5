#include "shell/giveWay.h"

#include <SDL.h>

// The desktop loops never sleep, and draw every frame.
void giveWayUntil(GiveWay*, std::uint64_t, WakeAccuracy) {}
void giveWayForPeriod(GiveWay*, std::uint32_t periodMs, bool) {
    SDL_Delay(periodMs);
}
bool lastFrameStillShown() {
    return false;
}
void giveWayBeforeEnding() {}
