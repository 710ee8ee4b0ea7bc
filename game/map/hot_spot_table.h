#pragma once
// The map's clickable places: 64 rectangles, each with the label its click jumps to and
// the label its hover shows. An empty record has all four edges at -1.

#include <array>
#include <cstdint>
#include <string>

#include "platform/win_types.h"

struct HotSpot {
    RECT rect{-1, -1, -1, -1};
    std::string clickLabel;
    std::string hoverLabel;
};

class HotSpotTable {
public:
    static constexpr int kSpots = 64;

    // Copies of record i's labels; empty for i outside 0..63.
    std::string ClickLabel(int32_t i) const { return InRange(i) ? spots_[i].clickLabel : std::string(); }
    std::string HoverLabel(int32_t i) const { return InRange(i) ? spots_[i].hoverLabel : std::string(); }

    std::array<HotSpot, kSpots>& Spots() { return spots_; }
    // Every rectangle empty, no current entry, and the click cool-down of the start.
    void Clear() {
        for (HotSpot& spot : spots_) spot.rect = RECT{-1, -1, -1, -1};
        current = -1;
        clickCooldown = -8;
    }

    int32_t current = -1;
    int32_t clickCooldown = -8;

private:
    static bool InRange(int32_t i) { return i >= 0 && i < kSpots; }

    std::array<HotSpot, kSpots> spots_;
};
