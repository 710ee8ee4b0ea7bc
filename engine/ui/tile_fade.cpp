/*
 * Keeps one signed level per tile and a shared offset. StartOpen and StartClose seed the levels
 * and the step, and Step moves the offset each frame. IsVisible and Displacement then read level +
 * offset for each tile.
 */
#include "engine/ui/tile_fade.h"

#include <algorithm>

#include "engine/ui/text_layouts.h"
#include "platform/crt_rand.h"

namespace {

constexpr int8_t kInPlace = 8;
constexpr int8_t kGone = -9;
constexpr int32_t kShownFrom = -8;
constexpr int32_t kMaxDisplacement = 8;
constexpr int32_t kOffsetLimit = 128;

// 0..8: the runtime generator scaled to a range of 9.
int32_t RandomNine() { return CrtRand() * 9 / (kCrtRandMax + 1); }

}  // namespace

size_t TileFade::Index(int column, int row) {
    // Because of the clamp, coordinates outside the grid read the nearest edge tile and never
    // index past the array.
    const int c = std::clamp(column, 0, kColumns - 1);
    const int r = std::clamp(row, 0, kRows - 1);
    return static_cast<size_t>(r) * kColumns + static_cast<size_t>(c);
}

void TileFade::Fill(int8_t level) {
    levels_.fill(level);
    offset = 0;
    step = 0;
    counter = 0;
}

void TileFade::ShowAll() { Fill(kInPlace); }

void TileFade::HideAll() { Fill(kGone); }

void TileFade::StartOpen() {
    offset = 0;
    step = 1;
    counter = 0;
    for (int r = 0; r < kRows; ++r) {
        // The level is rand - r - c - 8, from -102 up to 0. The top-left tile at rand 0 has level
        // -8 and shows at offset 0. The bottom-right tile needs an offset between 86 and 94.
        for (int c = 0; c < kColumns; ++c) levels_[Index(c, r)] = static_cast<int8_t>(RandomNine() - r - c - 8);
    }
}

void TileFade::StartClose() {
    offset = 0;
    step = -1;
    counter = kCloseFrames;
    for (int r = 0; r < kRows; ++r) {
        // The level is rand + r + c, from 0 to 102. As the offset falls, the top-left tiles drop
        // below -8 first (level 0 at offset -9) and the bottom-right ones last.
        for (int c = 0; c < kColumns; ++c) levels_[Index(c, r)] = static_cast<int8_t>(RandomNine() + r + c);
    }
}

void TileFade::Step() {
    if (counter > 0) --counter;
    // The ±128 limit lies beyond the ±102 level range, so every tile can still cross -8.
    offset = std::clamp(offset + step, -kOffsetLimit, kOffsetLimit);
}

bool TileFade::IsVisible(int column, int row, int32_t layout) const {
    if (layout == kHelpStripLayout) return true;
    return Level(column, row) + offset >= kShownFrom;
}

POINT TileFade::Displacement(int column, int row, int32_t layout) const {
    if (layout == kHelpStripLayout) return POINT{0, 0};
    const LONG v = std::clamp(kInPlace - Level(column, row) - offset, 0, kMaxDisplacement);
    if (layout >= 1 && layout <= 6) return POINT{v, 0};
    return POINT{v, v};
}
