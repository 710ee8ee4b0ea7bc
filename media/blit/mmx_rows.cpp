/*
 * Converts, masks, adds and subtracts rows of 32-bit pixels with MMX, two pixels per 64-bit
 * register, and handles an odd last pixel in the low half. Loads and stores go through memcpy, so
 * rows need no 8-byte alignment. Nothing here is compiled unless the header defines KOV_HAVE_MMX
 * from __MMX__.
 */
#include "media/blit/mmx_rows.h"

#if defined(KOV_HAVE_MMX)
#include <mmintrin.h>

#include <cstring>

namespace {

__m64 Load2(const uint8_t* p) {
    __m64 v;
    std::memcpy(&v, p, 8);
    return v;
}
void Store2(uint8_t* p, __m64 v) { std::memcpy(p, &v, 8); }
__m64 Load1(const uint8_t* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si64(v);
}
void Store1(uint8_t* p, __m64 v) {
    const int32_t x = _mm_cvtsi64_si32(v);
    std::memcpy(p, &x, 4);
}

// Two 32-bit pixels to two 16-bit values in the low lanes of a 32-bit lane pair.
__m64 To16(__m64 p, bool is565) {
    // Each channel keeps its top bits. Example: 0x00FF8040 (R 0xFF, G 0x80, B 0x40) gives blue
    // 0x08, green 0x400 and red 0xF800 in 5-6-5, so 0xFC08 in all. The alpha byte is dropped.
    const __m64 blue = _mm_and_si64(_mm_srli_pi32(p, 3), _mm_set1_pi32(0x1F));
    if (is565) {
        const __m64 green = _mm_and_si64(_mm_srli_pi32(p, 5), _mm_set1_pi32(0x07E0));
        const __m64 red = _mm_and_si64(_mm_srli_pi32(p, 8), _mm_set1_pi32(0xF800));
        return _mm_or_si64(_mm_or_si64(blue, green), red);
    }
    const __m64 green = _mm_and_si64(_mm_srli_pi32(p, 6), _mm_set1_pi32(0x03E0));
    const __m64 red = _mm_and_si64(_mm_srli_pi32(p, 9), _mm_set1_pi32(0x7C00));
    return _mm_or_si64(_mm_or_si64(blue, green), red);
}

template <typename Op>
void SaturateRow(uint8_t* dest, const uint8_t* first, const uint8_t* second, int width, Op op) {
    int i = 0;
    for (; i + 2 <= width; i += 2) Store2(dest + i * 4, op(Load2(first + i * 4), Load2(second + i * 4)));
    if (i < width) Store1(dest + i * 4, op(Load1(first + i * 4), Load1(second + i * 4)));
    // EMMS is needed because MMX shares the x87 registers, and floating-point code run after this
    // would misbehave without it.
    _mm_empty();
}

}  // namespace

void ConvertRow32To16Mmx(uint8_t* dest, const uint8_t* source, int width, bool is565) {
    // packssdw saturates signed values: move 0..0xFFFF into the signed range and back.
    const __m64 bias32 = _mm_set1_pi32(0x8000);
    const __m64 bias16 = _mm_set1_pi16(static_cast<int16_t>(0x8000));
    int i = 0;
    // Four pixels per pass fill exactly 8 output bytes; the scalar loop converts the last zero to
    // three pixels.
    for (; i + 4 <= width; i += 4) {
        const __m64 a = _mm_sub_pi32(To16(Load2(source + i * 4), is565), bias32);
        const __m64 b = _mm_sub_pi32(To16(Load2(source + i * 4 + 8), is565), bias32);
        // Example: 0xFC08 packed directly would saturate to 0x7FFF; 0xFC08 - 0x8000 = 0x7C08 packs
        // unchanged, and XOR 0x8000 restores 0xFC08.
        Store2(dest + i * 2, _mm_xor_si64(_mm_packs_pi32(a, b), bias16));
    }
    for (; i < width; ++i) {
        const int32_t v = _mm_cvtsi64_si32(To16(Load1(source + i * 4), is565));
        const uint16_t pixel = static_cast<uint16_t>(v);
        std::memcpy(dest + i * 2, &pixel, 2);
    }
    _mm_empty();
}

void MaskRow32Mmx(uint8_t* row, int width, uint32_t andMask, uint32_t orValue) {
    const __m64 m = _mm_set1_pi32(static_cast<int32_t>(andMask));
    const __m64 v = _mm_set1_pi32(static_cast<int32_t>(orValue));
    int i = 0;
    for (; i + 2 <= width; i += 2) Store2(row + i * 4, _mm_or_si64(_mm_and_si64(Load2(row + i * 4), m), v));
    if (i < width) Store1(row + i * 4, _mm_or_si64(_mm_and_si64(Load1(row + i * 4), m), v));
    _mm_empty();
}

void AddRowMmx(uint8_t* dest, const uint8_t* first, const uint8_t* second, int width) {
    // Saturation is per byte, alpha included: 200 + 100 gives 255, and 50 - 80 gives 0.
    SaturateRow(dest, first, second, width, [](__m64 a, __m64 b) { return _mm_adds_pu8(a, b); });
}

void SubRowMmx(uint8_t* dest, const uint8_t* first, const uint8_t* second, int width) {
    SaturateRow(dest, first, second, width, [](__m64 a, __m64 b) { return _mm_subs_pu8(a, b); });
}
#endif
