/*
 * Resets the tick edge to unseen and computes when a timer is next due.
 */
#include "shell/giveWay.h"

void giveWayInitialisation(GiveWay* giveWay) {
    giveWay->tickEdge = -1.0;
}

std::uint64_t nextDueTicks(const DelayStruct* delay, std::uint32_t periodMs) {
    return delay->previousTicks + periodMs;
}
