/*
 * Tests the raster wave blits. BltOpRaster copies or converts a 32-bit source while moving rows
 * sideways or up and down by a truncated sine of (level + row) times a frequency, scaled by an
 * amount. BltOpRasterConstBlend blends a waved source with a constant alpha. Shifts that would
 * leave the source are refused and leave the destination as it was. One test forces CPU features
 * off to reach the table blend instead of the MMX one, and the fixture's destructor undoes that
 * forcing.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "media/blit/blt_params.h"
#include "media/blit/cpu_features.h"
#include "tests/support/alpha_surface_fixture.h"

namespace {

class RasterWave : public BlitSurfaces {
protected:
    ~RasterWave() override { ForceCpuFeaturesOff(false); }

    Surface& Pattern(LONG w, LONG h) {
        Surface& s = Make(32, w, h);
        Paint(s, [](LONG x, LONG y) {
            // Alpha 0x80, red = row, green = 9 x column and blue 0x37, so every pixel differs and
            // its position can be read back.
            return 0x80000000u | static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x * 9) << 8 | 0x37u;
        });
        return s;
    }
    static uint32_t PatternAt(LONG x, LONG y) {
        return 0x80000000u | static_cast<uint32_t>(y) << 16 | static_cast<uint32_t>(x * 9) << 8 | 0x37u;
    }
    BltParams Wave(uint32_t op) {
        BltParams p;
        p.op = op;
        return p;
    }
};

constexpr float kQuarter = std::numbers::pi_v<float> / 2;

TEST_F(RasterWave, NoAmplitudeIsAPlainCopyOrConversion) {
    Surface& source = Pattern(5, 4);
    for (int depth : {32, 24, 16, 15}) {
        SCOPED_TRACE(depth);
        Surface& dest = Make(depth, 5, 4);
        BltParams p = Wave(BltOpRaster);
        // Frequencies alone, with both amounts 0, move nothing.
        p.frequencyX = 0.3f;
        p.frequencyY = 0.7f;
        ASSERT_TRUE(dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr));
        EXPECT_STREQ(p.routine, "RasterBltFastAsm");
        for (LONG y = 0; y < 4; ++y) {
            for (LONG x = 0; x < 5; ++x) {
                const uint32_t v = PatternAt(x, y);
                const uint32_t b = v & 0xFF, g = (v >> 8) & 0xFF, r = (v >> 16) & 0xFF;
                // 32-bit copies, 24-bit drops alpha, and 16-bit and 15-bit keep the top 5-6-5 and
                // 5-5-5 bits; pixel (1, 2) = 0x80020937 becomes 0x0046 at 16 bits.
                const uint32_t expected = depth == 32   ? v
                                          : depth == 24 ? v & 0xFFFFFF
                                          : depth == 16 ? (r >> 3) << 11 | (g >> 2) << 5 | b >> 3
                                                        : (r >> 3) << 10 | (g >> 3) << 5 | b >> 3;
                EXPECT_EQ(Get(dest, x, y), expected) << x << "," << y;
            }
        }
    }
}

TEST_F(RasterWave, RowsWrapAndShift) {
    // Vertical: row i reads row trunc(sin((level + i) * fy) * amountY + i); with level 3,
    // fy = pi / 2 and amplitude 2, row 0 gets trunc(-1.99...) = -1 and wraps to the bottom row.
    Surface& source = Pattern(4, 4);
    Surface& dest = Make(32, 4, 4);
    BltParams p = Wave(BltOpRaster);
    p.level = 3;
    p.amountY = 2;
    p.frequencyY = kQuarter;
    ASSERT_TRUE(dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr));
    EXPECT_EQ(Get(dest, 0, 0), PatternAt(0, 3));
    EXPECT_EQ(Get(dest, 2, 1), PatternAt(2, 1));  // sin(2 pi) = 0 up to rounding: trunc keeps row 1

    // Horizontal: level 1, fx = pi / 2, amountX 3: row 0 reads trunc(2.99...) = 2 pixels to
    // the right.
    Surface& wide = Pattern(12, 2);
    Surface& out = Make(32, 4, 2);
    BltParams q = Wave(BltOpRaster);
    q.level = 1;
    q.amountX = 3;
    q.frequencyX = kQuarter;
    RECT s = MakeRect(4, 0, 8, 2);
    // The source rect starts at column 4, so the shift still reads inside the 12-wide surface: out
    // (0, 0) reads wide (6, 0).
    ASSERT_TRUE(out.BltDispatch(&q, nullptr, &wide, nullptr, &s));
    EXPECT_EQ(Get(out, 0, 0), PatternAt(6, 0));
    EXPECT_EQ(Get(out, 3, 0), PatternAt(9, 0));
}

TEST_F(RasterWave, ShiftsThatLeaveTheSurfaceAreRefused) {
    Surface& source = Pattern(4, 2);
    Surface& dest = Make(32, 4, 2);
    Paint(dest, [](LONG, LONG) { return 1u; });
    BltParams p = Wave(BltOpRaster);
    p.level = 1;
    p.amountX = 2;
    p.frequencyX = kQuarter;
    // An amount of 2 gives trunc(1.99...) = 1, and a shift of 1 across the whole 4-wide source
    // would read past its edge, so it is refused.
    EXPECT_FALSE(dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr));
    BltParams tall = Wave(BltOpRaster);
    tall.level = 3;
    tall.amountY = 5;  // more than the height: one wrap is not enough
    tall.frequencyY = kQuarter;
    EXPECT_FALSE(dest.BltDispatch(&tall, nullptr, &source, nullptr, nullptr));
    BltParams nan = Wave(BltOpRaster);
    nan.frequencyX = std::numeric_limits<float>::quiet_NaN();
    nan.amountX = 1;
    // A NaN frequency gives no usable shift and is refused.
    EXPECT_FALSE(dest.BltDispatch(&nan, nullptr, &source, nullptr, nullptr));
    // None of the refused calls changed a pixel.
    EXPECT_EQ(Pixels(dest), std::vector<uint32_t>(8, 1u));
    Surface& s16 = Make(16, 4, 2);
    EXPECT_FALSE(dest.BltDispatch(&p, nullptr, &s16, nullptr, nullptr));
}

TEST_F(RasterWave, ConstantBlendMmxAndTable) {
    Surface& source = Pattern(3, 2);
    const uint32_t d0 = 0x10203040u;
    for (bool mmx : {true, false}) {
        // Forcing CPU features off makes the dispatcher choose the table routine instead of the
        // MMX one.
        ForceCpuFeaturesOff(!mmx);
        Surface& dest = Make(32, 3, 2);
        Paint(dest, [d0](LONG, LONG) { return d0; });
        BltParams p = Wave(BltOpRasterConstBlend);
        p.alpha = 100;
        ASSERT_TRUE(dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr));
        EXPECT_STREQ(p.routine, mmx ? "RasterConstBlendBltFastMMX" : "RasterConstBlendBltFastAsmTable");
        for (LONG y = 0; y < 2; ++y) {
            for (LONG x = 0; x < 3; ++x) {
                const uint32_t s = PatternAt(x, y);
                uint32_t expected = 0;
                for (int k = 0; k < 4; ++k) {
                    const uint32_t db = (d0 >> (8 * k)) & 0xFF, sb = (s >> (8 * k)) & 0xFF;
                    // MMX weights all four bytes by alpha on the destination, so blue is (0x40 x
                    // 100 + 0x37 x 155) >> 8 = 58; the table keeps the destination alpha byte and
                    // adds two separately shifted products.
                    const uint32_t v = mmx ? (db * 100 + sb * 155) >> 8
                                           : (k == 3 ? db : ((sb * 100) >> 8) + ((db * 155) >> 8));
                    expected |= v << (8 * k);
                }
                EXPECT_EQ(Get(dest, x, y), expected) << mmx << " " << x << "," << y;
            }
        }
    }
}

TEST_F(RasterWave, TwoSourceFormWavesTheSecondOverTheFirst) {
    Surface& first = Make(32, 2, 2);
    Paint(first, [](LONG, LONG) { return 0u; });
    Surface& second = Make(32, 2, 2);
    Paint(second, [](LONG x, LONG y) { return static_cast<uint32_t>(y * 2 + x + 1) * 0x01010101u; });
    Surface& dest = Make(32, 2, 2);
    BltParams p = Wave(BltOpRasterConstBlend);
    p.alpha = 0;  // all of the waved source
    p.level = 3;
    p.amountY = 2;
    p.frequencyY = kQuarter;
    // The fourth argument is the second source; it is the one waved and blended over the first.
    ASSERT_TRUE(dest.BltDispatch(&p, nullptr, &first, &second, nullptr));
    // Row 0 reads row 1 of the second source (wrapped); c = 0 gives (s * 255) >> 8.
    EXPECT_EQ(Get(dest, 0, 0), ((3u * 255) >> 8) * 0x01010101u);
}

}  // namespace
