#include "shell/gameFiles.h"

// Every file is beside the program from the start.
void waitForGameFiles() {}
