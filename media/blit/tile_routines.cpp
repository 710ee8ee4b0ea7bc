/*
 * Copies two pixels of each 4x4 source cell into the destination per call, skipping pixels equal
 * to the colour key. The level picks the pair from kTileIndexTable. TileRows walks the cells row
 * by row, and CopyCellRow handles one pixel row of every cell.
 */
#include "media/blit/tile_routines.h"

#include "media/blit/blit_pair_lock.h"
#include "media/blit/dispatch_routines.h"
#include "platform/ddraw/pixel_layout.h"

// Entries are {x0, y0, dx}: a level writes (x0, y0) and (x0 + dx, y0 + 2) of each cell, so level 2
// writes (1, 1) and (3, 3). Levels 0 to 7 together cover each of a cell's 16 pixels once.
const std::array<TileIndex, 8> kTileIndexTable = {{
    {0, 0, 2},
    {2, 0, -2},
    {1, 1, 2},
    {3, 1, -2},
    {0, 1, 2},
    {2, 1, -2},
    {1, 0, 2},
    {3, 0, -2},
}};

namespace {

// One pass over a cell row: the pixel at column offset x0 of every cell, in row y.
template <int bytes>
void CopyCellRow(uint8_t* dest, const uint8_t* source, int cells, int x0, uint32_t key) {
    for (int c = 0; c < cells; ++c) {
        const int offset = (c * 4 + x0) * bytes;
        uint32_t v = ReadPixelValue(source + offset, bytes);
        // The top byte of a 32-bit pixel is cleared before the key test and stays cleared in the
        // written pixel.
        if (bytes == 4) v &= 0x00FFFFFF;
        if (v != key) WritePixelValue(dest + offset, bytes, v);
    }
}

template <int bytes>
void TileRows(const SurfaceLock& dest, const SurfaceLock& source, int cellsX, int cellsY, const TileIndex& t,
              uint32_t key) {
    for (int r = 0; r < cellsY; ++r) {
        const LONG first = r * 4 + t.y0, second = first + 2;
        CopyCellRow<bytes>(dest.Row(first), source.Row(first), cellsX, t.x0, key);
        CopyCellRow<bytes>(dest.Row(second), source.Row(second), cellsX, t.x0 + t.dx, key);
    }
}

}  // namespace

bool Tile32(Surface& dest, LONG x, LONG y, Surface& source, const RECT* sourceRect, uint32_t colorKey, int level) {
    if (level < 0 || level > 7) return false;
    const int destClass = dest.GetBitDepth();
    if (destClass != source.GetBitDepth()) return false;
    const BlitPairLock locks(dest, x, y, source, sourceRect);
    if (!locks.Locked()) return false;
    const RECT& s = locks.SourceRect();
    const SurfaceLock& destLock = locks.Dest();
    const SurfaceLock& sourceLock = locks.Source();
    // Only whole cells are used: a 10-pixel-wide source gives 2 cells, and columns 8 and 9 are
    // left untouched.
    const int cellsX = RectWidth(s) / 4, cellsY = RectHeight(s) / 4;
    const TileIndex& t = kTileIndexTable[static_cast<size_t>(level)];
    switch (destClass) {
    case 15:
    case 16: TileRows<2>(destLock, sourceLock, cellsX, cellsY, t, colorKey); return true;
    case 24: TileRows<3>(destLock, sourceLock, cellsX, cellsY, t, colorKey); return true;
    case 32: TileRows<4>(destLock, sourceLock, cellsX, cellsY, t, colorKey); return true;
    default: return false;
    }
}

bool RunTile(const BltCall& c) {
    return c.source && Tile32(c.dest, c.X(), c.Y(), *c.source, &c.sourceRect, c.params.colorKey, c.params.level);
}
