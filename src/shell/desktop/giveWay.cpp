#include "shell/giveWay.h"

// The desktop loops never sleep.
void giveWayUntil(GiveWay*, std::uint64_t, WakeAccuracy) {}
void giveWayBeforeEnding() {}
