/*
 * Finds the highest ground under a box by scanning the half-tile cells its x and z extents cover,
 * and turns two-character tile codes into keys for the type table.
 */
#include "game/world/height_grid.h"

#include <algorithm>

namespace {

// The first half-tile cell a box edge touches, and the end (exclusive, rounded up) of the
// cells up to the far edge, clipped to the grid.
int64_t FirstCell(int64_t low) { return std::clamp<int64_t>((2 * low + 8294400) / kTileUnits, 0, HeightGrid::kSide); }
int64_t EndCell(int64_t high) { return std::clamp<int64_t>((2 * high + 8359199) / kTileUnits, 0, HeightGrid::kSide); }

}  // namespace

int32_t HeightGrid::MaximumUnder(int64_t x0, int64_t y0, int64_t z0, int64_t x1, int64_t y1, int64_t z1,
                                 int32_t& flags) const {
    int32_t highest = INT32_MIN;
    // y only takes part in this emptiness test; an empty box, or one clipped to no cells, leaves
    // flags untouched and gives INT32_MIN.
    if (x0 >= x1 || y0 >= y1 || z0 >= z1) return highest;
    const int64_t c0 = FirstCell(x0), c1 = EndCell(x1);
    const int64_t r0 = FirstCell(z0), r1 = EndCell(z1);
    for (int64_t r = r0; r < r1; ++r) {
        const GroundCell* row = &cells_[static_cast<size_t>(r) * kSide];
        for (int64_t c = c0; c < c1; ++c) {
            highest = std::max(highest, row[c].height);
            flags |= row[c].flags;
        }
    }
    return highest;
}

bool TileTypeTable::KeyOf(std::string_view code, int32_t& key) {
    if (code.size() < 2) return false;
    // The first byte counts unsigned and the second signed, so 'A', 'B' gives 65 * 256 + 66 =
    // 16706; later characters are ignored, so codes sharing their first two share a key.
    key = static_cast<unsigned char>(code[0]) * 256 + static_cast<signed char>(code[1]);
    return true;
}

const TileType* TileTypeTable::Find(std::string_view code) const {
    int32_t key = 0;
    if (!KeyOf(code, key)) return nullptr;
    const auto it = types_.find(key);
    return it == types_.end() ? nullptr : &it->second;
}
