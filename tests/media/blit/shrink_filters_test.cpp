/*
 * Checks three filter blits reached through BltDispatch, and each fixture's helper also checks the
 * routine name the dispatch reports. BltOpShrink averages each whole cell of the source into one
 * pixel, per channel and truncating. BltOpGrowAlpha and BltOpGrowAlphaMax spread alpha into
 * neighbouring pixels inside a rim they leave alone. BltOpAntialias counts the ones in each
 * factor-sized cell of a coverage map and picks a colour between two given ones. Refused requests
 * are expected to leave the destination as painted, and a null source makes shrink and grow work
 * on the destination itself.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "media/blit/blt_params.h"
#include "media/blit/shrink_routines.h"
#include "tests/support/alpha_surface_fixture.h"

namespace {

class ShrinkFilters : public BlitSurfaces {
protected:
    // amountX and amountY are the cell width and height; the destination gets one pixel per whole
    // cell.
    bool Shrink(Surface& dest, Surface& source, int fx, int fy) {
        BltParams p;
        p.op = BltOpShrink;
        p.amountX = fx;
        p.amountY = fy;
        const bool ok = dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr);
        EXPECT_STREQ(p.routine, "SmallFineAsm");
        return ok;
    }
};

TEST_F(ShrinkFilters, EightBitAveragesShiftOrDivide) {
    Surface& source = Make(8, 2, 2);
    const uint32_t bytes[] = {10, 11, 12, 13};
    Paint(source, [&](LONG x, LONG y) { return bytes[y * 2 + x]; });
    Surface& dest = Make(8, 1, 1);
    ASSERT_TRUE(Shrink(dest, source, 2, 2));
    // (10 + 11 + 12 + 13) / 4 = 11.5 truncates to 11.
    EXPECT_EQ(Get(dest, 0, 0), 11u);

    Surface& row = Make(8, 3, 1);
    const uint32_t ones[] = {1, 1, 2};
    Paint(row, [&](LONG x, LONG) { return ones[x]; });
    ASSERT_TRUE(Shrink(dest, row, 3, 1));
    // A 3-wide cell cannot be done by a shift: (1 + 1 + 2) / 3 = 1.33 truncates to 1.
    EXPECT_EQ(Get(dest, 0, 0), 1u);
}

TEST_F(ShrinkFilters, ColourChannelsAverageOnTheirOwn) {
    Surface& s24 = Make(24, 3, 3);
    Paint(s24, [](LONG, LONG) { return 0x1E140Au; });
    Surface& d24 = Make(24, 1, 1);
    ASSERT_TRUE(Shrink(d24, s24, 3, 3));
    EXPECT_EQ(Get(d24, 0, 0), 0x1E140Au);

    Surface& s32 = Make(32, 2, 1);
    Set(s32, 0, 0, 0xFF00FF01u);
    Set(s32, 1, 0, 0x01FF0002u);
    Surface& d32 = Make(32, 1, 1);
    ASSERT_TRUE(Shrink(d32, s32, 2, 1));
    // Bytes average one by one with no carry between them: alpha (0xFF + 0x01) / 2 = 0x80, red and
    // green 0xFF / 2 = 0x7F, blue (1 + 2) / 2 = 1.
    EXPECT_EQ(Get(d32, 0, 0), 0x807F7F01u);
}

TEST_F(ShrinkFilters, PartialCellsAreNotRead) {
    Surface& source = Make(8, 7, 1);
    // Pixel 6 is left over after three 2-wide cells; its 255 would raise the last average if it
    // were read.
    Paint(source, [](LONG x, LONG) { return x == 6 ? 255u : static_cast<uint32_t>(x * 10); });
    Surface& dest = Make(8, 4, 1);
    Paint(dest, [](LONG, LONG) { return 99u; });
    ASSERT_TRUE(Shrink(dest, source, 2, 1));
    // Cells (0, 10), (20, 30) and (40, 50) give 5, 25 and 45; destination pixel 3 has no cell and
    // keeps its 99.
    EXPECT_EQ(Pixels(dest), (std::vector<uint32_t>{5, 25, 45, 99}));
}

TEST_F(ShrinkFilters, Refusals) {
    Surface& s8 = Make(8, 4, 4);
    Surface& d8 = Make(8, 4, 4);
    Surface& d32 = Make(32, 4, 4);
    Surface& s16 = Make(16, 4, 4);
    Surface& d16 = Make(16, 4, 4);
    // Cell sizes of zero or below are refused.
    EXPECT_FALSE(Shrink(d8, s8, 0, 1));
    EXPECT_FALSE(Shrink(d8, s8, 2, -1));
    // Source and destination must share a depth, and 16-bit surfaces are not shrunk at all.
    EXPECT_FALSE(Shrink(d32, s8, 2, 2));
    EXPECT_FALSE(Shrink(d16, s16, 2, 2));
    // A cell wider than the 4-wide source is refused.
    EXPECT_FALSE(Shrink(d8, s8, 5, 1));
    // A cell of 65536 pixels would divide its sums by zero once taken to 16 bits.
    EXPECT_FALSE(SmallFineAsm(d8, 0, 0, s8, nullptr, 256, 256));
}

TEST_F(ShrinkFilters, InPlaceShrinkReplacesTheSurface) {
    Surface& s = Make(8, 640, 480);
    // Each 4x4 block holds one value, so shrunk pixel (i, j) is exactly (i + j) % 200.
    Paint(s, [](LONG x, LONG y) { return static_cast<uint32_t>((x / 4 + y / 4) % 200); });
    BltParams p;
    p.op = BltOpShrink;
    p.amountX = 4;
    p.amountY = 4;
    // With no source the surface shrinks itself; the description is refreshed before the new sizes
    // are read: 640 / 4 = 160 and 480 / 4 = 120.
    ASSERT_TRUE(s.BltDispatch(&p, nullptr, nullptr, nullptr, nullptr));
    s.RefreshDesc();
    EXPECT_EQ(s.Desc().dwWidth, 160u);
    EXPECT_EQ(s.Desc().dwHeight, 120u);
    EXPECT_EQ(Get(s, 3, 5), 8u);
    // (159 + 119) % 200 = 78 at the last cell.
    EXPECT_EQ(Get(s, 159, 119), static_cast<uint32_t>((159 + 119) % 200));
    // 16-bit is not shrunk: the surface stays as it was.
    Surface& t = Make(16, 8, 8);
    EXPECT_FALSE(t.SmallFineAsm(2, 2));
    t.RefreshDesc();
    EXPECT_EQ(t.Desc().dwWidth, 8u);
    Surface empty;
    // A default-constructed surface has nothing to shrink and is refused.
    EXPECT_FALSE(empty.SmallFineAsm(2, 2));
}

class GrowAlpha : public BlitSurfaces {
protected:
    bool Grow(Surface& dest, Surface* source, uint32_t op) {
        BltParams p;
        p.op = op;
        const bool ok = dest.BltDispatch(&p, nullptr, source, nullptr, nullptr);
        EXPECT_STREQ(p.routine, "GrowAlphaAsm");
        return ok;
    }
};

TEST_F(GrowAlpha, SingleTransparentPixelInAnOpaqueField) {
    Surface& source = Make(32, 9, 9);
    // Only the centre is opaque and every pixel shares the colour 0x123456, so only the alpha byte
    // differs in the results.
    Paint(source, [](LONG x, LONG y) { return (x == 4 && y == 4 ? 0xFF000000u : 0u) | 0x123456u; });
    Surface& dest = Make(32, 9, 9);
    Paint(dest, [](LONG, LONG) { return 0xEEEEEEEEu; });
    ASSERT_TRUE(Grow(dest, &source, BltOpGrowAlpha));
    EXPECT_EQ(Get(dest, 4, 4), 0x3F123456u);  // (4 x 255) >> 4 = 63
    EXPECT_EQ(Get(dest, 3, 4), 0x00123456u);
    // Pixel (2, 4) is written below while (1, 1) keeps its fill, so the rim left alone is two
    // pixels wide in x.
    EXPECT_EQ(Get(dest, 1, 1), 0xEEEEEEEEu);  // the border is not written
    // Keeping the larger value: the centre stays 255 and its neighbours grow.
    ASSERT_TRUE(Grow(dest, &source, BltOpGrowAlphaMax));
    EXPECT_EQ(Get(dest, 4, 4), 0xFF123456u);
    // Neighbours at distances one and two take 2 x 255 and 1 x 255 over 16: 31 and 15.
    EXPECT_EQ(Get(dest, 3, 4), static_cast<uint32_t>((2 * 255) >> 4) << 24 | 0x123456u);
    EXPECT_EQ(Get(dest, 2, 4), static_cast<uint32_t>(255 >> 4) << 24 | 0x123456u);
}

TEST_F(GrowAlpha, SmallRectanglesAndOtherDepthsAreRefused) {
    Surface& source = Make(32, 4, 4);
    Surface& dest = Make(32, 4, 4);
    Paint(dest, [](LONG, LONG) { return 7u; });
    // A 4x4 surface is refused, and its pixels keep their 7.
    EXPECT_FALSE(Grow(dest, &source, BltOpGrowAlpha));
    EXPECT_EQ(Pixels(dest), std::vector<uint32_t>(16, 7u));
    Surface& s24 = Make(24, 8, 8);
    Surface& d24 = Make(24, 8, 8);
    EXPECT_FALSE(Grow(d24, &s24, BltOpGrowAlpha));
}

TEST_F(GrowAlpha, InPlaceKeepsTheBorder) {
    Surface& s = Make(32, 9, 9);
    // Column 0 holds alpha 0x80 to show that the rim keeps its value when the surface grows in
    // place.
    Paint(s, [](LONG x, LONG y) { return x == 4 && y == 4 ? 0xFF000000u : (x == 0 ? 0x80000000u : 0u); });
    ASSERT_TRUE(Grow(s, nullptr, BltOpGrowAlpha));
    EXPECT_EQ(Get(s, 4, 4), 0x3F000000u);
    EXPECT_EQ(Get(s, 0, 3), 0x80000000u);
    Surface& small = Make(32, 4, 4);
    Paint(small, [](LONG, LONG) { return 5u; });
    EXPECT_FALSE(Grow(small, nullptr, BltOpGrowAlpha));
    EXPECT_EQ(Pixels(small), std::vector<uint32_t>(16, 5u));
}

class Antialias : public BlitSurfaces {
protected:
    // colorA is the colour for a cell with no ones, colorB the colour for a cell of all ones, and
    // level is the cell size; rect counts destination pixels, each one a level-by-level cell of
    // the source.
    bool Reduce(Surface& dest, Surface& source, RECT rect, uint32_t a, uint32_t b, int factor) {
        BltParams p;
        p.op = BltOpAntialias;
        p.colorA = a;
        p.colorB = b;
        p.level = factor;
        RECT d = MakeRect(0, 0, rect.right, rect.bottom);
        const bool ok = dest.BltDispatch(&p, &d, &source, nullptr, &rect);
        EXPECT_STREQ(p.routine, "AntialiasAsm");
        return ok;
    }
};

TEST_F(Antialias, CountsCoverageIntoColours) {
    // Factor 4: cell 0 has 8 ones, cell 1 none, cell 2 all sixteen.
    Surface& source = Make(8, 12, 4);
    Paint(source, [](LONG x, LONG y) { return x < 4 ? (y < 2 ? 1u : 0u) : x >= 8 ? 1u : 0u; });
    Surface& dest = Make(32, 3, 1);
    ASSERT_TRUE(Reduce(dest, source, MakeRect(0, 0, 3, 1), 0, 0xFFFFFFFFu, 4));
    // 8 of 16 ones gives 0x7F in every byte, not 0x80; no ones gives colorA and sixteen give
    // colorB.
    EXPECT_EQ(Get(dest, 0, 0), 0x7F7F7F7Fu);
    EXPECT_EQ(Get(dest, 1, 0), 0u);
    EXPECT_EQ(Get(dest, 2, 0), 0xFFFFFFFFu);
}

TEST_F(Antialias, FactorSixAndSixteenBitDestinations) {
    Surface& source = Make(8, 12, 6);
    Paint(source, [](LONG x, LONG) { return x >= 6 ? 1u : 0u; });
    for (int depth : {15, 16}) {
        SCOPED_TRACE(depth);
        Surface& dest = Make(depth, 2, 1);
        // Ink (b, g, r) = (0x10, 0x20, 0x30) at coverage 0, background white at all ones.
        ASSERT_TRUE(Reduce(dest, source, MakeRect(0, 0, 2, 1), 0x00302010u, 0x00FFFFFFu, 6));
        // 16-bit keeps 5-6-5 bits and 15-bit keeps 5-5-5, which gives 0x3102 and 0x1882 for this
        // ink.
        const uint32_t ink = depth == 16 ? (0x30u >> 3) << 11 | (0x20u >> 2) << 5 | 0x10u >> 3
                                         : (0x30u >> 3) << 10 | (0x20u >> 3) << 5 | 0x10u >> 3;
        EXPECT_EQ(Get(dest, 0, 0), ink);
        EXPECT_EQ(Get(dest, 1, 0), depth == 16 ? 0xFFFFu : 0x7FFFu);
    }
    Surface& d32 = Make(32, 2, 1);
    ASSERT_TRUE(Reduce(d32, source, MakeRect(0, 0, 2, 1), 0xFF000000u, 0x00FFFFFFu, 6));
    // At 32 bits the alpha byte of each colour comes through unchanged.
    EXPECT_EQ(Get(d32, 0, 0), 0xFF000000u);
    EXPECT_EQ(Get(d32, 1, 0), 0x00FFFFFFu);
}

// Rows of many cells are counted several cells at a time: each cell of a random map, in
// rows of 1 to 11 cells, gets the colour that a map of that cell alone gives.
TEST_F(Antialias, EveryCellOfARowIsCountedAsItWouldBeAlone) {
    // A fixed seed keeps the random maps, and so any failure, the same on every run.
    std::mt19937 random(37);
    for (int factor : {4, 6}) {
        for (int depth : {15, 16, 32}) {
            for (LONG cells = 1; cells <= 11; ++cells) {
                SCOPED_TRACE(testing::Message() << "factor " << factor << " depth " << depth << " cells " << cells);
                Surface& source = Make(8, cells * factor, 2 * factor);
                // Two rows of cells, each row cells x factor pixels wide.
                std::vector<uint32_t> bits(static_cast<size_t>(cells * factor * 2 * factor));
                for (uint32_t& bit : bits) bit = random() & 1;
                Paint(source, [&](LONG x, LONG y) { return bits[static_cast<size_t>(y * cells * factor + x)]; });
                Surface& dest = Make(depth, cells, 2);
                ASSERT_TRUE(Reduce(dest, source, MakeRect(0, 0, cells, 2), 0x00102030u, 0x00F0E0D0u, factor));
                for (LONG j = 0; j < 2; ++j) {
                    for (LONG i = 0; i < cells; ++i) {
                        Surface& alone = Make(8, factor, factor);
                        Paint(alone, [&](LONG x, LONG y) {
                            // Pixel (x, y) of cell (i, j) sits at row j * factor + y and column i
                            // * factor + x of the big map.
                            return bits[static_cast<size_t>((j * factor + y) * cells * factor + i * factor + x)];
                        });
                        Surface& one = Make(depth, 1, 1);
                        ASSERT_TRUE(Reduce(one, alone, MakeRect(0, 0, 1, 1), 0x00102030u, 0x00F0E0D0u, factor));
                        EXPECT_EQ(Get(dest, i, j), Get(one, 0, 0)) << i << "," << j;
                    }
                }
            }
        }
    }
}

TEST_F(Antialias, ThirtyTwoBitSourceCountsBlueBytes) {
    Surface& source = Make(32, 4, 4);
    Paint(source, [](LONG x, LONG) { return x < 2 ? 0xFFFFFF01u : 0xFFFFFF00u; });
    Surface& dest = Make(32, 1, 1);
    ASSERT_TRUE(Reduce(dest, source, MakeRect(0, 0, 1, 1), 0, 0x00FF00FFu, 4));
    // Only the low (blue) byte counts: the ones in columns 0 and 1 make half coverage, which is
    // 0x7F in the two bytes colorB sets.
    EXPECT_EQ(Get(dest, 0, 0), 0x007F007Fu);
}

TEST_F(Antialias, OtherFactorsAndDepthsAreRefused) {
    Surface& source = Make(8, 20, 20);
    Surface& dest = Make(32, 4, 4);
    Paint(dest, [](LONG, LONG) { return 3u; });
    EXPECT_FALSE(Reduce(dest, source, MakeRect(0, 0, 4, 4), 0, 0xFFFFFFFFu, 5));
    // A factor of 2^30 is refused, as 5 is; 4 and 6 are the factors the other tests accept.
    EXPECT_FALSE(Reduce(dest, source, MakeRect(0, 0, 4, 4), 0, 0xFFFFFFFFu, 0x40000000));
    Surface& d24 = Make(24, 4, 4);
    EXPECT_FALSE(Reduce(d24, source, MakeRect(0, 0, 4, 4), 0, 0xFFFFFFFFu, 4));
    EXPECT_EQ(Pixels(dest), std::vector<uint32_t>(16, 3u));
    // Values beyond 0 and 1 never reach past the colour table.
    Paint(source, [](LONG, LONG) { return 255u; });
    EXPECT_TRUE(Reduce(dest, source, MakeRect(0, 0, 4, 4), 0, 0xFFFFFFFFu, 4));
}

}  // namespace
