/*
 * Copies a text's 1-bit ink onto 32-bit pixels a row at a time. Ink bytes that are zero are
 * skipped, and each set bit writes the colour value into its pixel. With SSE2, full bytes are
 * written four pixels per step by a masked blend.
 */
#include "platform/gdi/ink_pixels.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// The eight pixels of one ink byte (most significant bit first) that are set become value.
void PutInkByte(uint32_t* pixels, unsigned bits, int32_t count, uint32_t value) {
#if defined(__SSE2__)
    // Only a full byte takes the vector path; a row's partial last byte uses the loop below.
    if (count == 8) {
        // _mm_set_epi32 fills from the highest lane down, so lanes 0 to 3 test bits 0x80 to 0x10,
        // the pixels left to right.
        const __m128i first = _mm_set_epi32(0x10, 0x20, 0x40, 0x80);
        const __m128i second = _mm_set_epi32(0x01, 0x02, 0x04, 0x08);
        const __m128i spread = _mm_set1_epi32(static_cast<int>(bits));
        const __m128i colour = _mm_set1_epi32(static_cast<int>(value));
        for (int half = 0; half < 2; ++half) {
            const __m128i select = half == 0 ? first : second;
            // A lane becomes all ones where its bit is set. The blend writes the colour there and
            // keeps the old pixel elsewhere.
            const __m128i set = _mm_cmpeq_epi32(_mm_and_si128(spread, select), select);
            auto* out = reinterpret_cast<__m128i*>(pixels + 4 * half);
            _mm_storeu_si128(out,
                             _mm_or_si128(_mm_and_si128(set, colour), _mm_andnot_si128(set, _mm_loadu_si128(out))));
        }
        return;
    }
#endif
    for (int32_t bit = 0; bit < count; ++bit) {
        if (bits & (0x80u >> bit)) pixels[bit] = value;
    }
}

}  // namespace

void WriteInkPixels(uint8_t* topLeft, ptrdiff_t pitch, const MonoBitmap& ink, uint32_t value) {
    for (int32_t y = 0; y < ink.height; ++y) {
        const uint8_t* bits = ink.bits.data() + static_cast<size_t>(y) * ink.pitch;
        // A negative pitch steps up through memory for a bottom-up bitmap.
        auto* row = reinterpret_cast<uint32_t*>(topLeft + y * pitch);
        for (int32_t byte = 0; byte < ink.pitch; ++byte) {
            // The count stops at the ink's width. For width 13, byte 1 covers 5 pixels, so padding
            // bits never write.
            if (bits[byte] != 0) PutInkByte(row + byte * 8, bits[byte], std::min(8, ink.width - byte * 8), value);
        }
    }
}
