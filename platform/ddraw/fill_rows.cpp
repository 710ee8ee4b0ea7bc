/*
 * Fills a rectangle of rows with one repeated pixel value. A 96-byte pattern of the pixel is built
 * once per call. Each row's whole 96-byte steps are written by the widest step function the CPU
 * allows, and the tail under 96 bytes is copied from the pattern's start. Because every row starts
 * at the pattern's start, each step and the tail stay on pixel boundaries.
 */
#include "platform/ddraw/fill_rows.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define KOV_AVX2 __attribute__((target("avx2")))
#endif

namespace {

// 96 bytes hold a whole number of pixels of every width and of every vector length, so
// the pattern repeats each 96 bytes of the row and a vector at a multiple of its length
// into it is the same at every step.
constexpr size_t kPatternBytes = 96;

struct Pattern {
    // The 32-byte alignment lets the SSE2 and AVX2 steps use aligned loads of the pattern, which
    // fault on an unaligned address.
    alignas(32) uint8_t bytes[kPatternBytes];
    Pattern(int bytesPerPixel, uint32_t value) {
        for (size_t i = 0; i < kPatternBytes; i += static_cast<size_t>(bytesPerPixel)) {
            // 96 divides by 1, 2, 3 and 4, so the copies tile the array exactly; each copy takes
            // the first bytesPerPixel bytes of value as stored in memory.
            std::memcpy(bytes + i, &value, static_cast<size_t>(bytesPerPixel));
        }
    }
};

// The whole 96-byte steps of the row with memcpy; returns the bytes written.
size_t FillSteps(uint8_t* row, size_t rowBytes, const Pattern& p) {
    size_t i = 0;
    for (; i + kPatternBytes <= rowBytes; i += kPatternBytes) std::memcpy(row + i, p.bytes, kPatternBytes);
    return i;
}

#if defined(__x86_64__)
size_t FillStepsSse2(uint8_t* row, size_t rowBytes, const Pattern& p) {
    __m128i v[6];
    for (int k = 0; k < 6; ++k) v[k] = _mm_load_si128(reinterpret_cast<const __m128i*>(p.bytes) + k);
    size_t i = 0;
    for (; i + kPatternBytes <= rowBytes; i += kPatternBytes) {
        for (int k = 0; k < 6; ++k) _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i) + k, v[k]);
    }
    return i;
}

KOV_AVX2 size_t FillStepsAvx2(uint8_t* row, size_t rowBytes, const Pattern& p) {
    const __m256i a = _mm256_load_si256(reinterpret_cast<const __m256i*>(p.bytes));
    const __m256i b = _mm256_load_si256(reinterpret_cast<const __m256i*>(p.bytes) + 1);
    const __m256i c = _mm256_load_si256(reinterpret_cast<const __m256i*>(p.bytes) + 2);
    size_t i = 0;
    for (; i + kPatternBytes <= rowBytes; i += kPatternBytes) {
        auto* d = reinterpret_cast<__m256i*>(row + i);
        _mm256_storeu_si256(d, a);
        _mm256_storeu_si256(d + 1, b);
        _mm256_storeu_si256(d + 2, c);
    }
    return i;
}
#endif

}  // namespace

VectorUnit FillRowsUnit() {
    const VectorUnit unit = WidestVectorUnit();
    if (unit >= VectorUnit::Avx2) return VectorUnit::Avx2;
    if (unit >= VectorUnit::Sse2) return VectorUnit::Sse2;
    return VectorUnit::None;
}

void FillRows(uint8_t* first, size_t pitch, int32_t width, int32_t height, int bytesPerPixel, uint32_t value) {
    // Nothing is written for an empty width or an unsupported pixel size; a height of 0 or below
    // simply runs no row.
    if (width <= 0 || bytesPerPixel < 1 || bytesPerPixel > 4) return;
    const Pattern pattern(bytesPerPixel, value);
    const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bytesPerPixel);
    size_t (*steps)(uint8_t*, size_t, const Pattern&) = FillSteps;
#if defined(__x86_64__)
    const VectorUnit unit = FillRowsUnit();
    if (unit == VectorUnit::Avx2) {
        steps = FillStepsAvx2;
    } else if (unit == VectorUnit::Sse2) {
        steps = FillStepsSse2;
    }
#endif
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = first + static_cast<size_t>(y) * pitch;
        const size_t done = steps(row, rowBytes, pattern);
        // The rest is always under 96 bytes. With width 50 at 3 bytes, rowBytes is 150, one step
        // writes 96, and this copies the remaining 54, that is 18 whole pixels.
        std::memcpy(row + done, pattern.bytes, rowBytes - done);
    }
}
