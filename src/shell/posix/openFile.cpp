#include "shell/openFile.h"

// Linux and the browser: file names are bytes, and UTF-8 passes through.
std::FILE* openUtf8File(const char* path, const char* mode) {
    return std::fopen(path, mode);
}
