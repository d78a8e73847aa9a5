/*
 * Keeps the desktop silent: calls to speak have no effect.
 */
#include "shell/speech.h"

void speak(const char*) {}

const char* faceName(std::int32_t) {
    return "";
}
