// The game kept between runs, for the tests that link tests/support/keep.cpp and route the
// platform's keepGame, readKeptGame, forgetKeptGame and refuseKeptGame through it (--wrap): one
// text in memory, as a page's storage holds one.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavrin_test {

// What is kept now, if anything.
std::optional<std::string>& keptGame();
// Every text handed over to be kept, oldest first, since the last call.
std::vector<std::string> takeKeptWrites();
// Why each kept game was refused, since the last call.
std::vector<std::string> takeRefusals();

}  // namespace tavrin_test
