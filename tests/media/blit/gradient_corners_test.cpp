/*
 * Tests FourCornerGradient on 15-, 16-, 24- and 32-bit surfaces. Equal corners must give one
 * colour everywhere, black-to-white corners a smooth horizontal ramp, and the first pixel the
 * top-left corner's own converted value. The Color objects are passed by non-const reference and
 * keep the form they were converted to, so each test gives the call its own four objects.
 * Eight-bit surfaces and empty rectangles are refused without writing, and a partial rectangle
 * limits the fill.
 */
#include <gtest/gtest.h>

#include "media/color.h"
#include "tests/support/alpha_surface_fixture.h"

namespace {

using FourCornerGradient = BlitSurfaces;

// Corners go top-left, top-right, bottom-left, bottom-right; a null rectangle covers the whole
// surface.
bool Gradient(Surface& s, Color& tl, Color& tr, Color& bl, Color& br, RECT* r = nullptr) {
    return s.FourCornerGradient(&tl, &tr, &bl, &br, r);
}

TEST_F(FourCornerGradient, FourEqualCornersGiveThatColourOnEveryDepth) {
    struct Case {
        int depth;
        uint32_t expected;
    };
    // (red 0.8, green 0.4, blue 0.2, alpha 0.6) in each form.
    const Case cases[] = {
        {15, (24u << 10) | (12u << 5) | 6u}, {16, (24u << 11) | (25u << 5) | 6u}, {24, 0xCC6633u}, {32, 0x99CC6633u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.depth);
        Surface& s = Make(c.depth, 37, 23);
        Color a(0.8f, 0.4f, 0.2f, 0.6f), b(0.8f, 0.4f, 0.2f, 0.6f), d(0.8f, 0.4f, 0.2f, 0.6f),
            e(0.8f, 0.4f, 0.2f, 0.6f);
        ASSERT_TRUE(Gradient(s, a, b, d, e));
        EXPECT_EQ(Pixels(s), std::vector<uint32_t>(37 * 23, c.expected));
    }
}

TEST_F(FourCornerGradient, HorizontalRampGrowsOneLevelAColumn) {
    Surface& s = Make(32, 256, 4);
    Color black1(0, 0, 0, 0), white1(1, 1, 1, 0), black2(0, 0, 0, 0), white2(1, 1, 1, 0);
    ASSERT_TRUE(Gradient(s, black1, white1, black2, white2));
    EXPECT_EQ(Get(s, 0, 0), 0u);
    uint32_t previous = 0;
    for (LONG x = 0; x < 256; ++x) {
        const uint32_t v = Get(s, x, 0);
        const uint32_t blue = v & 0xFF;
        // The ramp is grey, so blue, green and red are equal and alpha is zero.
        EXPECT_EQ(v, blue * 0x010101u) << x;
        EXPECT_GE(blue, previous) << x;
        // Across 256 columns the level rises by at most 2 a column and must end at 250 or above,
        // not necessarily 255.
        EXPECT_LE(blue - previous, 2u) << x;
        previous = blue;
        for (LONG y = 1; y < 4; ++y) EXPECT_EQ(Get(s, x, y), v);
    }
    EXPECT_GE(previous, 250u);
}

TEST_F(FourCornerGradient, FirstRowAndColumnStartFromTheCorners) {
    for (int depth : {15, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        Surface& s = Make(depth, 9, 9);
        Color tl(1, 0, 0, 1), tr(0, 1, 0, 0), bl(0, 0, 1, 0), br(1, 1, 1, 1);
        ASSERT_TRUE(Gradient(s, tl, tr, bl, br));
        s.RefreshDesc();
        // In 5-5-5 the gradient writes bit 15 clear.
        const uint32_t corner = tl.GetPixelValue(s.Desc().ddpfPixelFormat);
        // The top-left pixel equals tl's own conversion to the surface's format.
        EXPECT_EQ(Get(s, 0, 0), depth == 15 ? corner & 0x7FFF : corner);
        // Across the top row red falls and green rises; down the left column red falls.
        EXPECT_NE(Get(s, 8, 0), Get(s, 0, 0));
        EXPECT_NE(Get(s, 0, 8), Get(s, 0, 0));
    }
}

TEST_F(FourCornerGradient, CornersKeepTheirConvertedForm) {
    Surface& s = Make(16, 4, 4);
    Color a(0.5f, 0.5f, 0.5f, 0), b(0.5f, 0.5f, 0.5f, 0), c(0.5f, 0.5f, 0.5f, 0), d(0.5f, 0.5f, 0.5f, 0);
    ASSERT_TRUE(Gradient(s, a, b, c, d));
    // After filling a 5-6-5 surface the corners report a valid 5-6-5 form but not 5-5-5.
    EXPECT_TRUE(a.IsValid(Color::Format565));
    EXPECT_TRUE(d.IsValid(Color::Format565));
    EXPECT_FALSE(a.IsValid(Color::Format555));
}

TEST_F(FourCornerGradient, RefusesEightBitAndEmptyRectangles) {
    Color a(1, 1, 1, 1), b(1, 1, 1, 1), c(1, 1, 1, 1), d(1, 1, 1, 1);
    Surface& s8 = Make(8, 4, 4);
    Paint(s8, [](LONG, LONG) { return 7u; });
    EXPECT_FALSE(Gradient(s8, a, b, c, d));
    // A refused call on an 8-bit surface leaves every pixel 7.
    EXPECT_EQ(Pixels(s8), std::vector<uint32_t>(16, 7u));
    Surface& s32 = Make(32, 4, 4);
    Paint(s32, [](LONG, LONG) { return 7u; });
    // Left equals right, so the rectangle has zero width and is refused.
    RECT empty = MakeRect(1, 1, 1, 3);
    EXPECT_FALSE(Gradient(s32, a, b, c, d, &empty));
    RECT part = MakeRect(1, 1, 3, 3);
    // The fill covers only (1, 1) to (2, 2): white with alpha 1 is 0xFFFFFFFF there, and (3, 3)
    // lies outside the exclusive bounds.
    EXPECT_TRUE(Gradient(s32, a, b, c, d, &part));
    EXPECT_EQ(Get(s32, 0, 0), 7u);
    EXPECT_EQ(Get(s32, 1, 1), 0xFFFFFFFFu);
    EXPECT_EQ(Get(s32, 3, 3), 7u);
}

}  // namespace
