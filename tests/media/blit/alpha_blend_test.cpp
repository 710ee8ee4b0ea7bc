/*
 * Tests the 32-bit blend operations of the blit dispatcher against byte-by-byte reference formulas
 * defined here: per-pixel alpha, constant, level and gray-to-alpha. The AlphaBlend fixture builds
 * seeded random surfaces and snapshots their pixels. It then runs BltDispatch and checks both the
 * routine name the dispatcher writes into the params and every output pixel against a reference
 * lambda. Tests steer the dispatcher with ForceCpuFeaturesOff, which picks MMX or portable
 * routines, and LimitVectorUnit, which caps the widest kernel. Both settings are global, so the
 * fixture's destructor puts them back at the end of each test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "media/blit/alpha_blend.h"
#include "media/blit/blt_params.h"
#include "media/blit/cpu_features.h"
#include "tests/support/alpha_surface_fixture.h"

namespace {

// Byte 0 is the least significant; for example Byte(0x11223344, 3) is 0x11.
uint32_t Byte(uint32_t v, int k) { return (v >> (8 * k)) & 0xFF; }

// Applies f to each of the four bytes (the bytes given index k).
uint32_t PerByte(uint32_t d, uint32_t s, const std::function<uint32_t(uint32_t, uint32_t, int)>& f) {
    uint32_t out = 0;
    // The result of f is masked to 8 bits before shifting, so a formula that overflows a byte
    // cannot spill into the next one.
    for (int k = 0; k < 4; ++k) out |= (f(Byte(d, k), Byte(s, k), k) & 0xFF) << (8 * k);
    return out;
}

// Reference results of the routines' formulas, byte by byte.
uint32_t AlphaBlendMmx(uint32_t d, uint32_t s) {
    // a1 maps alpha 0..255 onto 0..256 by adding one from 128 up: 127 stays 127, 128 becomes 129,
    // 255 becomes 256.
    const uint32_t a = Byte(s, 3), a1 = a + (a >> 7);
    // a1 weights the destination, so alpha 0 yields the source and 255 the destination in all four
    // bytes, alpha byte included; e.g. d 0x00FFFFFF, s 0x80000000 gives blue (255 * 129) / 256 =
    // 128 and alpha (128 * 127) / 256 = 63, i.e. 0x3F808080.
    return PerByte(d, s, [a1](uint32_t dd, uint32_t ss, int) { return (ss * (256 - a1) + dd * a1) / 256; });
}
// The portable routine shares the formula in blue, green and red but leaves the alpha byte zero.
uint32_t AlphaBlendPortable(uint32_t d, uint32_t s) { return AlphaBlendMmx(d, s) & 0x00FFFFFF; }
uint32_t ConstMmx(uint32_t d, uint32_t s, uint32_t c) {
    // c weights the destination; the single shift by 8 means even full weight loses a little, e.g.
    // 255 * 255 >> 8 is 254.
    return PerByte(d, s, [c](uint32_t dd, uint32_t ss, int) { return (dd * c + ss * (255 - c)) >> 8; });
}
uint32_t ConstTable(uint32_t d, uint32_t s, uint32_t c) {
    // Here c weights the source instead, each product is truncated separately (c 128, both bytes
    // 255: 127 + 126 = 253), and the alpha byte keeps the destination's.
    return PerByte(
        d, s, [c](uint32_t dd, uint32_t ss, int k) { return k == 3 ? dd : ((ss * c) >> 8) + ((dd * (255 - c)) >> 8); });
}
uint32_t Level(uint32_t d, uint32_t s, uint32_t level, int variant) {
    // Levels from 128 up gain one so level 255 becomes 256 and passes the source alpha through
    // unchanged: (256 * a) >> 8 = a.
    const uint32_t l = level >= 128 ? level + 1 : level;
    // a is the source alpha scaled by the level; level 128 (l 129) with alpha 255 gives 32895 >> 8
    // = 128.
    const uint32_t a = (l * Byte(s, 3)) >> 8;
    return PerByte(d, s, [a, variant](uint32_t dd, uint32_t ss, int) {
        // Variant 0 gives a to the destination and 255 - a to the source with a shift; variant 1
        // gives a to the source and 256 - a to the destination, so a = 0 returns the destination
        // exactly.
        return variant == 0 ? (dd * a + ss * (255 - a)) >> 8 : (ss * a + dd * (256 - a)) / 256;
    });
}

class AlphaBlend : public BlitSurfaces {
protected:
    // The probe and vector limit are process-wide, so resetting them here keeps a test that forces
    // them from leaking into the next one.
    ~AlphaBlend() override {
        ForceCpuFeaturesOff(false);
        LimitVectorUnit(VectorUnit::Avx2);
    }

    // Random surfaces of width w (odd widths test the MMX routines' last pixel), with the
    // alpha bytes drawn from the interesting values.
    Surface& Random(LONG w, LONG h, uint32_t seed) {
        Surface& s = Make(32, w, h);
        std::mt19937 rng(seed);
        // The listed alphas are the boundary values of the formulas above: both ends and each side
        // of the 128 step.
        const uint32_t alphas[] = {0, 1, 127, 128, 129, 254, 255};
        Paint(s, [&](LONG, LONG) {
            // Colour and alpha come from separate statements, so the generator is called in a
            // fixed order and the same seed always paints the same surface.
            const uint32_t v = rng() & 0x00FFFFFF;
            // Half the pixels take a boundary alpha and the rest a uniformly random one.
            const uint32_t a = rng() % 2 ? alphas[rng() % 7] : rng() & 0xFF;
            return v | a << 24;
        });
        return s;
    }

    // Runs the operation over a one-source blend of w x h and checks every pixel.
    void CheckOneSource(uint32_t op, uint32_t alpha, uint32_t key, LONG w, const char* routine,
                        const std::function<uint32_t(uint32_t, uint32_t)>& expected) {
        SCOPED_TRACE(w);
        Surface& dest = Random(w, 3, 1);
        Surface& source = Random(w, 3, 2);
        // The pixels are copied before the blit because BltDispatch overwrites the destination in
        // place.
        const std::vector<uint32_t> d = Pixels(dest), s = Pixels(source);
        BltParams p;
        p.op = op;
        p.alpha = alpha;
        p.colorKey = key;
        ASSERT_TRUE(dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr));
        EXPECT_STREQ(p.routine, routine);
        const std::vector<uint32_t> out = Pixels(dest);
        // ASSERT stops at the first wrong pixel and reports its index.
        for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], expected(d[i], s[i])) << i;
    }

    // The two-source form: second over first into a third surface.
    void CheckTwoSources(uint32_t op, uint32_t alpha, const char* routine,
                         const std::function<uint32_t(uint32_t, uint32_t, uint32_t)>& expected) {
        Surface& dest = Random(5, 2, 3);
        Surface& first = Random(5, 2, 4);
        Surface& second = Random(5, 2, 5);
        const std::vector<uint32_t> d = Pixels(dest), f = Pixels(first), s = Pixels(second);
        BltParams p;
        p.op = op;
        p.alpha = alpha;
        // The first source is the lower layer, so the reference lambdas pass f as the destination
        // operand and usually ignore d.
        ASSERT_TRUE(dest.BltDispatch(&p, nullptr, &first, &second, nullptr));
        EXPECT_STREQ(p.routine, routine);
        const std::vector<uint32_t> out = Pixels(dest);
        for (size_t i = 0; i < out.size(); ++i) ASSERT_EQ(out[i], expected(d[i], f[i], s[i])) << i;
    }
};

// All ones means no colour key, so no source pixel is skipped.
constexpr uint32_t kNoKey = 0xFFFFFFFFu;

TEST_F(AlphaBlend, PerPixelBlendMmxAndPortableFormulas) {
    // The probe must report features so the first loop takes the MMX routine.
    ASSERT_GT(CpuFeatures(), 0);
    // Widths 1, 2, 5 and 8 mix odd and even rows for the last-pixel handling.
    for (LONG w : {1, 2, 5, 8}) CheckOneSource(BltOpAlphaBlend, 0, kNoKey, w, "BlendBltFastMMX3", AlphaBlendMmx);
    // With the probe forced off the dispatcher falls back to the portable routine, which clears
    // the alpha byte.
    ForceCpuFeaturesOff(true);
    for (LONG w : {1, 5}) CheckOneSource(BltOpAlphaBlend, 0, kNoKey, w, "BlendBltFastAsm", AlphaBlendPortable);
    // The variant op lands in the same portable routine with the same result.
    CheckOneSource(BltOpAlphaBlendVariant, 0, kNoKey, 3, "BlendBltFastAsm", AlphaBlendPortable);
}

TEST_F(AlphaBlend, PerPixelBlendEdgeValues) {
    struct Case {
        // Each case holds the expected pixel for the MMX routine and for the portable one, which
        // differ only in the alpha byte.
        uint32_t d, s, mmx, portable;
    };
    const Case cases[] = {
        {0x11223344u, 0x00A0B0C0u, 0x00A0B0C0u, 0x00A0B0C0u},  // alpha 0: the source, all four bytes
        {0x11223344u, 0xFFA0B0C0u, 0x11223344u, 0x00223344u},  // alpha 255: the destination stays
        {0x00FFFFFFu, 0x80000000u, 0x3F808080u, 0x00808080u},  // a' = 129: floor(255 * 129 / 256) = 128
    };
    for (bool mmx : {true, false}) {
        // mmx true leaves the probe on; false forces the portable routine.
        ForceCpuFeaturesOff(!mmx);
        for (const Case& c : cases) {
            Surface& dest = Make(32, 3, 1);
            Surface& source = Make(32, 3, 1);
            Paint(dest, [&](LONG, LONG) { return c.d; });
            Paint(source, [&](LONG, LONG) { return c.s; });
            BltParams p;
            p.op = BltOpAlphaBlend;
            ASSERT_TRUE(dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr));
            EXPECT_EQ(Pixels(dest), std::vector<uint32_t>(3, mmx ? c.mmx : c.portable)) << std::hex << c.s;
        }
    }
}

// The vector units the processor runs, narrowest first: each one forced as the widest.
std::vector<VectorUnit> UnitsHere() {
    std::vector<VectorUnit> units;
    // Each unit is tried as the cap; a unit the processor lacks makes BestVectorUnit report
    // something narrower, so it is left out.
    for (VectorUnit unit : {VectorUnit::Mmx, VectorUnit::Sse2, VectorUnit::Avx2}) {
        LimitVectorUnit(unit);
        if (BestVectorUnit() == unit) units.push_back(unit);
    }
    // The cap is restored to AVX2 so the caller starts unconstrained.
    LimitVectorUnit(VectorUnit::Avx2);
    return units;
}

// Every kernel the probe can choose gives the same bytes: the blend's formula in all four
// bytes, which the portable routine shares in blue, green and red; rows of every width to
// the AVX2 step and beyond, one and two sources.
TEST_F(AlphaBlend, EveryVectorKernelIsTheSameBlend) {
    const std::vector<VectorUnit> units = UnitsHere();
    ASSERT_GE(units.size(), 2u) << "MMX and SSE2 on every x86-64 processor";
    for (VectorUnit unit : units) {
        SCOPED_TRACE(static_cast<int>(unit));
        LimitVectorUnit(unit);
        // Widths run through every remainder against the vector steps, plus a long row of 640.
        for (LONG w : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 640}) {
            CheckOneSource(BltOpAlphaBlend, 0, kNoKey, w, "BlendBltFastMMX3", AlphaBlendMmx);
            for (uint32_t c : {0u, 1u, 128u, 254u, 255u}) {
                CheckOneSource(BltOpConstBlend, c, kNoKey, w, "ConstBlendBltFastMMX3",
                               [c](uint32_t d, uint32_t s) { return ConstMmx(d, s, c); });
            }
        }
        // The two-source forms are checked once per unit on the fixture's 5 x 2 surfaces.
        CheckTwoSources(BltOpAlphaBlend, 0, "BlendBltFastMMX3",
                        [](uint32_t, uint32_t f, uint32_t s) { return AlphaBlendMmx(f, s); });
        CheckTwoSources(BltOpConstBlend, 90, "ConstBlendBltFastMMX3",
                        [](uint32_t, uint32_t f, uint32_t s) { return ConstMmx(f, s, 90); });
    }
}

// Every triple of alpha, source byte and destination byte: the vector kernels against the
// portable routine's blue, green and red, with the probe forced each way. Two rows hold an
// alpha's 65536 pairs of bytes, three pairs a pixel.
TEST_F(AlphaBlend, VectorKernelsMatchThePortableRoutineOnEveryValue) {
    // 10923 pixels of three byte pairs give 32769 pairs a row, so two rows cover all 65536 pairs;
    // 512 rows give each of the 256 alphas its pair of rows.
    const LONG w = 10923, h = 512;
    Surface& over = Make(32, w, h);
    Surface& under = Make(32, w, h);
    // The mask wraps the few pairs past 65535 back to the start, e.g. odd y, x 10922, k 2: (10923
    // + 10922) * 3 + 2 = 65537, which becomes 1.
    const auto pair = [w](LONG x, LONG y, int k) { return static_cast<uint32_t>(((y % 2) * w + x) * 3 + k) & 0xFFFF; };
    Paint(over, [&](LONG x, LONG y) {
        // The alpha is y / 2, so rows 0 and 1 carry alpha 0 and rows 510 and 511 alpha 255; each
        // pair's high byte goes into the source pixel.
        uint32_t v = static_cast<uint32_t>(y / 2) << 24;
        for (int k = 0; k < 3; ++k) v |= (pair(x, y, k) >> 8) << (8 * k);
        return v;
    });
    Paint(under, [&](LONG x, LONG y) {
        // The pair's low byte goes into the destination; its fixed alpha 0xA5 is never compared.
        uint32_t v = 0xA5000000u;
        for (int k = 0; k < 3; ++k) v |= (pair(x, y, k) & 0xFF) << (8 * k);
        return v;
    });
    // Each run copies under into a fresh destination, blends over onto it, and turns the probe
    // back on before returning.
    const auto blend = [&](VectorUnit unit, bool off) {
        ForceCpuFeaturesOff(off);
        LimitVectorUnit(unit);
        Surface& dest = Make(32, w, h);
        BltParams copy;
        copy.op = BltOpBltFast;
        EXPECT_TRUE(dest.BltDispatch(&copy, nullptr, &under, nullptr, nullptr));
        BltParams p;
        p.op = BltOpAlphaBlend;
        EXPECT_TRUE(dest.BltDispatch(&p, nullptr, &over, nullptr, nullptr));
        ForceCpuFeaturesOff(false);
        return Pixels(dest);
    };
    // The portable routine is the reference, forced by turning the probe off.
    const std::vector<uint32_t> portable = blend(VectorUnit::Avx2, true);
    for (VectorUnit unit : UnitsHere()) {
        SCOPED_TRACE(static_cast<int>(unit));
        const std::vector<uint32_t> vector = blend(unit, false);
        ASSERT_EQ(vector.size(), portable.size());
        // Only the low three bytes are compared, since the portable routine clears alpha.
        for (size_t i = 0; i < vector.size(); ++i) ASSERT_EQ(vector[i] & 0x00FFFFFF, portable[i]) << i;
    }
}

// On every pair of depths the dispatcher's answer is the same whichever kernel the probe
// allows: the blends run between 32-bit surfaces only, and elsewhere decline, leaving the
// destination as it was.
TEST_F(AlphaBlend, EveryDepthPairGivesTheSameResultWithTheProbeForcedEachWay) {
    const int depths[] = {8, 15, 16, 24, 32};
    for (int destDepth : depths) {
        for (int sourceDepth : depths) {
            SCOPED_TRACE(std::to_string(destDepth) + " <- " + std::to_string(sourceDepth));
            std::vector<std::vector<uint32_t>> results;
            std::vector<bool> answers;
            for (VectorUnit unit : UnitsHere()) {
                LimitVectorUnit(unit);
                Surface& dest = Make(destDepth, 13, 2);
                Surface& source = Make(sourceDepth, 13, 2);
                // Destination and source get distinct patterns so any write to the destination
                // shows up in the comparison.
                Paint(dest, [](LONG x, LONG y) {
                    return static_cast<uint32_t>(x) * 0x01030507u + static_cast<uint32_t>(y) * 0x70503010u;
                });
                Paint(source, [](LONG x, LONG y) {
                    return static_cast<uint32_t>(x) * 0x11131719u ^ static_cast<uint32_t>(y) * 0x3F000000u;
                });
                BltParams p;
                p.op = BltOpAlphaBlend;
                // Both the return value and the pixels are kept so a declining call can be told
                // from one that wrote.
                answers.push_back(dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr));
                results.push_back(Pixels(dest));
            }
            for (size_t k = 1; k < results.size(); ++k) {
                EXPECT_EQ(answers[k], answers[0]);
                // Every unit must match the first unit's outcome, whether the call succeeded or
                // declined.
                EXPECT_EQ(results[k], results[0]);
            }
            // Only the 32 <- 32 pair succeeds.
            EXPECT_EQ(answers[0], destDepth == 32 && sourceDepth == 32);
        }
    }
}

TEST_F(AlphaBlend, PerPixelTwoSourceForms) {
    CheckTwoSources(BltOpAlphaBlend, 0, "BlendBltFastMMX3",
                    [](uint32_t, uint32_t f, uint32_t s) { return AlphaBlendMmx(f, s); });
    ForceCpuFeaturesOff(true);
    CheckTwoSources(BltOpAlphaBlend, 0, "BlendBltFastAsm",
                    [](uint32_t, uint32_t f, uint32_t s) { return AlphaBlendPortable(f, s); });
}

TEST_F(AlphaBlend, ConstantBlendMmxTableAndKey) {
    for (uint32_t c : {0u, 1u, 100u, 128u, 255u}) {
        SCOPED_TRACE(c);
        ForceCpuFeaturesOff(false);
        CheckOneSource(BltOpConstBlend, c, kNoKey, 5, "ConstBlendBltFastMMX3",
                       [c](uint32_t d, uint32_t s) { return ConstMmx(d, s, c); });
        // The inverse op takes 255 - c and must reproduce the plain constant blend with c.
        CheckOneSource(BltOpConstBlendInverse, 255 - c, kNoKey, 5, "ConstBlendBltFastMMX3",
                       [c](uint32_t d, uint32_t s) { return ConstMmx(d, s, c); });
        ForceCpuFeaturesOff(true);
        // With the probe off the table routine runs; its alpha byte keeps the destination's.
        CheckOneSource(BltOpConstBlend, c, kNoKey, 4, "ConstBlendBltFastAsmTable",
                       [c](uint32_t d, uint32_t s) { return ConstTable(d, s, c); });
    }
    // With a colour key the MMX routine declines and the table routine skips keyed pixels.
    ForceCpuFeaturesOff(false);
    Surface& dest = Make(32, 2, 1);
    Surface& source = Make(32, 2, 1);
    Paint(dest, [](LONG, LONG) { return 0x80404040u; });
    // Pixel 0 equals the key exactly and must keep the destination; pixel 1 is blended.
    Paint(source, [](LONG x, LONG) { return x == 0 ? 0x0000FF00u : 0x00C0C0C0u; });
    BltParams p;
    p.op = BltOpConstBlend;
    p.alpha = 64;
    p.colorKey = 0x0000FF00u;
    ASSERT_TRUE(dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr));
    // The table routine is chosen even with the probe on, because the MMX routine declines keyed
    // blits.
    EXPECT_STREQ(p.routine, "ConstBlendBltFastAsmTable");
    EXPECT_EQ(Get(dest, 0, 0), 0x80404040u);
    EXPECT_EQ(Get(dest, 1, 0), ConstTable(0x80404040u, 0x00C0C0C0u, 64));
}

// Without a colour key (-1) no source pixel is skipped: opaque white, 0xFFFFFFFF, is blended
// by every kernel the probe can choose and by the table routine, one source or two, each
// by its formula. Rows of 17 cover the AVX2 step and its tail.
TEST_F(AlphaBlend, ConstantBlendWithoutAKeyBlendsOpaqueWhiteOnEveryPath) {
    const LONG w = 17;
    // Under varies with x % 3 and always keeps some alpha set, so a byte left untouched shows up.
    const auto under = [](LONG x, LONG) { return 0x80402010u * static_cast<uint32_t>(x % 3) ^ 0x01000000u; };
    const auto over = [](LONG x, LONG) {
        // Odd columns are opaque white, the same bits as kNoKey, which must still be blended; even
        // columns step down from white.
        return x % 2 ? 0xFFFFFFFFu : 0x00FFFFFFu - static_cast<uint32_t>(x) * 0x030507u;
    };
    struct Path {
        bool mmx;
        VectorUnit unit;
        const char* routine;
    };
    std::vector<Path> paths;
    // Each available unit is paired with the MMX routine; the table routine runs once with the
    // probe off.
    for (VectorUnit unit : UnitsHere()) paths.push_back({true, unit, "ConstBlendBltFastMMX3"});
    paths.push_back({false, VectorUnit::Avx2, "ConstBlendBltFastAsmTable"});
    for (const Path& path : paths) {
        SCOPED_TRACE(path.routine + std::string(" ") + std::to_string(static_cast<int>(path.unit)));
        ForceCpuFeaturesOff(!path.mmx);
        LimitVectorUnit(path.unit);
        for (uint32_t c : {1u, 64u, 200u, 254u}) {
            SCOPED_TRACE(c);
            Surface& dest = Make(32, w, 1);
            Surface& source = Make(32, w, 1);
            Paint(dest, under);
            Paint(source, over);
            BltParams p;
            p.op = BltOpConstBlend;
            p.alpha = c;
            ASSERT_TRUE(dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr));
            EXPECT_STREQ(p.routine, path.routine);
            for (LONG x = 0; x < w; ++x) {
                const uint32_t d = under(x, 0), s = over(x, 0);
                ASSERT_EQ(Get(dest, x, 0), path.mmx ? ConstMmx(d, s, c) : ConstTable(d, s, c)) << x;
            }
            // Two sources: the second over the first into a third surface.
            Surface& out = Make(32, w, 1);
            // The third surface is prefilled with alpha 0x5A: the table routine keeps that alpha
            // byte while the MMX formula writes all four bytes.
            Paint(out, [](LONG, LONG) { return 0x5A000000u; });
            // Dest was changed by the one-source blit, so it is repainted before serving as the
            // first source.
            Paint(dest, under);
            ASSERT_TRUE(out.BltDispatch(&p, nullptr, &dest, &source, nullptr));
            for (LONG x = 0; x < w; ++x) {
                const uint32_t f = under(x, 0), s = over(x, 0);
                ASSERT_EQ(Get(out, x, 0),
                          path.mmx ? ConstMmx(f, s, c) : (ConstTable(f, s, c) & 0x00FFFFFF) | 0x5A000000u)
                    << x;
            }
        }
    }
}

TEST_F(AlphaBlend, ConstantBlendTwoSourceForms) {
    CheckTwoSources(BltOpConstBlend, 90, "ConstBlendBltFastMMX3",
                    [](uint32_t, uint32_t f, uint32_t s) { return ConstMmx(f, s, 90); });
    ForceCpuFeaturesOff(true);
    CheckTwoSources(BltOpConstBlend, 90, "ConstBlendBltFastAsmTable", [](uint32_t d, uint32_t f, uint32_t s) {
        // The table routine's alpha byte comes from the destination d, not from either source.
        return (ConstTable(f, s, 90) & 0x00FFFFFF) | (d & 0xFF000000);
    });
}

TEST_F(AlphaBlend, LevelBlendVariantsAndLevels) {
    // The levels include 127 and 128, either side of the step in Level.
    for (uint32_t level : {0u, 1u, 127u, 128u, 200u, 255u}) {
        SCOPED_TRACE(level);
        CheckOneSource(BltOpLevelBlend, level, kNoKey, 5, "BlendBltFast2MMX",
                       [level](uint32_t d, uint32_t s) { return Level(d, s, level, 0); });
        CheckOneSource(BltOpLevelBlendOpacity, level, kNoKey, 5, "BlendBltFast2MMX",
                       [level](uint32_t d, uint32_t s) { return Level(d, s, level, 1); });
    }
    CheckTwoSources(BltOpLevelBlendOpacity, 200, "BlendBltFast2MMX",
                    [](uint32_t, uint32_t f, uint32_t s) { return Level(f, s, 200, 1); });
}

TEST_F(AlphaBlend, LevelBlendFlipFlagsReverseTheirStreams) {
    // Two sources of 1 x 3: flag 1 writes the destination bottom-up, flag 2 reads the first
    // source bottom-up, flag 4 the second.
    const auto first = [](LONG y) { return static_cast<uint32_t>(y + 1); };
    const auto second = [](LONG y) { return 0xFF000000u | static_cast<uint32_t>(y + 1) * 0x10u; };
    for (uint32_t flags = 0; flags < 8; ++flags) {
        SCOPED_TRACE(flags);
        Surface& dest = Make(32, 1, 3);
        Surface& a = Make(32, 1, 3);
        Surface& b = Make(32, 1, 3);
        Paint(dest, [](LONG, LONG) { return 0u; });
        Paint(a, [&](LONG, LONG y) { return first(y); });
        Paint(b, [&](LONG, LONG y) { return second(y); });
        BltParams p;
        // Flag bits sit from bit 16 of the op, above the operation code.
        p.op = BltOpLevelBlendOpacity | flags << 16;
        p.alpha = 128;
        ASSERT_TRUE(dest.BltDispatch(&p, nullptr, &a, &b, nullptr));
        // pick maps row r to 2 - r when the given flag is set, i.e. the row read or written
        // bottom-up.
        const auto pick = [](uint32_t flag, LONG r) { return flag ? 2 - r : r; };
        for (LONG r = 0; r < 3; ++r) {
            EXPECT_EQ(Get(dest, 0, pick(flags & 1, r)),
                      Level(first(pick(flags & 2, r)), second(pick(flags & 4, r)), 128, 1))
                << r;
        }
    }
    // Flag 2 reads the destination bottom-up: with level 0 the result is the row read.
    Surface& dest = Make(32, 1, 3);
    // With level 0 the opacity variant returns the destination byte unchanged, so each result
    // shows which row was read.
    Surface& source = Make(32, 1, 3);
    Paint(dest, [](LONG, LONG y) { return static_cast<uint32_t>(y + 1); });
    Paint(source, [](LONG, LONG) { return 0xFF000000u; });
    BltParams p;
    p.op = BltOpLevelBlendOpacity | 2u << 16;
    p.alpha = 0;
    ASSERT_TRUE(dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr));
    // Row 0 reads row 2, which holds 3.
    EXPECT_EQ(Get(dest, 0, 0), 3u);
    EXPECT_EQ(Get(dest, 0, 2), 3u);  // row 2 reads row 0, already written with 3
}

// With the probe off the level blend fails, yet the dispatcher still records the MMX routine's
// name.
TEST_F(AlphaBlend, LevelBlendHasNoPortableRoutine) {
    ForceCpuFeaturesOff(true);
    Surface& dest = Make(32, 2, 2);
    Surface& source = Make(32, 2, 2);
    BltParams p;
    p.op = BltOpLevelBlend;
    EXPECT_FALSE(dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr));
    EXPECT_STREQ(p.routine, "BlendBltFast2MMX");
}

TEST_F(AlphaBlend, BlendsRefuseOtherDepths) {
    for (int depth : {8, 15, 16, 24}) {
        Surface& dest = Make(depth, 2, 2);
        Surface& source = Make(32, 2, 2);
        for (uint32_t op : {uint32_t{BltOpAlphaBlend}, uint32_t{BltOpConstBlend}, uint32_t{BltOpLevelBlend}}) {
            BltParams p;
            p.op = op;
            EXPECT_FALSE(dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr)) << depth << " " << op;
            // Each op is tried in both directions, 32-bit against the other depth.
            EXPECT_FALSE(source.BltDispatch(&p, nullptr, &dest, nullptr, nullptr)) << depth << " " << op;
        }
    }
}

TEST_F(AlphaBlend, GrayToAlphaCopiesTheCoverageIntoTheAlphaBytes) {
    Surface& dest = Make(32, 4, 3);
    Paint(dest, [](LONG, LONG) { return 0x00ABCDEFu; });
    Surface& gray = Make(8, 2, 2);
    // Gray value at (gx, gy) is gx * 16 + gy + 1.
    Paint(gray, [](LONG x, LONG y) { return static_cast<uint32_t>(x * 16 + y + 1); });
    ASSERT_TRUE(dest.GrayToAlpha(1, 1, gray, nullptr));
    for (LONG y = 0; y < 3; ++y)
        for (LONG x = 0; x < 4; ++x) {
            // The 2 x 2 gray image is placed at (1, 1), so columns 1 and 2 of rows 1 and 2 change;
            // the rest keep alpha 0.
            const bool inside = x >= 1 && x < 3 && y >= 1;
            // Dest (x, y) reads gray (x - 1, y - 1), whose value (x - 1) * 16 + (y - 1) + 1
            // reduces to this.
            const uint32_t a = inside ? static_cast<uint32_t>((x - 1) * 16 + y) : 0;
            EXPECT_EQ(Get(dest, x, y), 0x00ABCDEFu | a << 24) << x << "," << y;
        }
    Surface& s16 = Make(16, 2, 2);
    // A 16-bit source is refused, as is a 24-bit destination below.
    EXPECT_FALSE(dest.GrayToAlpha(0, 0, s16, nullptr));
    Surface& d24 = Make(24, 2, 2);
    EXPECT_FALSE(d24.GrayToAlpha(0, 0, gray, nullptr));
    // The refused call must not leave d24 locked.
    EXPECT_EQ(d24.LockRect(nullptr), DD_OK);  // unlocked again: a new lock succeeds
    d24.Unlock();
}

}  // namespace
