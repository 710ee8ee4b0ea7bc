/*
 * Holds the face and fade state of the portrait icons. Reset puts icon i at its place in the
 * column, and SetFace starts a fade in or out that the overlay then steps each frame.
 */
#include "game/map/map_icon.h"

namespace {

// A hidden face dissolves out from one past the full level.
constexpr int32_t kHideLevel = 9;

}  // namespace

void MapIcon::Reset(int32_t index) {
    face = 0;
    previousPart = 0;
    blinkOffset = 0;
    blinkEnabled = false;
    x = kBaseX;
    // For icon 2: y = 150 + 58 * 2 = 266.
    y = kBaseY + kSpacing * index;
}

void MapIcon::SetFace(int32_t part, int32_t newLevel, bool blink) {
    // The part drawn now; the unsigned sum wraps instead of overflowing.
    previousPart = static_cast<int32_t>(static_cast<uint32_t>(blinkOffset) + static_cast<uint32_t>(face));
    blinkEnabled = blink;
    if (!blink) blinkOffset = 0;
    if (part == 0) {
        previousPart = 0;
        // A face that is already fading out (step below 0) is left as it is.
        if (face != 0 && level != 0 && step >= 0) {
            step = -1;
            level = kHideLevel;
            blinkOffset = 0;
        }
        return;
    }
    if (level < 1) previousPart = 0;
    step = 1;
    level = newLevel;
    face = part;
}

void ResetIcons(MapIcons& icons) {
    for (int32_t i = 0; i < kMapIconCount; ++i) icons[static_cast<size_t>(i)].Reset(i);
}
