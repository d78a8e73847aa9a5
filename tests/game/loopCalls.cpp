/*
 * Keeps a text record of two calls by standing in front of them: each __wrap_ function notes its
 * call, then passes it on to the __real_ one, so the loop still sleeps and reads events. Starting
 * clears the record; stopping leaves it in place until the next start.
 */
#include "loopCalls.h"

#include "shell/user.h"

namespace {

// Static initialisation runs on the main thread; helper threads (DelayedQuit) sleep too.
const SDL_threadID kMainThread = SDL_ThreadID();

bool recording = false;
std::string calls;

void record(const std::string& call) {
    if (!recording || SDL_ThreadID() != kMainThread) {
        return;
    }
    calls += calls.empty() ? call : " " + call;
}

}  // namespace

namespace tavrin_test {

void startRecordingLoopCalls() {
    calls.clear();
    recording = true;
}

std::string stopRecordingLoopCalls() {
    recording = false;
    return calls;
}

}  // namespace tavrin_test

extern "C" {
void __real_SDL_Delay(Uint32 ms);
void __real__Z12updateEventsP10InputState(InputState* input);

void __wrap_SDL_Delay(Uint32 ms) {
    record("D" + std::to_string(ms));
    __real_SDL_Delay(ms);
}

// The name spells the mangled form of updateEvents(InputState*), so a change to that function's
// name or parameters has to be repeated here and in the linker's options.
void __wrap__Z12updateEventsP10InputState(InputState* input) {
    record("E");
    __real__Z12updateEventsP10InputState(input);
}
}
