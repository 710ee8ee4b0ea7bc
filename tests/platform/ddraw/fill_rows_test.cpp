// The row fill against the pixel value written pixel by pixel, for every pixel width, widths
// around the vector steps, and the bytes between rows left alone, with each vector unit the
// processor has forced as the widest.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/ddraw/fill_rows.h"
#include "tests/platform/ddraw/each_vector_unit.h"

namespace {

class FillRowsTest : public EachVectorUnit {};

TEST_P(FillRowsTest, WritesEveryPixelOfTheRowsAndNothingElse) {
    const uint32_t value = 0xC4B3A291u;
    for (int bytes = 1; bytes <= 4; ++bytes) {
        for (int32_t width : {1, 5, 8, 11, 31, 32, 33, 95, 96, 97, 200, 640}) {
            const size_t rowBytes = static_cast<size_t>(width * bytes);
            const size_t pitch = rowBytes + 7;
            std::vector<uint8_t> rows(pitch * 3 + 5, 0x5E), expected = rows;
            for (size_t y = 0; y < 3; ++y) {
                for (int32_t x = 0; x < width; ++x)
                    std::memcpy(&expected[1 + y * pitch + static_cast<size_t>(x * bytes)], &value,
                                static_cast<size_t>(bytes));
            }
            FillRows(rows.data() + 1, pitch, width, 3, bytes, value);
            EXPECT_EQ(rows, expected) << bytes << " bytes, width " << width;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachUnit, FillRowsTest, testing::Values(VectorUnit::None, VectorUnit::Sse2, VectorUnit::Avx2),
                         VectorUnitTestName);

}  // namespace
