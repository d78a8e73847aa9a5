#include "shell/timer.h"

#include <SDL.h>

void initDelayStruct(DelayStruct* delay) {
    // Two readings on purpose: the first run comes one whole period after set-up.
    delay->currentTicks = SDL_GetTicks64();
    delay->previousTicks = SDL_GetTicks64();
}

bool hasTimeElapsed(DelayStruct* delay, std::uint32_t periodMs) {
    delay->currentTicks = SDL_GetTicks64();
    return delay->currentTicks - delay->previousTicks >= periodMs;
}

void joinTimePoints(DelayStruct* delay) {
    delay->previousTicks = delay->currentTicks;
}
