#pragma once
// The ordered tile copy: two of every sixteen pixels per level, so the levels 0..7 in turn
// cover every pixel of each 4 x 4 cell once (dissolves through a dither pattern).

#include <array>
#include <cstdint>

#include "media/surface.h"

// Per level: the first pixel (x0, y0) of a cell; the second is (x0 + dx, y0 + 2).
struct TileIndex {
    int x0, y0, dx;
};
extern const std::array<TileIndex, 8> kTileIndexTable;

// Copies the level's pixels of the source rectangle (null: whole source) to (x, y),
// skipping those equal to colorKey (-1: none). Equal depth classes 15, 16, 24 or 32; a
// copied 32-bit pixel gets alpha 0. Strips beyond whole cells are not copied.
bool Tile32(Surface& dest, LONG x, LONG y, Surface& source, const RECT* sourceRect, uint32_t colorKey, int level);
