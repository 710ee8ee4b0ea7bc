/*
 * Drives ApplyPixelOp through the BlitSurfaces fixture: each test builds small surfaces of a given
 * depth, sets or paints their pixels, runs one PixelOp and reads the destination back.
 * Single-pixel cases run through one table of depth pairs. The cross-fade cases check how the
 * weight is quantised and that fading a pixel with itself changes nothing. The neighbourhood cases
 * read a 5 x 5 source around its centre. PixelOpContext is also driven directly to check the
 * accumulators, the divisor and the last fetched pixel.
 */
#include <gtest/gtest.h>

#include "pixelops/apply_pixel_op.h"
#include "pixelops/pixel_op_context.h"
#include "tests/support/alpha_surface_fixture.h"

namespace {

// Both helpers build their surfaces with Make on every call, so each call starts from its own
// pixels.
class PixelOpSet : public BlitSurfaces {
protected:
    // One pixel op from a 1 x 1 source onto a 1 x 1 destination; the destination after it.
    uint32_t One(int destDepth, uint32_t d, int sourceDepth, uint32_t s, PixelOp op, float fade = 0) {
        Surface& dest = Make(destDepth, 1, 1);
        Set(dest, 0, 0, d);
        Surface& source = Make(sourceDepth, 1, 1);
        Set(source, 0, 0, s);
        PixelOpParams p;
        // Only CrossFade reads the fade weight; every other row of the table passes 0.
        p.fadeWeight = fade;
        // EXPECT rather than ASSERT because a gtest ASSERT cannot sit in a function that returns a
        // value; a failed apply still reports, and the pixel read back shows what was left.
        EXPECT_TRUE(ApplyPixelOp(dest, &source, op, p, nullptr));
        return Get(dest, 0, 0);
    }
    // The op at the centre of a 5 x 5 source (the diamond's reach) onto one pixel.
    uint32_t Centre(int destDepth, uint32_t d, int sourceDepth, const std::function<uint32_t(LONG, LONG)>& s,
                    PixelOp op) {
        Surface& dest = Make(destDepth, 1, 1);
        Set(dest, 0, 0, d);
        Surface& source = Make(sourceDepth, 5, 5);
        Paint(source, s);
        // The 2, 2 given to PixelOpParams is the centre of the 5 x 5 source, the point the
        // helper's comment says is read.
        EXPECT_TRUE(ApplyPixelOp(dest, &source, op, PixelOpParams(2, 2, MakeRect(0, 0, 0, 0)), nullptr));
        return Get(dest, 0, 0);
    }
};

// One table row: the op, the destination depth and starting pixel, the source depth and pixel, the
// expected destination pixel, and the fade weight.
struct OneCase {
    const char* name;
    PixelOp op;
    int destDepth;
    uint32_t d;
    int sourceDepth;
    uint32_t s;
    uint32_t expected;
    float fade;
};

TEST_F(PixelOpSet, SinglePixelOperationsAcrossLayouts) {
    // Worked rows: average 32 halves each byte sum and truncates, 0x61 + 0x40 = 0xA1 giving 0x50.
    // Copy 16 to 15 turns 16-bit white 0xFFFF into 0x7FFF and drops the destination's 0x8000 bit.
    // Copying 8-bit into 15, 16 or 24 bits writes 0, while 8 into 32 puts the byte in the top
    // byte.
    const OneCase cases[] = {
        {"copy 32", PixelOp::Copy, 32, 0x11223344u, 32, 0xA0B0C0D0u, 0xA0B0C0D0u, 0},
        {"copy 16 to 15", PixelOp::Copy, 15, 0x8000u, 16, 0xFFFFu, 0x7FFFu, 0},
        {"copy 15 to 16 doubles green", PixelOp::Copy, 16, 0, 15, 0x83E0u | 0x0010u, (31u << 6) | 0x10u, 0},
        {"copy 24 to 15 top bits", PixelOp::Copy, 15, 0, 24, 0xF8C408u, (31u << 10) | (24u << 5) | 1u, 0},
        {"copy 15 to 32", PixelOp::Copy, 32, 0xFF000000u, 15, 0xFFFFu, 0x00F8F8F8u, 0},
        {"copy 32 to 8 alpha", PixelOp::Copy, 8, 0, 32, 0x7B000000u, 0x7Bu, 0},
        {"copy 8 to 15", PixelOp::Copy, 15, 0x1234u, 8, 0xFFu, 0u, 0},
        {"copy 8 to 16", PixelOp::Copy, 16, 0x1234u, 8, 0xFFu, 0u, 0},
        {"copy 8 to 24", PixelOp::Copy, 24, 0x123456u, 8, 0xFFu, 0u, 0},
        {"copy 8 to 32", PixelOp::Copy, 32, 0x00123456u, 8, 0x9Au, 0x9A000000u, 0},
        {"copy 15 to 15 keeps alpha", PixelOp::Copy, 15, 0, 15, 0x8421u, 0x8421u, 0},
        {"copy alpha 32", PixelOp::CopyAlpha, 32, 0x11223344u, 32, 0xA0B0C0D0u, 0xA0223344u, 0},
        {"copy alpha 8 to 32", PixelOp::CopyAlpha, 32, 0x11223344u, 8, 0x55u, 0x55223344u, 0},
        {"copy alpha 24 to 32", PixelOp::CopyAlpha, 32, 0x11223344u, 24, 0xFFFFFFu, 0x00223344u, 0},
        {"copy alpha into 15", PixelOp::CopyAlpha, 15, 0x8421u, 32, 0xFF000000u, 0x0421u, 0},
        {"copy alpha into 16", PixelOp::CopyAlpha, 16, 0x1234u, 32, 0xFF000000u, 0x1234u, 0},
        {"copy alpha 32 to 8", PixelOp::CopyAlpha, 8, 1, 32, 0x42000000u, 0x42u, 0},
        {"average 32", PixelOp::Average, 32, 0x10203040u, 32, 0x30405061u, 0x20304050u, 0},
        {"average 15 alpha", PixelOp::Average, 15, 0x8000u | (10u << 10), 32, 0x00FF0000u, (20u << 10), 0},
        {"average 8 source halves", PixelOp::Average, 32, 0x10203040u, 8, 0xFFu, 0x08101820u, 0},
        {"average 8 to 8", PixelOp::Average, 8, 100, 8, 51, 75u, 0},
        {"grey white 32", PixelOp::GreyDestination, 32, 0x7FFFFFFFu, 32, 0, 0x7FFFFFFFu, 0},
        {"grey white 15", PixelOp::GreyDestination, 15, 0xFFFFu, 32, 0, 0x8000u | (30u << 10) | (30u << 5) | 30u, 0},
        {"grey 8 unchanged", PixelOp::GreyDestination, 8, 77, 32, 0, 77u, 0},
        {"alpha from grey 32", PixelOp::AlphaFromGrey, 32, 0x00010203u, 32, 0x00C86432u,
         0x00010203u | ((290u * 200 + 570 * 100 + 140 * 50) / 1000) << 24, 0},
        {"alpha from grey into 15", PixelOp::AlphaFromGrey, 15, 0x8001u, 32, 0x00FFFFFFu, 0x0001u, 0},
        {"alpha from grey 8 source", PixelOp::AlphaFromGrey, 32, 0xFF000000u, 8, 0xFFu, 0u, 0},
        {"invert 32", PixelOp::InvertDestination, 32, 0x40102030u, 32, 0, 0x40EFDFCFu, 0},
        {"invert 16", PixelOp::InvertDestination, 16, 0x0000u, 32, 0, 0xFFFFu, 0},
        {"invert 15 keeps alpha", PixelOp::InvertDestination, 15, 0x8000u, 32, 0, 0xFFFFu, 0},
        {"cross fade 0", PixelOp::CrossFade, 32, 0x11223344u, 32, 0xA0B0C0D0u, 0x11223344u, 0},
        {"cross fade 1", PixelOp::CrossFade, 32, 0x11223344u, 32, 0xA0B0C0D0u, 0xA0B0C0D0u, 1},
        {"cross fade NaN", PixelOp::CrossFade, 32, 0x11223344u, 32, 0xA0B0C0D0u, 0x11223344u, NAN},
        {"add saturate", PixelOp::AddSaturate, 32, 0x00C80000u, 32, 0x00640000u, 0x00FF0000u, 0},
        {"add saturate 15 alpha", PixelOp::AddSaturate, 15, 0x8000u | 30u, 15, 0x8000u | 5u, 0x8000u | 31u, 0},
        {"add saturate 8 source", PixelOp::AddSaturate, 32, 0x01020304u, 8, 0xFFu, 0x01020304u, 0},
    };
    for (const OneCase& c : cases) {
        // Each row streams its name on failure, so the failing case can be found without a loop
        // index.
        EXPECT_EQ(One(c.destDepth, c.d, c.sourceDepth, c.s, c.op, c.fade), c.expected) << c.name;
    }
}

TEST_F(PixelOpSet, CrossFadeHalfUsesTheQuantisedWeight) {
    // The weight 0.5 is quantised to 127/255 before use, so the expected byte is built from that
    // weight and kRead8 in the same float steps, not from 0.5.
    const uint32_t out = One(32, 0, 32, 0xFFFFFFFFu, PixelOp::CrossFade, 0.5f);
    const float w = 127.0f / 255.0f;
    const uint32_t byte = static_cast<uint32_t>((0 * (1 - w) + 255.0f * kRead8 * w) * 255.0f);
    // Multiplying by 0x01010101 repeats the byte into all four channels, alpha included.
    EXPECT_EQ(out, byte * 0x01010101u);
}

// A pixel cross-faded with itself stays itself at every weight between the two ends: every
// byte value in the byte layouts, every pixel value in the 16-bit ones.
TEST_F(PixelOpSet, CrossFadeOfAPixelWithItselfIsUnchanged) {
    struct Layout {
        int depth;
        LONG rows;
        uint32_t mask;
    } layouts[] = {{32, 1, 0xFFFFFFFFu}, {24, 1, 0xFFFFFFu}, {16, 256, 0xFFFFu}, {15, 128, 0x7FFFu}};
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.depth);
        const auto pixel = [&l](LONG x, LONG y) {
            const uint32_t v = static_cast<uint32_t>(y * 256 + x);
            // In one-row layouts v runs 0..255 and is copied into every byte; the mask trims the
            // value to the layout's width, for example 0x7FFF for 15-bit.
            return (l.rows == 1 ? v * 0x01010101u : v) & l.mask;
        };
        Surface& source = Make(l.depth, 256, l.rows);
        Paint(source, pixel);
        Surface& dest = Make(l.depth, 256, l.rows);
        Paint(dest, pixel);
        const std::vector<uint32_t> before = Pixels(dest);
        // Weights 0 and 255 are left out, so only the steps strictly between them are tried;
        // ASSERT stops at the first weight that alters a pixel.
        for (int q = 1; q <= 254; ++q) {
            PixelOpParams p;
            p.fadeWeight = (static_cast<float>(q) + 0.5f) / 255.0f;  // quantised to q
            ASSERT_TRUE(ApplyPixelOp(dest, &source, PixelOp::CrossFade, p, nullptr));
            ASSERT_EQ(Pixels(dest), before) << "weight " << q << "/255";
        }
    }
}

TEST_F(PixelOpSet, NeighbourhoodOperations) {
    const auto uniform = [](LONG, LONG) { return 0x40302010u; };
    // A uniform source: the diamond average equals the centre, nothing is written; the blur
    // gives the same pixel.
    EXPECT_EQ(Centre(32, 0x01020304u, 32, uniform, PixelOp::MaxDiamondAverage), 0x01020304u);
    EXPECT_EQ(Centre(32, 0x01020304u, 32, uniform, PixelOp::DiamondBlur), 0x40302010u);
    // A bright cross around a dark centre raises the red only.
    const auto cross = [](LONG x, LONG y) { return x == 2 && y == 2 ? 0u : 0x00FF0000u | 0x0000FFFFu; };
    EXPECT_EQ(Centre(32, 0x11223344u, 32, cross, PixelOp::MaxDiamondAverage),
              0x11003344u | static_cast<uint32_t>(12 * 255 / 13) << 16);
    // DiamondBlur weights: centre 4, neighbours 2, diagonals and far points 1 (total 20).
    const auto centreOnly = [](LONG x, LONG y) { return x == 2 && y == 2 ? 0xC8C8C8C8u : 0u; };
    // Only the centre is lit, so each byte is 200 * 4 / 20 = 40, which is 0x28.
    EXPECT_EQ(Centre(32, 0, 32, centreOnly, PixelOp::DiamondBlur), 0x28282828u);
    // 16-bit source into a 32-bit destination: scaled by 255 / 31 and 255 / 63.
    const auto white16 = [](LONG, LONG) { return 0xFFFFu; };
    // The destination's 0xAA alpha is not kept: the expected pixel has alpha 0.
    EXPECT_EQ(Centre(32, 0xAA000000u, 16, white16, PixelOp::DiamondBlur), 0x00FFFFFFu);
    // AddBelow: red 200 above 100 gives 44.
    Surface& dest = Make(32, 1, 1);
    Surface& source = Make(32, 1, 2);
    Set(source, 0, 0, 0x00C80000u);
    Set(source, 0, 1, 0x00640000u);
    // Red 200 plus 100 is 300, which does not fit in a byte; the expected 44 (0x2C) is 300 - 256.
    ASSERT_TRUE(ApplyPixelOp(dest, &source, PixelOp::AddBelow, PixelOpParams(), nullptr));
    EXPECT_EQ(Get(dest, 0, 0), 0x002C0000u);
}

TEST_F(PixelOpSet, AccumulatorsAndDivisorOnTheContext) {
    // Two rows of three 32-bit pixels; the context sits on the first.
    uint32_t source[6] = {0x04030201u, 0x08060402u, 0x0C090603u, 0x10080402u, 0, 0};
    uint32_t dest = 0xEEEEEEEEu;
    // The 12 is the step to the next source row: Accumulate(0, 1) fetches source[3], 12 bytes
    // after source[0], as LastFetched shows.
    PixelOpContext<Layout32, Layout32> c(PixelOpParams(), 12);
    c.At(reinterpret_cast<uint8_t*>(&dest), reinterpret_cast<const uint8_t*>(source));
    // A new context starts with divisor 1 and all sums at zero.
    EXPECT_EQ(c.Divisor(), 1);
    EXPECT_EQ(c.Accumulators().red, 0);
    c.Accumulate(0, 0);
    c.Accumulate(2, 0);
    c.Accumulate(0, 1);
    EXPECT_EQ(LoadBytes(c.LastFetched(), 4), 0x10080402u);
    EXPECT_EQ(c.Accumulators().blue, 1 + 3 + 2);
    EXPECT_EQ(c.Accumulators().alpha, 4 + 12 + 16);
    c.SetDivisor(3);
    c.WriteAccumulated();
    // Each sum is divided by 3 and truncated: alpha 4 + 12 + 16 = 32 gives 10, blue 6 gives 2.
    EXPECT_EQ(dest, static_cast<uint32_t>(32 / 3) << 24 | static_cast<uint32_t>(18 / 3) << 16 |
                        static_cast<uint32_t>(12 / 3) << 8 | 2u);
    // A divisor of 0 writes nothing rather than dividing by it.
    dest = 0xEEEEEEEEu;
    c.SetDivisor(0);
    c.WriteAccumulated();
    EXPECT_EQ(dest, 0xEEEEEEEEu);
    c.ClearAccumulators();
    EXPECT_EQ(c.Accumulators().alpha, 0);

    // A 15-bit source into a 32-bit destination: fields scaled by 255 / 31, the alpha bit by 255.
    uint16_t p15 = 0xFFFF;
    uint32_t d32 = 0;
    PixelOpContext<Layout15, Layout32> w(PixelOpParams(), 2);
    w.At(reinterpret_cast<uint8_t*>(&d32), reinterpret_cast<const uint8_t*>(&p15));
    w.Accumulate(0, 0);
    w.WriteAccumulated();
    // The 31-valued fields of 0xFFFF and its set top bit all scale to 255, so every byte is 0xFF.
    EXPECT_EQ(d32, 0xFFFFFFFFu);
}

TEST_F(PixelOpSet, WriteAccumulatedThroughApplyStartsFromClearedAccumulators) {
    Surface& dest = Make(32, 2, 1);
    Paint(dest, [](LONG, LONG) { return 0x12345678u; });
    // With no source nothing is accumulated, so the cleared sums are written and each pixel
    // becomes 0 whatever it held.
    ASSERT_TRUE(ApplyPixelOp(dest, nullptr, PixelOp::WriteAccumulated, PixelOpParams(), nullptr));
    EXPECT_EQ(Pixels(dest), std::vector<uint32_t>(2, 0u));
}

}  // namespace
