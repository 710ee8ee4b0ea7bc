/*
 * Tests ColorFill, which writes the given value as-is into every pixel of the surface or of a
 * rectangle at each depth. It returns -1 for a surface that was never created and leaves
 * LastResult alone when it fails. The last test checks Color8888::Assign.
 */
#include <gtest/gtest.h>

#include "media/color.h"
#include "tests/support/alpha_surface_fixture.h"

namespace {

using ColorFill = BlitSurfaces;

TEST_F(ColorFill, FillsTheRectangleOrTheWholeSurfaceWithTheRawValue) {
    for (int depth : {8, 15, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        Surface& s = Make(depth, 5, 4);
        // Each raw value fits its depth's pixel width; 15 and 16 bits share 0xFEDC.
        const uint32_t raw = depth == 8 ? 0xA5u : depth == 24 ? 0x123456u : depth == 32 ? 0x89ABCDEFu : 0xFEDCu;
        EXPECT_EQ(s.ColorFill(raw, nullptr), DD_OK);
        EXPECT_EQ(Pixels(s), std::vector<uint32_t>(20, raw));
        // Right and bottom are exclusive: only row 1, columns 1 and 2 become 0.
        RECT r = MakeRect(1, 1, 3, 2);
        EXPECT_EQ(s.ColorFill(0, &r), DD_OK);
        for (LONG y = 0; y < 4; ++y)
            for (LONG x = 0; x < 5; ++x) EXPECT_EQ(Get(s, x, y), y == 1 && x >= 1 && x < 3 ? 0u : raw);
    }
}

TEST_F(ColorFill, WithoutASurfaceReportsMinusOne) {
    Surface empty;
    EXPECT_EQ(empty.ColorFill(0, nullptr), -1);
}

TEST_F(ColorFill, ResultIsNotKeptInTheSurface) {
    Surface& s = Make(32, 4, 4);
    const HRESULT before = s.LastResult();
    // A rectangle past the 4 x 4 surface makes the fill fail.
    RECT outside = MakeRect(2, 2, 9, 9);
    EXPECT_NE(s.ColorFill(1, &outside), DD_OK);
    EXPECT_EQ(s.LastResult(), before);
}

TEST(Color8888Assign, CopiesFourBytesAndReturnsTheDestination) {
    const uint8_t bytes[4] = {0x10, 0x20, 0x30, 0x40};
    Color8888 c;
    EXPECT_EQ(&c.Assign(bytes), &c);
    // The first byte becomes the least significant one.
    EXPECT_EQ(c.Value(), 0x40302010u);
}

}  // namespace
