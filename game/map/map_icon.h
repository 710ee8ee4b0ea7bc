#pragma once
// The six portrait icons of the map screen: the face (an interface part number) each shows,
// its fade and its blink. Only their state is kept here; they are drawn with the overlay.

#include <array>
#include <cstddef>
#include <cstdint>

struct MapIcon {
    static constexpr int32_t kBaseX = 68;
    static constexpr int32_t kBaseY = 150;
    static constexpr int32_t kSpacing = 58;

    // No face, no blink, at the icon's place; the fade is kept.
    void Reset(int32_t index);
    // Shows the interface part at the level (blinking when asked), or with interface part 0 dissolves
    // out a shown face.
    void SetFace(int32_t part, int32_t newLevel, bool blink);

    int32_t level = 0;  // 0..8
    int32_t step = 0;
    std::array<int32_t, 2> counters{};
    int32_t x = kBaseX;
    int32_t y = kBaseY;
    int32_t face = 0;  // interface part, 0 none
    int32_t previousPart = 0;
    int32_t blinkTimer = 0;
    int32_t blinkOffset = 0;  // 0 open, 4 closed eyes
    int32_t spare = 0;
    bool blinkEnabled = false;
};

inline constexpr int32_t kMapIconCount = 6;
using MapIcons = std::array<MapIcon, kMapIconCount>;

void ResetIcons(MapIcons& icons);
