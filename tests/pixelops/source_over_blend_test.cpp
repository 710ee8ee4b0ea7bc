/*
 * Checks the conversion of pixels into float fractions and back for every layout, the per-channel
 * blend modes, and PixelOp::SourceOverBlend. SourceOverBlend is compared with pixman's OVER on
 * random surfaces of four depths. It is then pinned down exactly at its ends: a source alpha of 0
 * copies the source and 255 leaves the destination as it was. Further cases cover a pixel blended
 * over itself, the 15-bit top bit, 8-bit destinations, and sources that have no alpha byte.
 */
#include <gtest/gtest.h>
#include <pixman.h>

#include <random>

#include "pixelops/apply_pixel_op.h"
#include "pixelops/pixel_channels.h"
#include "tests/support/alpha_surface_fixture.h"

namespace {

// Every field value of every layout survives a read into fractions and a write back.
template <typename L>
void ExpectRoundTrip(uint32_t fieldMask, int shift, int count) {
    for (int v = 0; v < count; ++v) {
        uint8_t p[4] = {};
        // The value is shifted into one field and masked to the layout, so only that field is
        // non-zero; StoreBytes writes kBytes bytes, so the narrower layouts use only part of p.
        StoreBytes(p, L::kBytes, (static_cast<uint32_t>(v) << shift) & fieldMask);
        uint8_t out[4] = {};
        // ReadF turns the raw pixel into fractions and WriteF turns them back; a rounding loss in
        // either direction shows up as a mismatch.
        L::WriteF(out, L::ReadF(p));
        ASSERT_EQ(LoadBytes(out, L::kBytes), LoadBytes(p, L::kBytes)) << L::kKind << " shift " << shift << " " << v;
    }
}

TEST(PixelFractions, EveryFieldValueRoundTrips) {
    // The counts match the field widths: 32 values for 5-bit fields, 64 for the 6-bit green of
    // Layout16 at shift 5, and 256 for byte fields.
    for (int shift : {0, 5, 10}) ExpectRoundTrip<Layout15>(0x7FFFu, shift, 32);
    ExpectRoundTrip<Layout16>(0xFFFFu, 0, 32);
    ExpectRoundTrip<Layout16>(0xFFFFu, 5, 64);
    ExpectRoundTrip<Layout16>(0xFFFFu, 11, 32);
    for (int shift : {0, 8, 16}) ExpectRoundTrip<Layout24>(0xFFFFFFu, shift, 256);
    for (int shift : {0, 8, 16, 24}) ExpectRoundTrip<Layout32>(0xFFFFFFFFu, shift, 256);
    ExpectRoundTrip<Layout8>(0xFFu, 0, 256);
}

TEST(PixelFractions, NearestFloatToOneThirtyFirstWouldNotRoundTrip) {
    int lost = 0;
    // Truncating v times the nearest float to 1/31 times 31 falls one short for some v; the next
    // check shows kRead5 sits above 1/31 instead.
    for (int v = 0; v < 32; ++v) lost += static_cast<int>(static_cast<float>(v) * (1.0f / 31.0f) * 31.0f) != v;
    EXPECT_GT(lost, 0);
    EXPECT_GT(static_cast<double>(kRead5), 1.0 / 31.0);
}

TEST(BlendChannel, ModesAndOpacity) {
    // Per these assertions: for these inputs mode 1 gives 0 and modes 3 and 4 give 1. Modes 7 and
    // -2 return the first argument and -1 gives 0. Mode 0 returns the second argument without
    // clamping 1.6, and mode 2 gives the midpoint 0.65.
    EXPECT_EQ(BlendChannel(0.2f, 0.3f, 1), 0.0f);
    EXPECT_EQ(BlendChannel(0.7f, 0.6f, 3), 1.0f);
    EXPECT_EQ(BlendChannel(0.7f, 0.6f, 7), 0.7f);
    EXPECT_EQ(BlendChannel(0.7f, 0.6f, -2), 0.7f);
    EXPECT_EQ(BlendChannel(0.7f, 0.6f, -1), 0.0f);
    EXPECT_EQ(BlendChannel(0.7f, 1.6f, 0), 1.6f);
    EXPECT_FLOAT_EQ(BlendChannel(0.7f, 0.6f, 2), 0.65f);
    EXPECT_EQ(BlendChannel(0.7f, 0.6f, 4), 1.0f);
    // An opacity of 0 gives the mode's result, 1 gives the first argument, and 0.5 gives the
    // midpoint of the two.
    EXPECT_EQ(BlendChannelWithOpacity(0.25f, 0.75f, 0, 0), 0.75f);
    EXPECT_EQ(BlendChannelWithOpacity(0.25f, 0.75f, 1, 0), 0.25f);
    EXPECT_EQ(BlendChannelWithOpacity(0.25f, 0.75f, 0.5f, 0), 0.5f);
}

// Fixed seeds make every run paint the same pixels, so a failing index names the same pixel each
// time.
class SourceOver : public BlitSurfaces {
protected:
    // A 32-bit source with random colours and alphas (every alpha value appears).
    Surface& RandomSource(LONG w, LONG h) {
        Surface& s = Make(32, w, h);
        std::mt19937 rng(7);
        LONG i = 0;
        // i counts the painted pixels, so the alphas cycle through 0..255; a 64 x 32 surface holds
        // each of them 8 times.
        Paint(s, [&](LONG, LONG) { return (rng() & 0x00FFFFFFu) | static_cast<uint32_t>(i++ % 256) << 24; });
        return s;
    }
    Surface& RandomDest(int depth, LONG w, LONG h) {
        Surface& d = Make(depth, w, h);
        std::mt19937 rng(11);
        // Seed 11 differs from the source's seed 7, so destination and source colours are
        // unrelated.
        Paint(d, [&](LONG, LONG) { return static_cast<uint32_t>(rng()); });
        return d;
    }
};

// The pixman format for each depth and where its blue, green and red fields sit, used to compare
// the two results field by field.
struct PixmanCase {
    int depth;
    pixman_format_code_t format;
    int shifts[3];  // blue, green, red fields
    int widths[3];
};

TEST_F(SourceOver, AgreesWithPixmanOverWithinOneUnit) {
    const PixmanCase cases[] = {
        {32, PIXMAN_a8r8g8b8, {0, 8, 16}, {8, 8, 8}},
        {24, PIXMAN_r8g8b8, {0, 8, 16}, {8, 8, 8}},
        {16, PIXMAN_r5g6b5, {0, 5, 11}, {5, 6, 5}},
        {15, PIXMAN_x1r5g5b5, {0, 5, 10}, {5, 5, 5}},
    };
    const LONG w = 64, h = 32;
    for (const PixmanCase& c : cases) {
        SCOPED_TRACE(c.depth);
        Surface& source = RandomSource(w, h);
        Surface& dest = RandomDest(c.depth, w, h);
        const std::vector<uint32_t> before = Pixels(dest), src = Pixels(source);
        ASSERT_TRUE(ApplyPixelOp(dest, &source, PixelOp::SourceOverBlend, PixelOpParams(), nullptr));
        const std::vector<uint32_t> after = Pixels(dest);

        // pixman: the source colour, opaque, through an a8 mask holding the opacity.
        const int bpp = c.depth == 24 ? 3 : c.depth == 32 ? 4 : 2;
        // Rows are padded to a multiple of 4 bytes for pixman: 64 * 3 = 192 for 24-bit, and 128
        // for the two-byte layouts.
        const int stride = (w * bpp + 3) / 4 * 4;
        std::vector<uint32_t> colour(static_cast<size_t>(w * h)), destBits(static_cast<size_t>(stride * h / 4));
        std::vector<uint8_t> mask(static_cast<size_t>(w * h));
        auto* destBytes = reinterpret_cast<uint8_t*>(destBits.data());
        for (LONG i = 0; i < w * h; ++i) {
            // pixman gets the colour as opaque, with the coverage in the a8 mask set to 255 minus
            // the alpha byte, because here alpha 0 is fully opaque.
            colour[static_cast<size_t>(i)] = src[static_cast<size_t>(i)] | 0xFF000000u;
            mask[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - (src[static_cast<size_t>(i)] >> 24));
            // The destination as it was before the blend is copied into pixman's buffer at the
            // same row and column.
            StoreBytes(destBytes + (i / w) * stride + (i % w) * bpp, bpp, before[static_cast<size_t>(i)]);
        }
        pixman_image_t* ps = pixman_image_create_bits(PIXMAN_x8r8g8b8, w, h, colour.data(), w * 4);
        pixman_image_t* pm = pixman_image_create_bits(PIXMAN_a8, w, h, reinterpret_cast<uint32_t*>(mask.data()), w);
        pixman_image_t* pd = pixman_image_create_bits(c.format, w, h, destBits.data(), stride);
        // OVER of an opaque source through a mask mixes source and destination by the mask value,
        // the same mix SourceOverBlend is checked against.
        pixman_image_composite32(PIXMAN_OP_OVER, ps, pm, pd, 0, 0, 0, 0, 0, 0, w, h);
        // The images only wrap the vectors' bits, which outlive them, so the results can still be
        // read after the unrefs.
        pixman_image_unref(ps);
        pixman_image_unref(pm);
        pixman_image_unref(pd);

        for (LONG i = 0; i < w * h; ++i) {
            const uint32_t ours = after[static_cast<size_t>(i)];
            const uint32_t theirs = LoadBytes(destBytes + (i / w) * stride + (i % w) * bpp, bpp);
            const uint32_t alpha = src[static_cast<size_t>(i)] >> 24;
            for (int k = 0; k < 3; ++k) {
                const uint32_t m = (1u << c.widths[k]) - 1;
                const int a = static_cast<int>((ours >> c.shifts[k]) & m),
                          b = static_cast<int>((theirs >> c.shifts[k]) & m);
                // A difference of one unit is allowed because the two round differently.
                ASSERT_LE(std::abs(a - b), 1) << "pixel " << i << " field " << k << " alpha " << alpha;
                // Fully transparent: the destination field as it was (pixman agrees).
                if (alpha == 255) {
                    ASSERT_EQ(a, static_cast<int>((before[static_cast<size_t>(i)] >> c.shifts[k]) & m)) << i;
                    ASSERT_EQ(a, b) << i;
                }
                // Fully opaque: the source byte, through a fraction into the field's width
                // (pixman shifts instead, so only the byte fields must equal it).
                if (alpha == 0) {
                    const uint32_t byte = (src[static_cast<size_t>(i)] >> (8 * k)) & 0xFF;
                    // The expected field takes the byte through kRead8 and the field maximum m,
                    // then truncates; pixman shifts instead, so only the 8-bit fields must also
                    // equal pixman's.
                    ASSERT_EQ(a, static_cast<int>(static_cast<float>(byte) * kRead8 * static_cast<float>(m))) << i;
                    if (c.widths[k] == 8) {
                        ASSERT_EQ(a, b) << i;
                    }
                }
            }
            // The 15-bit top bit must come out clear for every pixel.
            if (c.depth == 15) {
                ASSERT_EQ(ours & 0x8000u, 0u);
            }
        }
    }
}

// A pixel blended over itself stays itself: every byte value as blue, green and red, with
// every alpha between opaque and transparent (256 x 254 pixels), the alpha byte included.
TEST_F(SourceOver, APixelOverItselfIsUnchanged) {
    const LONG w = 256, h = 254;
    const auto pixel = [](LONG x, LONG y) {
        // y + 1 makes the alpha run 1..254, leaving out 0 and 255; x * 0x010101 puts the same byte
        // in blue, green and red.
        return static_cast<uint32_t>(y + 1) << 24 | static_cast<uint32_t>(x) * 0x010101u;
    };
    Surface& source = Make(32, w, h);
    Paint(source, pixel);
    // Only the byte layouts are checked, and the source painted once is reused for both.
    for (int depth : {32, 24}) {
        SCOPED_TRACE(depth);
        Surface& dest = Make(depth, w, h);
        Paint(dest, pixel);
        const std::vector<uint32_t> before = Pixels(dest);
        ASSERT_TRUE(ApplyPixelOp(dest, &source, PixelOp::SourceOverBlend, PixelOpParams(), nullptr));
        const std::vector<uint32_t> after = Pixels(dest);
        int changed = 0;
        for (size_t i = 0; i < after.size(); ++i) changed += after[i] != before[i];
        EXPECT_EQ(changed, 0);
    }
}

TEST_F(SourceOver, OpaqueCopiesAndTransparentKeepsExactly) {
    Surface& source = Make(32, 2, 1);
    Set(source, 0, 0, 0x00A1B2C3u);
    Set(source, 1, 0, 0xFF123456u);
    Surface& dest = Make(32, 2, 1);
    Paint(dest, [](LONG, LONG) { return 0x5E6F7A8Bu; });
    ASSERT_TRUE(ApplyPixelOp(dest, &source, PixelOp::SourceOverBlend, PixelOpParams(), nullptr));
    EXPECT_EQ(Get(dest, 0, 0), 0x00A1B2C3u);
    EXPECT_EQ(Get(dest, 1, 0), 0x5E6F7A8Bu);
}

TEST_F(SourceOver, TransparentSourceKeepsEvery16BitValue) {
    for (int depth : {16, 15}) {
        Surface& dest = Make(depth, 256, 256);
        // Every 16-bit value appears once; for 15-bit the mask folds them, so each 15-bit value
        // appears twice.
        Paint(dest, [depth](LONG x, LONG y) {
            const uint32_t v = static_cast<uint32_t>(y * 256 + x);
            return depth == 15 ? v & 0x7FFF : v;
        });
        const std::vector<uint32_t> before = Pixels(dest);
        Surface& source = Make(32, 256, 256);
        // Alpha 0xFF is fully transparent here, so nothing may change even though the colour
        // varies.
        Paint(source, [](LONG x, LONG) { return 0xFF000000u | static_cast<uint32_t>(x); });
        ASSERT_TRUE(ApplyPixelOp(dest, &source, PixelOp::SourceOverBlend, PixelOpParams(), nullptr));
        EXPECT_EQ(Pixels(dest), before) << depth;
    }
}

TEST_F(SourceOver, FifteenBitAlphaBitIsAlwaysCleared) {
    Surface& dest = Make(15, 256, 1);
    Paint(dest, [](LONG, LONG) { return 0x8000u | 0x1234u; });
    Surface& source = Make(32, 256, 1);
    // The alpha runs 0..255 across the row, covering every blend weight.
    Paint(source, [](LONG x, LONG) { return static_cast<uint32_t>(x) << 24 | 0x808080u; });
    ASSERT_TRUE(ApplyPixelOp(dest, &source, PixelOp::SourceOverBlend, PixelOpParams(), nullptr));
    for (uint32_t v : Pixels(dest)) EXPECT_EQ(v & 0x8000u, 0u);
}

TEST_F(SourceOver, EightBitDestinationBlendsOnlyAlpha) {
    Surface& dest = Make(8, 3, 1);
    Paint(dest, [](LONG, LONG) { return 200u; });
    Surface& source = Make(32, 3, 1);
    Set(source, 0, 0, 0x00FFFFFFu);
    Set(source, 1, 0, 0xFFFFFFFFu);
    Set(source, 2, 0, 0x80FFFFFFu);
    ASSERT_TRUE(ApplyPixelOp(dest, &source, PixelOp::SourceOverBlend, PixelOpParams(), nullptr));
    // In this alpha-only destination, alpha 0 gives 0 and alpha 255 keeps 200.
    EXPECT_EQ(Get(dest, 0, 0), 0u);
    EXPECT_EQ(Get(dest, 1, 0), 200u);
    // sA (1 - sA) + dA sA with sA = 128/255, dA = 200/255.
    const float sa = 128.0f * kRead8, da = 200.0f * kRead8;
    EXPECT_EQ(Get(dest, 2, 0), static_cast<uint32_t>((sa * (1 - sa) + da * sa) * 255.0f));
}

TEST_F(SourceOver, OtherSourcesAreOpaqueAndEightBitSourcesScaleTheDestination) {
    Surface& dest = Make(32, 1, 1);
    Set(dest, 0, 0, 0x40FFFFFFu);
    Surface& s16 = Make(16, 1, 1);
    Set(s16, 0, 0, 0xF800u);
    // A 16-bit source has no alpha and is treated as opaque: pure red 0xF800 becomes 0x00FF0000,
    // with alpha byte 0.
    ASSERT_TRUE(ApplyPixelOp(dest, &s16, PixelOp::SourceOverBlend, PixelOpParams(), nullptr));
    EXPECT_EQ(Get(dest, 0, 0), 0x00FF0000u);
    Set(dest, 0, 0, 0x00C8C8C8u);
    Surface& s8 = Make(8, 1, 1);
    Set(s8, 0, 0, 128u);
    ASSERT_TRUE(ApplyPixelOp(dest, &s8, PixelOp::SourceOverBlend, PixelOpParams(), nullptr));
    const float t = 128.0f * kRead8, d = 200.0f * kRead8;
    const uint32_t c = static_cast<uint32_t>((0 * (1 - t) + d * t) * 255.0f);
    // The 8-bit value 128 scales each destination colour byte, 200 * 128/255, so only the colour
    // bytes are compared.
    EXPECT_EQ(Get(dest, 0, 0) & 0xFFFFFFu, c * 0x010101u);
}

}  // namespace
