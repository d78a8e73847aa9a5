// What the game said, for the tests that link tests/support/speech.cpp and route speak and
// faceName through it (--wrap): each card face is named "face N".
#pragma once

#include <string>
#include <vector>

namespace tavrin_test {

// Everything said since the last call, oldest first.
std::vector<std::string> takeSpoken();

}  // namespace tavrin_test
