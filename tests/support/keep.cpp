/*
 * Keeps one optional text and two logs in function-local statics shared by the whole process, so
 * what one test leaves stays for the next until it is reset or taken.
 */
#include "keep.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace tavrin_test {

namespace {

std::vector<std::string>& writes() {
    static std::vector<std::string> texts;
    return texts;
}

std::vector<std::string>& refusals() {
    static std::vector<std::string> reasons;
    return reasons;
}

}  // namespace

std::optional<std::string>& keptGame() {
    static std::optional<std::string> kept;
    return kept;
}

std::vector<std::string> takeKeptWrites() {
    std::vector<std::string> texts;
    // Swapping with an empty vector also clears the log, so a second call straight after returns
    // nothing.
    texts.swap(writes());
    return texts;
}

std::vector<std::string> takeRefusals() {
    std::vector<std::string> reasons;
    reasons.swap(refusals());
    return reasons;
}

}  // namespace tavrin_test

// The linker sends the game's calls of the platform's keeping here.
extern "C" void __wrap__Z8keepGamePKc(const char* snapshot) {
    tavrin_test::writes().push_back(snapshot);
    tavrin_test::keptGame() = snapshot;
}

extern "C" bool __wrap__Z12readKeptGamePcm(char* text, std::size_t size) {
    const auto& kept = tavrin_test::keptGame();
    if (!kept || size == 0) {
        return false;
    }
    // One byte is held back for the terminator: with size 8, a text of 20 characters is cut to 7
    // and the call still returns true.
    const std::size_t length = std::min(kept->size(), size - 1);
    std::memcpy(text, kept->data(), length);
    text[length] = '\0';
    return true;
}

extern "C" void __wrap__Z14forgetKeptGamev() {
    tavrin_test::keptGame().reset();
}

extern "C" void __wrap__Z14refuseKeptGamePKc(const char* why) {
    tavrin_test::refusals().push_back(why);
    // The text goes too, so later reads return false until another is kept.
    tavrin_test::keptGame().reset();
}
