/*
 * Logs spoken texts in one process-wide list, which taking them empties, and answers face names
 * from a fixed table.
 */
#include "speech.h"

#include <array>
#include <cstdint>

namespace tavrin_test {

namespace {

std::vector<std::string>& said() {
    static std::vector<std::string> texts;
    return texts;
}

}  // namespace

std::vector<std::string> takeSpoken() {
    std::vector<std::string> texts;
    texts.swap(said());
    return texts;
}

}  // namespace tavrin_test

// The linker sends the game's calls of speak(const char*) and faceName(int) here.
extern "C" void __wrap__Z5speakPKc(const char* text) {
    tavrin_test::said().push_back(text);
}

extern "C" const char* __wrap__Z8faceNamei(std::int32_t face) {
    // Built on the first call and not changed afterwards, so pointers handed out earlier stay
    // valid.
    static const auto names = [] {
        std::array<std::string, 64> all;
        for (std::size_t i = 0; i < all.size(); ++i) {
            all[i] = "face " + std::to_string(i);
        }
        return all;
    }();
    // Faces 0 to 63 have names; -1 or 64 gives an empty string, not null.
    return face >= 0 && face < 64 ? names[static_cast<std::size_t>(face)].c_str() : "";
}
