// Opening a file named by a UTF-8 path, as SDL hands them out, on every platform.
#pragma once

#include <cstdio>

// std::fopen's contract (same modes, nullptr on failure) for a UTF-8 path.
std::FILE* openUtf8File(const char* path, const char* mode);
