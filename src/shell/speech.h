// What a screen reader hears. The browser's page reads each text out through a live region; the
// desktop has nothing to tell yet, and says nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

constexpr std::size_t kSpeechSize = 256;
using SpeechText = std::array<char, kSpeechSize>;

void speak(const char* text);
// The French name of the picture on card face `face`; "" where nothing is spoken.
const char* faceName(std::int32_t face);
