// What a screen reader hears. The browser's page reads each text out through a live region; on
// Linux speech-dispatcher says it while a screen reader runs; elsewhere the game says nothing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>

constexpr std::size_t kSpeechSize = 256;
using SpeechText = std::array<char, kSpeechSize>;

// Around the title screen's life: what speak() needs of the platform, and where it tells a
// developer that it cannot be heard.
void openSpeech(std::FILE* logFile);
void closeSpeech();
void speak(const char* text);
// The French name of the picture on card face `face`; "" where nothing is spoken.
const char* faceName(std::int32_t face);
