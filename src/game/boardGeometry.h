// The board's geometry, shared by picking and drawing so that a card is picked where it is seen.
#pragma once

#include <cstdint>

constexpr std::int32_t kBoardColumns = 14;
constexpr std::int32_t kCardSize = 64;
constexpr std::int32_t kCardPitch = 68;  // a card and a 4-pixel gap
constexpr std::int32_t kBoardLeft = 64;
constexpr std::int32_t kBoardTop = 64;
constexpr std::int32_t kPairsPerRow = kBoardColumns / 2;

constexpr std::int32_t boardRows(std::uint32_t pairsCount) {
    return static_cast<std::int32_t>(pairsCount / kPairsPerRow);
}
constexpr std::int32_t cardLeft(std::int32_t column) {
    return kBoardLeft + kCardPitch * column;
}
constexpr std::int32_t cardTop(std::int32_t row) {
    return kBoardTop + kCardPitch * row;
}
constexpr std::uint32_t boardPosition(std::int32_t column, std::int32_t row) {
    return static_cast<std::uint32_t>(kBoardColumns * row + column);
}
