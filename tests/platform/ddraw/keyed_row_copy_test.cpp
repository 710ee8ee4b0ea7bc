// The keyed row copy against a plain per-pixel loop, for every pixel width, odd widths,
// key ranges and both walking directions, with each vector unit the processor has forced
// as the widest.

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "platform/ddraw/keyed_row_copy.h"
#include "tests/platform/ddraw/each_vector_unit.h"

namespace {

void ReferenceCopy(uint8_t* dest, const uint8_t* source, int32_t width, int bytes, const ColorKeyRange& key) {
    for (int32_t i = 0; i < width; ++i) {
        uint32_t v = 0;
        std::memcpy(&v, source + i * bytes, static_cast<size_t>(bytes));
        const uint32_t c = v & key.mask;
        if (c < key.low || c > key.high) std::memcpy(dest + i * bytes, &v, static_cast<size_t>(bytes));
    }
}

class KeyedRowCopy : public EachVectorUnit {};

TEST_P(KeyedRowCopy, MatchesThePlainLoop) {
    std::mt19937 rng(9);
    const uint32_t masks[5] = {0, 0xFF, 0x7FFF, 0xFFFFFF, 0xFFFFFF};
    for (int bytes = 1; bytes <= 4; ++bytes) {
        for (int32_t width : {0, 1, 7, 8, 9, 15, 16, 17, 33, 640}) {
            for (int trial = 0; trial < 20; ++trial) {
                // Few distinct colours, so many pixels hit the key; every third trial in runs
                // of 24 pixels, so whole vectors are keyed or kept.
                std::vector<uint8_t> source(static_cast<size_t>(width * bytes) + 4), dest(source.size());
                const size_t run = trial % 3 == 2 ? static_cast<size_t>(24 * bytes) : 1;
                for (size_t i = 0; i < source.size(); ++i) {
                    source[i] = i % run == 0 ? static_cast<uint8_t>(rng() % 3 * 0x40) : source[i - 1];
                }
                for (uint8_t& b : dest) b = static_cast<uint8_t>(rng());
                uint32_t low = 0, high = 0;
                std::memcpy(&low, source.data(), static_cast<size_t>(bytes));
                high = low + (trial % 2 ? 0x40 : 0);
                const ColorKeyRange key{masks[bytes], low & masks[bytes], high & masks[bytes]};
                std::vector<uint8_t> expected = dest, forward = dest, backward = dest;
                ReferenceCopy(expected.data(), source.data(), width, bytes, key);
                CopyKeyedRow(forward.data(), source.data(), width, bytes, key, false);
                CopyKeyedRow(backward.data(), source.data(), width, bytes, key, true);
                EXPECT_EQ(forward, expected) << bytes << " bytes, width " << width;
                EXPECT_EQ(backward, expected) << bytes << " bytes, width " << width;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EachUnit, KeyedRowCopy, testing::Values(VectorUnit::None, VectorUnit::Sse2, VectorUnit::Avx2),
                         VectorUnitTestName);

}  // namespace
