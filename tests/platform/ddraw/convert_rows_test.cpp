// The row conversions: the portable kernels on pixels worked out by hand, and every vector
// kernel against the portable one on every pair of formats, with each vector unit the
// processor has forced as the widest, over widths around the vector steps.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/ddraw/convert_rows.h"
#include "tests/platform/ddraw/each_vector_unit.h"

namespace {

constexpr RowFormat kFormats[] = {RowFormat::Rgb555, RowFormat::Rgb565, RowFormat::Bgr24, RowFormat::Bgrx32};

std::string Name(RowFormat f) {
    switch (f) {
    case RowFormat::Rgb555: return "555";
    case RowFormat::Rgb565: return "565";
    case RowFormat::Bgr24: return "24";
    case RowFormat::Bgrx32: return "32";
    }
    return "?";
}

// The converted bytes of one pixel given as its little-endian value.
std::vector<uint8_t> ConvertOne(RowFormat from, RowFormat to, uint32_t value) {
    std::vector<uint8_t> source(static_cast<size_t>(RowFormatBytes(from))),
        dest(static_cast<size_t>(RowFormatBytes(to)));
    std::memcpy(source.data(), &value, source.size());
    ChooseConvertRow(from, to, VectorUnit::None)(dest.data(), source.data(), 1);
    return dest;
}

uint32_t Value(const std::vector<uint8_t>& bytes) {
    uint32_t v = 0;
    std::memcpy(&v, bytes.data(), bytes.size());
    return v;
}

TEST(ConvertRows, PortableKernelsDropOrShiftInTheLowBits) {
    using F = RowFormat;
    struct Case {
        F from, to;
        uint32_t source, expected;
    };
    // B 0x12, G 0x34, R 0x56: 565 is 01010 001101 00010, 555 is 0 01010 00110 00010.
    const Case cases[] = {
        {F::Bgr24, F::Bgrx32, 0x563412, 0x00563412}, {F::Bgrx32, F::Bgr24, 0xFF563412, 0x563412},
        {F::Bgr24, F::Rgb565, 0x563412, 0x51A2},     {F::Bgrx32, F::Rgb565, 0xFF563412, 0x51A2},
        {F::Bgr24, F::Rgb555, 0x563412, 0x28C2},     {F::Bgrx32, F::Rgb555, 0xFF563412, 0x28C2},
        {F::Rgb565, F::Bgrx32, 0x51A2, 0x00503410},  {F::Rgb555, F::Bgrx32, 0xA8C2, 0x00503010},
        {F::Rgb565, F::Bgr24, 0xFFFF, 0xF8FCF8},     {F::Rgb555, F::Rgb565, 0x7FFF, 0xFFDF},
        {F::Rgb565, F::Rgb555, 0xFFFF, 0x7FFF},      {F::Bgrx32, F::Bgrx32, 0xFF563412, 0xFF563412},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Value(ConvertOne(c.from, c.to, c.source)), c.expected)
            << Name(c.from) << " to " << Name(c.to) << " of " << std::hex << c.source;
    }
}

class ConvertRowsUnits : public EachVectorUnit {};

// Rows sized exactly, so a kernel that reads or writes past the row shows under the
// sanitizers, and the bytes after the destination row are checked untouched.
TEST_P(ConvertRowsUnits, EveryPairGivesThePortableBytes) {
    std::mt19937 rng(37);
    int vectorPairs = 0;
    for (RowFormat from : kFormats) {
        for (RowFormat to : kFormats) {
            VectorUnit chosen;
            ChooseConvertRow(from, to, GetParam(), &chosen);
            EXPECT_LE(chosen, GetParam());
            if (chosen != VectorUnit::None) ++vectorPairs;
            for (int32_t width : {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 48, 49, 640}) {
                std::vector<uint8_t> source(static_cast<size_t>(width * RowFormatBytes(from)));
                for (uint8_t& b : source) b = static_cast<uint8_t>(rng());
                const size_t destBytes = static_cast<size_t>(width * RowFormatBytes(to));
                std::vector<uint8_t> expected(destBytes + 8, 0xA5), actual(destBytes + 8, 0xA5);
                ChooseConvertRow(from, to, VectorUnit::None)(expected.data(), source.data(), width);
                ChooseConvertRow(from, to, GetParam())(actual.data(), source.data(), width);
                EXPECT_EQ(actual, expected) << Name(from) << " to " << Name(to) << ", width " << width;
            }
        }
    }
    // SSE2 converts between 32 bits and 16; the byte shuffles add the four pairs of 24 bits.
    EXPECT_EQ(vectorPairs, GetParam() == VectorUnit::Sse2 ? 4 : 8);
}

INSTANTIATE_TEST_SUITE_P(EachUnit, ConvertRowsUnits,
                         testing::Values(VectorUnit::Sse2, VectorUnit::Ssse3, VectorUnit::Avx2), VectorUnitTestName);

}  // namespace
