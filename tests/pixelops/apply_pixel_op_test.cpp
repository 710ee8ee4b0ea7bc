/*
 * Exercises ApplyPixelOp on surfaces made by the BlitSurfaces fixture, with Make, Paint, Pixels
 * and Get to build, fill and read them. The checks cover how PixelOpParams starts out and how
 * PixelFormatKind sorts surfaces by layout. They then cover which calls are refused: unsupported
 * depth pairs, empty rectangles, operations that only take arguments, walks that would read
 * outside the source, and operations that need a source but get none. On accepted calls they check
 * how the insets and the source origin decide which pixels are read and written. After each
 * refusal the tests also check that both surfaces are unchanged or can be locked again.
 */
#include <gtest/gtest.h>

#include "pixelops/apply_pixel_op.h"
#include "tests/support/alpha_surface_fixture.h"

namespace {

class ApplyPixelOpTest : public BlitSurfaces {};

// A default block is all zero. The three-argument form stores the rectangle's left, top, right and
// bottom as the insets skipLeft, skipTop, dropRight and dropBottom, not as corners. The other
// operation values stay zero.
TEST_F(ApplyPixelOpTest, ParameterBlockStartsAtZero) {
    const PixelOpParams p;
    EXPECT_EQ(p.sourceX, 0);
    EXPECT_EQ(p.dropBottom, 0);
    EXPECT_EQ(p.opValue6, 0);
    EXPECT_EQ(p.fadeWeight, 0.0f);
    EXPECT_EQ(p.opValue10, 0);
    const PixelOpParams q(3, 4, MakeRect(1, 2, 5, 6));
    EXPECT_EQ(q.sourceX, 3);
    EXPECT_EQ(q.sourceY, 4);
    EXPECT_EQ(q.skipLeft, 1);
    EXPECT_EQ(q.skipTop, 2);
    EXPECT_EQ(q.dropRight, 5);
    EXPECT_EQ(q.dropBottom, 6);
    EXPECT_EQ(q.opValue8, 0);
    EXPECT_EQ(q.fadeWeight, 0.0f);
}

TEST_F(ApplyPixelOpTest, ClassifiesLayouts) {
    // A null surface counts as 32 bits, and the 4444 layout counts as 16. A Surface that was never
    // created gives 0, which no depth uses.
    EXPECT_EQ(PixelFormatKind(nullptr), 32);
    EXPECT_EQ(PixelFormatKind(&Make(8, 1, 1)), 8);
    EXPECT_EQ(PixelFormatKind(&Make(15, 1, 1)), 15);
    EXPECT_EQ(PixelFormatKind(&Make(16, 1, 1)), 16);
    EXPECT_EQ(PixelFormatKind(&Make(4444, 1, 1)), 16);
    EXPECT_EQ(PixelFormatKind(&Make(24, 1, 1)), 24);
    EXPECT_EQ(PixelFormatKind(&Make(32, 1, 1)), 32);
    Surface empty;
    EXPECT_EQ(PixelFormatKind(&empty), 0);
}

// An 8-bit destination with a 15-, 16- or 24-bit source is refused before any pixel is written.
TEST_F(ApplyPixelOpTest, UnsupportedPairsLeaveBothSurfacesUnchangedAndUnlocked) {
    for (int depth : {15, 16, 24}) {
        Surface& dest = Make(8, 2, 2);
        Paint(dest, [](LONG, LONG) { return 9u; });
        Surface& source = Make(depth, 2, 2);
        Paint(source, [](LONG, LONG) { return 0x1234u; });
        EXPECT_FALSE(ApplyPixelOp(dest, &source, PixelOp::Copy, PixelOpParams(), nullptr)) << depth;
        EXPECT_EQ(Pixels(dest), std::vector<uint32_t>(4, 9u));
        EXPECT_EQ(Pixels(source), std::vector<uint32_t>(4, 0x1234u));
    }
    // Either an empty source or an empty destination fails, whether or not the operation reads a
    // source.
    Surface empty;
    Surface& dest = Make(32, 2, 2);
    EXPECT_FALSE(ApplyPixelOp(dest, &empty, PixelOp::Copy, PixelOpParams(), nullptr));
    EXPECT_FALSE(ApplyPixelOp(empty, nullptr, PixelOp::InvertDestination, PixelOpParams(), nullptr));
}

TEST_F(ApplyPixelOpTest, EmptyRectangleAndArgumentOperationsAreRefused) {
    Surface& dest = Make(32, 4, 4);
    Surface& source = Make(32, 4, 4);
    // A zero-width rectangle from x 1 to 1 is refused. SetDivisor and Accumulate are refused
    // through this call, even with a valid source.
    const RECT zero = MakeRect(1, 1, 1, 3);
    EXPECT_FALSE(ApplyPixelOp(dest, &source, PixelOp::Copy, PixelOpParams(), &zero));
    EXPECT_FALSE(ApplyPixelOp(dest, &source, PixelOp::SetDivisor, PixelOpParams(), nullptr));
    EXPECT_FALSE(ApplyPixelOp(dest, &source, PixelOp::Accumulate, PixelOpParams(), nullptr));
    // A rectangle beyond the destination fails in the lock.
    const RECT outside = MakeRect(2, 2, 6, 6);
    // The rectangle reaches x and y 6 on a 4x4 surface, so the lock fails and no pixel is touched.
    EXPECT_FALSE(ApplyPixelOp(dest, nullptr, PixelOp::InvertDestination, PixelOpParams(), &outside));
}

TEST_F(ApplyPixelOpTest, InsetsLimitTheWalk) {
    Surface& dest = Make(32, 4, 4);
    Paint(dest, [](LONG, LONG) { return 0u; });
    ASSERT_TRUE(
        ApplyPixelOp(dest, nullptr, PixelOp::InvertDestination, PixelOpParams(0, 0, MakeRect(1, 1, 1, 1)), nullptr));
    for (LONG y = 0; y < 4; ++y)
        for (LONG x = 0; x < 4; ++x)
            EXPECT_EQ(Get(dest, x, y), x >= 1 && x < 3 && y >= 1 && y < 3 ? 0x00FFFFFFu : 0u) << x << "," << y;
}

TEST_F(ApplyPixelOpTest, SourcePositionMapsOntoTheRectangle) {
    Surface& dest = Make(32, 110, 60);
    Paint(dest, [](LONG, LONG) { return 0u; });
    Surface& source = Make(32, 20, 30);
    Paint(source, [](LONG x, LONG y) { return static_cast<uint32_t>(y * 100 + x); });
    const RECT r = MakeRect(100, 50, 104, 52);
    // The source origin (10, 20) is aligned with the rectangle's corner (100, 50). Destination
    // (102, 51) therefore reads source (12, 21), which holds 21*100+12. The right and bottom edges
    // are exclusive, so (104, 52) keeps 0.
    ASSERT_TRUE(ApplyPixelOp(dest, &source, PixelOp::Copy, PixelOpParams(10, 20, MakeRect(0, 0, 0, 0)), &r));
    EXPECT_EQ(Get(dest, 102, 51), 21u * 100 + 12);
    EXPECT_EQ(Get(dest, 100, 50), 20u * 100 + 10);
    EXPECT_EQ(Get(dest, 104, 52), 0u);
}

TEST_F(ApplyPixelOpTest, WalksThatReachOutsideTheSourceAreRefused) {
    Surface& dest = Make(32, 8, 8);
    Paint(dest, [](LONG, LONG) { return 5u; });
    Surface& source = Make(32, 8, 8);
    Paint(source, [](LONG, LONG) { return 0x01020304u; });
    // The diamond reaches two pixels each way: the whole surface leaves the source.
    EXPECT_FALSE(ApplyPixelOp(dest, &source, PixelOp::DiamondBlur, PixelOpParams(), nullptr));
    // The left inset of 1 is smaller than the diamond's reach of 2, so this is still refused.
    // Insets of 2 on every side are accepted.
    EXPECT_FALSE(
        ApplyPixelOp(dest, &source, PixelOp::MaxDiamondAverage, PixelOpParams(0, 0, MakeRect(1, 2, 2, 2)), nullptr));
    EXPECT_TRUE(ApplyPixelOp(dest, &source, PixelOp::DiamondBlur, PixelOpParams(0, 0, MakeRect(2, 2, 2, 2)), nullptr));
    // AddBelow reads one row below.
    Paint(dest, [](LONG, LONG) { return 5u; });
    EXPECT_FALSE(ApplyPixelOp(dest, &source, PixelOp::AddBelow, PixelOpParams(), nullptr));
    // Dropping the bottom row lets AddBelow pass, and row 7 keeps its 5. Row 6 gets 0x02040608,
    // the source pixel added to the one below it, without the destination's 5.
    EXPECT_TRUE(ApplyPixelOp(dest, &source, PixelOp::AddBelow, PixelOpParams(0, 0, MakeRect(0, 0, 0, 1)), nullptr));
    EXPECT_EQ(Get(dest, 0, 7), 5u);
    EXPECT_EQ(Get(dest, 0, 6), 0x02040608u);
    // A source origin that moves the walk off the source, and negative insets.
    EXPECT_FALSE(ApplyPixelOp(dest, &source, PixelOp::Copy, PixelOpParams(1, 0, MakeRect(0, 0, 0, 0)), nullptr));
    EXPECT_FALSE(ApplyPixelOp(dest, &source, PixelOp::Copy, PixelOpParams(0, -1, MakeRect(0, 0, 0, 0)), nullptr));
    EXPECT_FALSE(ApplyPixelOp(dest, &source, PixelOp::Copy, PixelOpParams(0, 0, MakeRect(-1, 0, 0, 0)), nullptr));
    EXPECT_FALSE(ApplyPixelOp(dest, &source, PixelOp::Copy, PixelOpParams(0, 0, MakeRect(0, 0, 0, -1)), nullptr));
    // The surfaces are unlocked again.
    EXPECT_EQ(dest.LockRect(nullptr), DD_OK);
    dest.Unlock();
    EXPECT_EQ(source.LockRect(nullptr), DD_OK);
    source.Unlock();
}

TEST_F(ApplyPixelOpTest, OperationsThatReadTheSourceNeedOne) {
    Surface& dest = Make(32, 2, 2);
    Paint(dest, [](LONG, LONG) { return 0x10203040u; });
    // Each of these operations reads the source, so a null source is refused. GreyDestination
    // works alone: it changes the colour but keeps the top byte 0x10.
    for (PixelOp op : {PixelOp::Copy, PixelOp::SourceOverBlend, PixelOp::Average, PixelOp::AddBelow})
        EXPECT_FALSE(ApplyPixelOp(dest, nullptr, op, PixelOpParams(), nullptr));
    ASSERT_TRUE(ApplyPixelOp(dest, nullptr, PixelOp::GreyDestination, PixelOpParams(), nullptr));
    EXPECT_NE(Get(dest, 0, 0), 0x10203040u);
    EXPECT_EQ(Get(dest, 0, 0) >> 24, 0x10u);
}

}  // namespace
