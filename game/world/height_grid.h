#pragma once
// The ground of the object world: 256 x 256 half-tile cells covering -64..+64 tiles on x
// and z (cell (c, r) starts at x = (c - 128) * 32400, z = (r - 128) * 32400), each with a
// height, a value and flag bits; and the tile types that scripts paint with.

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "game/world/world_records.h"

struct GroundCell {
    int32_t height = 0;
    int32_t value = 0;
    int32_t spare = -1;
    int32_t flags = 0;
};

class HeightGrid {
public:
    static constexpr int kSide = 256;
    static constexpr int kOrigin = 128;  // the cell whose corner is the world's origin

    HeightGrid() : cells_(kSide * kSide) {}

    GroundCell& At(int column, int row) { return cells_[static_cast<size_t>(row) * kSide + column]; }
    const GroundCell& At(int column, int row) const { return cells_[static_cast<size_t>(row) * kSide + column]; }
    std::vector<GroundCell>& Cells() { return cells_; }

    // The greatest height under a box in world coordinates (the half-tile cells it
    // touches), INT32_MIN for an empty box or one outside the grid; the flags of those
    // cells are ORed into flags.
    int32_t MaximumUnder(int64_t x0, int64_t y0, int64_t z0, int64_t x1, int64_t y1, int64_t z1, int32_t& flags) const;

private:
    std::vector<GroundCell> cells_;
};

struct TileType {
    int32_t height = 0;  // fixed point
    int32_t value = 0;
    int32_t shape = -1;  // the shape an object placed on such a tile gets; -1 none
    int32_t flags = 0;
};

// GEO's table, keyed by a two-character code.
class TileTypeTable {
public:
    // False for a code of fewer than two characters.
    static bool KeyOf(std::string_view code, int32_t& key);

    void Clear() { types_.clear(); }
    void Set(int32_t key, const TileType& type) { types_[key] = type; }
    // Null when the code is not in the table.
    const TileType* Find(std::string_view code) const;

private:
    std::unordered_map<int32_t, TileType> types_;
};
