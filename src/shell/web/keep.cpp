#include "shell/keep.h"

#include <emscripten.h>

// The page holds the storage and its lifecycle (keep.js): these only carry the text.
// Left as written: the formatter would split JavaScript's === into == =.
// clang-format off
EM_JS(void, keepInPage, (const char* snapshot), { Module.keptGame.keep(UTF8ToString(snapshot)); });
EM_JS(int, readFromPage, (char* text, int size), {
    const kept = Module.keptGame.read();
    if (kept === null) return 0;
    stringToUTF8(kept, text, size);
    return 1;
});
// clang-format on
EM_JS(void, forgetInPage, (), { Module.keptGame.forget(); });
EM_JS(void, refuseInPage, (const char* why), { Module.keptGame.refuse(UTF8ToString(why)); });

void keepGame(const char* snapshot) {
    keepInPage(snapshot);
}

bool readKeptGame(char* text, std::size_t size) {
    return readFromPage(text, static_cast<int>(size)) != 0;
}

void forgetKeptGame() {
    forgetInPage();
}

void refuseKeptGame(const char* why) {
    refuseInPage(why);
}
