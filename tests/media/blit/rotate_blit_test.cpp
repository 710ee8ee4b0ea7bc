/*
 * Tests the 32-bit rotate blit that BltDispatch runs for BltOpRotate, which rotates and scales
 * about a centre and refuses what it cannot do. The fixture paints a 4x4 source whose pixels
 * encode their own position. Each expected destination pixel is the source pixel the inverse
 * mapping lands on, or 0 when that lands outside the source. Refused requests must leave the
 * destination exactly as it was painted.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "media/blit/blt_params.h"
#include "tests/support/alpha_surface_fixture.h"

namespace {

class RotateBlit : public BlitSurfaces {
protected:
    // Each pixel holds x + 1 and y + 1 in its low two bytes under a 0xA0 top byte, so no source
    // pixel is 0 and At(1, 0) is 0xA0000102.
    uint32_t At(LONG x, LONG y) { return static_cast<uint32_t>(0xA0000000u | (y + 1) << 8 | (x + 1)); }
    Surface& Source() {
        Surface& s = Make(32, 4, 4);
        Paint(s, [this](LONG x, LONG y) { return At(x, y); });
        return s;
    }
    bool Rotate(Surface& dest, Surface& source, float angle, float scale, int32_t cx, int32_t cy) {
        BltParams p;
        p.op = BltOpRotate;
        p.angle = angle;
        p.scale = scale;
        p.centerX = cx;
        p.centerY = cy;
        const bool ok = dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr);
        // Checked on refused requests too, so the dispatcher is expected to name the routine even
        // when it returns false.
        EXPECT_STREQ(p.routine, "RotateBlt32");
        return ok;
    }
};

TEST_F(RotateBlit, NoTurnCopiesTheOverlapAndClearsTheRest) {
    Surface& source = Source();
    Surface& dest = Make(32, 4, 4);
    // A non-zero fill, so the equality below shows the first rotate wrote every destination pixel.
    Paint(dest, [](LONG, LONG) { return 0xEEEEEEEEu; });
    ASSERT_TRUE(Rotate(dest, source, 0, 1, 0, 0));
    EXPECT_EQ(Pixels(dest), Pixels(source));
    // A centre of (1, 0) with scale 2 reads source (2i - 1, 2j): outside gives 0.
    ASSERT_TRUE(Rotate(dest, source, 0, 2, 1, 0));
    EXPECT_EQ(Get(dest, 0, 0), 0u);
    EXPECT_EQ(Get(dest, 1, 0), At(1, 0));
    EXPECT_EQ(Get(dest, 2, 1), At(3, 2));
    EXPECT_EQ(Get(dest, 3, 0), 0u);
}

TEST_F(RotateBlit, QuarterTurnAboutTheCentre) {
    Surface& source = Source();
    Surface& dest = Make(32, 4, 4);
    ASSERT_TRUE(Rotate(dest, source, std::numbers::pi_v<float> / 2, 1, 1, 1));
    // C = 0, S = 65536: destination (i, j) reads source (cx + cy - j, cy - cx + i).
    for (LONG j = 0; j < 4; ++j)
        for (LONG i = 0; i < 4; ++i) {
            // Row j = 3 needs column -1, outside the source, and so expects 0.
            const LONG sx = 2 - j, sy = i;
            EXPECT_EQ(Get(dest, i, j), sx >= 0 && sx < 4 ? At(sx, sy) : 0u) << i << "," << j;
        }
    EXPECT_EQ(Get(dest, 1, 1), At(1, 1));  // the centre maps onto itself
}

TEST_F(RotateBlit, RefusesOtherDepthsAndUnrepresentableFactors) {
    Surface& source = Source();
    Surface& d16 = Make(16, 4, 4);
    EXPECT_FALSE(Rotate(d16, source, 0, 1, 0, 0));
    Surface& dest = Make(32, 4, 4);
    Paint(dest, [](LONG, LONG) { return 3u; });
    EXPECT_FALSE(Rotate(dest, source, 0, 1e9f, 0, 0));
    EXPECT_FALSE(Rotate(dest, source, std::numeric_limits<float>::quiet_NaN(), 1, 0, 0));
    EXPECT_EQ(Pixels(dest), std::vector<uint32_t>(16, 3u));
}

}  // namespace
