/*
 * Speaks nothing: these calls return at once and leave their arguments untouched.
 */
#include "shell/speech.h"

void openSpeech(std::FILE*) {}

void closeSpeech() {}

void speak(const char*) {}
