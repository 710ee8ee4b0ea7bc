// The clouds' depth masks at each depth-buffer width: under a mask picture's pixels with
// alpha the depth goes low, the area's mask opens the others again where it can, the
// portrait's mask starts at its column and stops at the buffer's right edge.

#include "game/map/cloud_masks.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/support/alpha_surface_fixture.h"

namespace {

constexpr LONG kDepthWidth = 300;
constexpr LONG kDepthHeight = 4;
constexpr LONG kPictureWidth = 240;
constexpr LONG kPictureHeight = 3;
constexpr uint32_t kUntouched = 0x11223344;

bool Covered(LONG x, LONG y) { return (x + y) % 3 == 0; }

class CloudMaskTest : public BlitSurfaces {
protected:
    Surface& Picture() {
        Surface& picture = Make(32, kPictureWidth, kPictureHeight);
        // Only the alpha byte decides: the uncovered pixels have colour, the covered ones not.
        Paint(picture, [](LONG x, LONG y) { return Covered(x, y) ? 0x01000000u : 0x00FFFFFFu; });
        return picture;
    }
    Surface& Depth(int bits) {
        Surface& depth = Make(bits, kDepthWidth, kDepthHeight);
        Paint(depth, [&](LONG, LONG) { return kUntouched & Mask(bits); });
        return depth;
    }
    static uint32_t Mask(int bits) { return bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1u; }
};

struct MaskCase {
    int bits;
    uint32_t covered;
    uint32_t open;  // kUntouched: left as it was
};

TEST_F(CloudMaskTest, TheAreaMaskLowersCoveredPixelsAndOpensTheOthers) {
    const MaskCase cases[] = {
        {8, 0x7F, kUntouched},
        {16, 0, 0xFFFF},
        {24, 0x7FFFFF, kUntouched},
        {32, 0, 0xFFFFFF00},
    };
    for (const MaskCase& c : cases) {
        Surface& depth = Depth(c.bits);
        ASSERT_TRUE(BuildCloudMask(depth, Picture())) << c.bits;
        const uint32_t untouched = kUntouched & Mask(c.bits);
        for (LONG y = 0; y < kDepthHeight; ++y) {
            for (LONG x = 0; x < kDepthWidth; ++x) {
                uint32_t want = untouched;
                if (x < kPictureWidth && y < kPictureHeight) {
                    want = Covered(x, y) ? c.covered : (c.open == kUntouched ? untouched : c.open);
                }
                ASSERT_EQ(Get(depth, x, y), want) << c.bits << " bits at " << x << "," << y;
            }
        }
    }
}

TEST_F(CloudMaskTest, ThePortraitMaskStartsAtItsColumnAndLowersOnlyCoveredPixels) {
    for (int bits : {8, 16, 24, 32}) {
        Surface& depth = Depth(bits);
        ASSERT_TRUE(BuildPortraitMask(depth, Picture(), 220)) << bits;
        const uint32_t untouched = kUntouched & Mask(bits);
        const uint32_t low = bits == 8 ? 0x7F : 0;
        for (LONG y = 0; y < kDepthHeight; ++y) {
            for (LONG x = 0; x < kDepthWidth; ++x) {
                const bool under = x >= 220 && y < kPictureHeight && Covered(x - 220, y);
                ASSERT_EQ(Get(depth, x, y), under ? low : untouched) << bits << " bits at " << x << "," << y;
            }
        }
    }
}

TEST_F(CloudMaskTest, OnlyA32BitPictureOnASurfaceMakesAMask) {
    Surface& depth = Depth(16);
    Surface& picture = Make(16, kPictureWidth, kPictureHeight);
    EXPECT_FALSE(BuildCloudMask(depth, picture));
    EXPECT_FALSE(BuildPortraitMask(depth, picture, 220));
    Surface none;
    EXPECT_FALSE(BuildCloudMask(none, Picture()));
    EXPECT_FALSE(BuildCloudMask(depth, none));
    EXPECT_FALSE(BuildPortraitMask(depth, Picture(), -1));
    for (LONG x = 0; x < kDepthWidth; ++x) EXPECT_EQ(Get(depth, x, 0), kUntouched & 0xFFFF);
    // A portrait column beyond the buffer writes nothing.
    EXPECT_TRUE(BuildPortraitMask(depth, Picture(), kDepthWidth + 5));
    for (LONG x = 0; x < kDepthWidth; ++x) EXPECT_EQ(Get(depth, x, 0), kUntouched & 0xFFFF);
}

}  // namespace
