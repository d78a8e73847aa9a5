// Paces an action to at most one run per period, for loops that never sleep.
#pragma once

#include <cstdint>

struct DelayStruct {
    std::uint64_t currentTicks;   // clock reading of the latest test
    std::uint64_t previousTicks;  // clock reading at which the paced action last ran
};

void initDelayStruct(DelayStruct* delay);
bool hasTimeElapsed(DelayStruct* delay, std::uint32_t periodMs);
void joinTimePoints(DelayStruct* delay);
