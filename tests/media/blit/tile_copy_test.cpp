/*
 * Tests the tiled copy that BltDispatch runs for BltOpTile. Each of eight levels copies two pixels
 * of every whole 4x4 cell, at the positions kTileIndexTable gives, so eight calls fill each cell
 * once. Pixels equal to the colour key are skipped, and 32-bit pixels lose their alpha byte. The
 * fixture keeps the last BltParams so a test can read back the routine name, which is expected to
 * be Tile32 at every depth.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "media/blit/blt_params.h"
#include "media/blit/tile_routines.h"
#include "tests/support/alpha_surface_fixture.h"

namespace {

class TileCopy : public BlitSurfaces {
protected:
    bool Tile(Surface& dest, Surface& source, RECT destRect, uint32_t key, int level) {
        // Reset on every call, so no field from an earlier call reaches the next.
        params_ = BltParams{};
        params_.op = BltOpTile;
        params_.colorKey = key;
        params_.level = level;
        return dest.BltDispatch(&params_, &destRect, &source, nullptr, nullptr);
    }
    BltParams params_;
};

// A source value that is never 0 and differs per pixel, within the class's bits.
uint32_t SourceValue(int depth, LONG x, LONG y) {
    const uint32_t v = static_cast<uint32_t>(x * 37 + y * 101 + 1);
    switch (depth) {
    // 15-bit keeps 15 bits and turns a masked 0 into 1, because 0 marks an untouched destination
    // pixel below; 32-bit values leave the alpha byte 0 because tiling clears it.
    case 15: return v & 0x7FFF ? v & 0x7FFF : 1;
    case 16: return v & 0xFFFF;
    case 24: return v & 0xFFFFFF;
    default: return v & 0x00FFFFFF;
    }
}

TEST_F(TileCopy, EightLevelsCoverEveryCellPixelOnceOnEveryDepth) {
    for (int depth : {15, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        Surface& source = Make(depth, 10, 7);
        Paint(source, [depth](LONG x, LONG y) { return SourceValue(depth, x, y); });
        // Each level onto a blank surface of its own: the pixels each level copies.
        std::vector<int> copies(70, 0);
        // Each level goes onto its own blank surface, so each non-zero pixel shows what that level
        // alone copied.
        for (int level = 0; level < 8; ++level) {
            Surface& dest = Make(depth, 10, 7);
            Paint(dest, [](LONG, LONG) { return 0u; });
            ASSERT_TRUE(Tile(dest, source, MakeRect(0, 0, 10, 7), 0xFFFFFFFFu, level));
            EXPECT_STREQ(params_.routine, "Tile32");
            const TileIndex& t = kTileIndexTable[static_cast<size_t>(level)];
            for (LONG y = 0; y < 7; ++y) {
                for (LONG x = 0; x < 10; ++x) {
                    const uint32_t v = Get(dest, x, y);
                    if (v == 0) continue;
                    EXPECT_EQ(v, SourceValue(depth, x, y));
                    // The two positions a level owns in its cell are (x0, y0) and (x0 + dx, y0 +
                    // 2); level 0 takes (0, 0) and (2, 2).
                    const bool first = x % 4 == t.x0 && y % 4 == t.y0;
                    const bool second = x % 4 == t.x0 + t.dx && y % 4 == t.y0 + 2;
                    EXPECT_TRUE(first || second) << level << " " << x << "," << y;
                    ++copies[static_cast<size_t>(y * 10 + x)];
                }
            }
        }
        // Eight levels of two pixels make the sixteen of a cell: each pixel of the two whole cells
        // (x < 8, y < 4) is copied exactly once, and the partial cells never.
        for (LONG y = 0; y < 7; ++y)
            for (LONG x = 0; x < 10; ++x)
                EXPECT_EQ(copies[static_cast<size_t>(y * 10 + x)], x < 8 && y < 4 ? 1 : 0) << x << "," << y;
    }
}

TEST_F(TileCopy, LevelTableMatchesTheDitherPattern) {
    // Per level: first x, first y, second x, second y; level 1 has dx = -2 to reach (0, 2) from
    // (2, 0).
    const int expected[8][4] = {{0, 0, 2, 2}, {2, 0, 0, 2}, {1, 1, 3, 3}, {3, 1, 1, 3},
                                {0, 1, 2, 3}, {2, 1, 0, 3}, {1, 0, 3, 2}, {3, 0, 1, 2}};
    for (int level = 0; level < 8; ++level) {
        const TileIndex& t = kTileIndexTable[static_cast<size_t>(level)];
        EXPECT_EQ(t.x0, expected[level][0]);
        EXPECT_EQ(t.y0, expected[level][1]);
        EXPECT_EQ(t.x0 + t.dx, expected[level][2]);
        EXPECT_EQ(t.y0 + 2, expected[level][3]);
    }
}

TEST_F(TileCopy, StripsBeyondWholeCellsStayUntouched) {
    Surface& source = Make(32, 6, 6);
    Paint(source, [](LONG, LONG) { return 0x00123456u; });
    Surface& dest = Make(32, 6, 6);
    Paint(dest, [](LONG, LONG) { return 0u; });
    // After all eight levels the whole 4x4 cell is filled, and the two-pixel strips to the right
    // and below stay 0.
    for (int level = 0; level < 8; ++level) ASSERT_TRUE(Tile(dest, source, MakeRect(0, 0, 6, 6), 0xFFFFFFFFu, level));
    for (LONG y = 0; y < 6; ++y)
        for (LONG x = 0; x < 6; ++x) EXPECT_EQ(Get(dest, x, y), x < 4 && y < 4 ? 0x00123456u : 0u);

    Surface& lowSource = Make(32, 8, 3);
    Paint(lowSource, [](LONG, LONG) { return 0x00123456u; });
    Surface& low = Make(32, 8, 3);
    Paint(low, [](LONG, LONG) { return 0u; });
    // Three rows hold no whole cell: the call succeeds and writes nothing.
    EXPECT_TRUE(Tile(low, lowSource, MakeRect(0, 0, 8, 3), 0xFFFFFFFFu, 0));
    EXPECT_EQ(Pixels(low), std::vector<uint32_t>(24, 0u));
}

TEST_F(TileCopy, ThirtyTwoBitPixelsLoseAlphaAndKeyCompareColourOnly) {
    Surface& source = Make(32, 4, 4);
    Paint(source, [](LONG x, LONG) { return x == 0 ? 0xFF102030u : 0xAB00FF00u; });
    Surface& dest = Make(32, 4, 4);
    Paint(dest, [](LONG, LONG) { return 0x77777777u; });
    ASSERT_TRUE(Tile(dest, source, MakeRect(0, 0, 4, 4), 0xFFFFFFFFu, 0));
    // Level 0 copies (0, 0) and (2, 2) of the cell; both come out with the alpha byte cleared.
    EXPECT_EQ(Get(dest, 0, 0), 0x00102030u);
    EXPECT_EQ(Get(dest, 2, 2), 0x0000FF00u);
    // Pure green is the colour key of keyed pictures: skipped whatever its alpha byte.
    Paint(dest, [](LONG, LONG) { return 0x77777777u; });
    ASSERT_TRUE(Tile(dest, source, MakeRect(0, 0, 4, 4), 0x0000FF00u, 0));
    EXPECT_EQ(Get(dest, 0, 0), 0x00102030u);
    EXPECT_EQ(Get(dest, 2, 2), 0x77777777u);
}

TEST_F(TileCopy, SixteenAndTwentyFourBitKeys) {
    for (int depth : {16, 24}) {
        // Pure green in each layout: 0x07E0 is the six green bits of 5-6-5.
        const uint32_t green = depth == 16 ? 0x07E0u : 0x00FF00u;
        Surface& source = Make(depth, 4, 4);
        Paint(source, [green](LONG x, LONG) { return x == 0 ? 0x1234u : green; });
        Surface& dest = Make(depth, 4, 4);
        Paint(dest, [](LONG, LONG) { return 0x5555u; });
        ASSERT_TRUE(Tile(dest, source, MakeRect(0, 0, 4, 4), green, 0));
        EXPECT_EQ(Get(dest, 0, 0), 0x1234u);
        EXPECT_EQ(Get(dest, 2, 2), 0x5555u);
    }
}

TEST_F(TileCopy, DestinationOffsetAndClippedEdge) {
    Surface& source = Make(32, 8, 8);
    Paint(source, [](LONG x, LONG y) { return static_cast<uint32_t>(0x010000 + y * 16 + x); });
    Surface& dest = Make(32, 8, 8);
    Paint(dest, [](LONG, LONG) { return 0u; });
    // Hanging over the left and top edges by 4: the visible part starts at source (4, 4).
    ASSERT_TRUE(Tile(dest, source, MakeRect(-4, -4, 4, 4), 0xFFFFFFFFu, 0));
    // Destination (0, 0) reads source (4, 4) and (2, 2) reads (6, 6); (4, 4) lies past the rect's
    // right and bottom edges and stays 0.
    EXPECT_EQ(Get(dest, 0, 0), static_cast<uint32_t>(0x010000 + 4 * 16 + 4));
    EXPECT_EQ(Get(dest, 2, 2), static_cast<uint32_t>(0x010000 + 6 * 16 + 6));
    EXPECT_EQ(Get(dest, 4, 4), 0u);
}

TEST_F(TileCopy, Refusals) {
    Surface& s32 = Make(32, 8, 8);
    Surface& d32 = Make(32, 8, 8);
    Paint(d32, [](LONG, LONG) { return 0u; });
    Paint(s32, [](LONG, LONG) { return 0x00FFFFFFu; });
    // The table has eight levels, 0 to 7, so 8 and -1 are refused.
    EXPECT_FALSE(Tile(d32, s32, MakeRect(0, 0, 8, 8), 0xFFFFFFFFu, 8));
    EXPECT_FALSE(Tile(d32, s32, MakeRect(0, 0, 8, 8), 0xFFFFFFFFu, -1));
    Surface& d16 = Make(16, 8, 8);
    // A depth mismatch and 8-bit surfaces are refused, and none of the refusals touches d32.
    EXPECT_FALSE(Tile(d16, s32, MakeRect(0, 0, 8, 8), 0xFFFFFFFFu, 0));
    Surface& s8 = Make(8, 8, 8);
    Surface& d8 = Make(8, 8, 8);
    EXPECT_FALSE(Tile(d8, s8, MakeRect(0, 0, 8, 8), 0xFFFFFFFFu, 0));
    EXPECT_EQ(Pixels(d32), std::vector<uint32_t>(64, 0u));
}

}  // namespace
