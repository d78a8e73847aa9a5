// Says each argument through the game's own speak(), as the game would, then ends: for texts
// no game screen makes (a line break, a dot alone on a line) against a real speech server.
#include <cstdio>

#include "shell/speech.h"

int main(int argc, char* argv[]) {
    openSpeech(stderr);
    for (int i = 1; i < argc; ++i) {
        speak(argv[i]);
    }
    closeSpeech();
    return 0;
}
