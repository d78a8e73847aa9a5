#include "shell/giveWay.h"

// The pacing benchmark's baseline: the loops never wait, and hand the browser its thread back
// only when SDL presents a frame.
void giveWayUntil(GiveWay*, std::uint64_t, WakeAccuracy) {}
void giveWayBeforeEnding() {}
