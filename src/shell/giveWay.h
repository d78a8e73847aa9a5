// How the loops, which never sleep, share the browser's one thread: between two turns they hand
// it back until their next paced action is due, or until an event when nothing is due. On the
// desktop this does nothing.
#pragma once

#include <cstdint>
#include <limits>

#include "shell/timer.h"

struct GiveWay {
    // Browser clock reading (fractional milliseconds) at which SDL's millisecond count was seen
    // to change; negative until then. Waits end just after such an edge, where the paced action
    // reads the tick it is due at.
    double tickEdge;
};

void giveWayInitialisation(GiveWay* giveWay);
// The SDL tick at which the action this timer paces may run next.
std::uint64_t nextDueTicks(const DelayStruct* delay, std::uint32_t periodMs);
// How sure a wait must be to end within its due tick. A vignette step a tick late slows the whole
// animation, and is worth a short spin; a frame a tick late is not seen.
enum class WakeAccuracy : std::uint32_t { Frame, Step };
// Nothing can change until the player acts: the wait lasts until an event.
constexpr std::uint64_t kNothingDue = std::numeric_limits<std::uint64_t>::max();
// In the browser, returns once SDL's clock reads dueTicks, having left the thread to the browser
// meanwhile, or as soon as an event comes; returns at once if that time has come.
void giveWayUntil(GiveWay* giveWay, std::uint64_t dueTicks, WakeAccuracy accuracy);
// For a loop that sleeps a whole period between its turns (the replay screen): the period on the
// desktop; in the browser the period when a turn is due, else until an event.
void giveWayForPeriod(GiveWay* giveWay, std::uint32_t periodMs, bool turnDue);
// Whether the last frame a loop drew is still what the screen shows, so that drawing it again can
// be left out. Never on the desktop, which draws every frame; in the browser the canvas keeps its
// picture unless the window or the renderer lost it.
bool lastFrameStillShown();
// In the browser, a load that comes after a few milliseconds of work since the program last had
// the thread back hands it to the browser for a turn first: the start and a game's set-up are
// then many short tasks, not one that holds the page, its input and its painting, for a quarter
// of a second on a phone. Nothing on the desktop.
void giveWayBetweenLoads();
// Before SDL starts. In the browser the loops hand the thread back themselves: SDL's own
// hand-back at each present, in the middle of a frame, is turned off.
void giveWayBeforeStarting();
// In the browser, lets the end of the program reach the page: called once, as main returns.
void giveWayBeforeEnding();
