#include "shell/speech.h"

#include <emscripten.h>

// The page puts the text in its live region (page.js).
EM_JS(void, speakInPage, (const char* text), { Module.speak(UTF8ToString(text)); });

// The page is always there to listen.
void openSpeech(std::FILE*) {}

void closeSpeech() {}

void speak(const char* text) {
    speakInPage(text);
}
