// The row conversions with SSE2, SSSE3 and AVX2. SSE2 and SSSE3 code is compiled for its
// unit alone, AVX2 likewise, and each runs only when the probe allows it.

#include "platform/ddraw/convert_rows_simd.h"

#if defined(__x86_64__)
#include <immintrin.h>

// The target attributes let single functions use these instructions without building the whole
// file for them; ChooseConvertRow's unit check is what keeps them from running without the unit.
#define KOV_SSSE3 __attribute__((target("ssse3")))
#define KOV_AVX2 __attribute__((target("avx2")))

namespace {

// 32-bit pixels, one a 32-bit lane, to their 16-bit values in the low half of the lane.
struct To16 {
    bool is565;
    __m128i operator()(__m128i p) const {
        // A lane holds 0xXXRRGGBB. Pixel 0x00FF8040 gives blue (p >> 3) & 0x1F = 8, green (p >> 5)
        // & 0x07E0 = 0x400 and red (p >> 8) & 0xF800 = 0xF800, so 0xFC08, the same value as the
        // portable kernel. The masks drop the fourth byte.
        const __m128i blue = _mm_and_si128(_mm_srli_epi32(p, 3), _mm_set1_epi32(0x1F));
        if (is565) {
            return _mm_or_si128(_mm_or_si128(blue, _mm_and_si128(_mm_srli_epi32(p, 5), _mm_set1_epi32(0x07E0))),
                                _mm_and_si128(_mm_srli_epi32(p, 8), _mm_set1_epi32(0xF800)));
        }
        // 5-5-5 keeps five bits of green and red through the wider shifts; the masks leave bit 15
        // clear.
        return _mm_or_si128(_mm_or_si128(blue, _mm_and_si128(_mm_srli_epi32(p, 6), _mm_set1_epi32(0x03E0))),
                            _mm_and_si128(_mm_srli_epi32(p, 9), _mm_set1_epi32(0x7C00)));
    }
    KOV_AVX2 __m256i operator()(__m256i p) const {
        const __m256i blue = _mm256_and_si256(_mm256_srli_epi32(p, 3), _mm256_set1_epi32(0x1F));
        if (is565) {
            return _mm256_or_si256(
                _mm256_or_si256(blue, _mm256_and_si256(_mm256_srli_epi32(p, 5), _mm256_set1_epi32(0x07E0))),
                _mm256_and_si256(_mm256_srli_epi32(p, 8), _mm256_set1_epi32(0xF800)));
        }
        return _mm256_or_si256(
            _mm256_or_si256(blue, _mm256_and_si256(_mm256_srli_epi32(p, 6), _mm256_set1_epi32(0x03E0))),
            _mm256_and_si256(_mm256_srli_epi32(p, 9), _mm256_set1_epi32(0x7C00)));
    }
};

// 16-bit values, one in the low half of each 32-bit lane, to 32-bit pixels with alpha 0.
struct To32 {
    bool is565;
    __m128i operator()(__m128i v) const {
        // The reverse shifts put each field at the top of its byte with zero low bits: 0xFC08 in
        // 5-6-5 gives 0x00F88040, so red 0xF8 where the source had 0xFF. Nothing reaches bits 24
        // to 31, which leaves alpha 0.
        const __m128i blue = _mm_slli_epi32(_mm_and_si128(v, _mm_set1_epi32(0x1F)), 3);
        if (is565) {
            return _mm_or_si128(_mm_or_si128(blue, _mm_slli_epi32(_mm_and_si128(v, _mm_set1_epi32(0x07E0)), 5)),
                                _mm_slli_epi32(_mm_and_si128(v, _mm_set1_epi32(0xF800)), 8));
        }
        return _mm_or_si128(_mm_or_si128(blue, _mm_slli_epi32(_mm_and_si128(v, _mm_set1_epi32(0x03E0)), 6)),
                            _mm_slli_epi32(_mm_and_si128(v, _mm_set1_epi32(0x7C00)), 9));
    }
    KOV_AVX2 __m256i operator()(__m256i v) const {
        const __m256i blue = _mm256_slli_epi32(_mm256_and_si256(v, _mm256_set1_epi32(0x1F)), 3);
        if (is565) {
            return _mm256_or_si256(
                _mm256_or_si256(blue, _mm256_slli_epi32(_mm256_and_si256(v, _mm256_set1_epi32(0x07E0)), 5)),
                _mm256_slli_epi32(_mm256_and_si256(v, _mm256_set1_epi32(0xF800)), 8));
        }
        return _mm256_or_si256(
            _mm256_or_si256(blue, _mm256_slli_epi32(_mm256_and_si256(v, _mm256_set1_epi32(0x03E0)), 6)),
            _mm256_slli_epi32(_mm256_and_si256(v, _mm256_set1_epi32(0x7C00)), 9));
    }
};

// Two vectors of 16-bit values in 32-bit lanes packed into one of 16-bit lanes, in order.
// packssdw saturates signed values: 0..0xFFFF moves into the signed range and back.
__m128i Pack16(__m128i a, __m128i b) {
    // Subtracting 0x8000 maps 0..0xFFFF onto -32768..32767, which packs without saturating, and
    // the XOR restores each 16-bit lane: 0xFC08 becomes 0x7C08 and then 0xFC08 again. To16's masks
    // keep every input within 0..0xFFFF.
    const __m128i bias = _mm_set1_epi32(0x8000);
    return _mm_xor_si128(_mm_packs_epi32(_mm_sub_epi32(a, bias), _mm_sub_epi32(b, bias)),
                         _mm_set1_epi16(static_cast<short>(0x8000)));
}
KOV_AVX2 __m256i Pack16(__m256i a, __m256i b) {
    const __m256i bias = _mm256_set1_epi32(0x8000);
    const __m256i packed = _mm256_xor_si256(_mm256_packs_epi32(_mm256_sub_epi32(a, bias), _mm256_sub_epi32(b, bias)),
                                            _mm256_set1_epi16(static_cast<short>(0x8000)));
    // packssdw packs each 128-bit half on its own: a0 b0 a1 b1 back to a0 a1 b0 b1.
    return _mm256_permute4x64_epi64(packed, _MM_SHUFFLE(3, 1, 2, 0));
}

// Unaligned loads and stores, so rows need no particular alignment.
__m128i Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
void Store(uint8_t* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
KOV_AVX2 __m256i Load256(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p)); }
KOV_AVX2 void Store256(uint8_t* p, __m256i v) { _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), v); }

// Spreads 12 bytes of BGR triples in each 16 to four BGRX pixels with X = 0.
KOV_SSSE3 __m128i SpreadMask() { return _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1); }

// Sixteen 24-bit pixels (48 bytes) as four vectors, each with four pixels in its low 12
// bytes, read without going past the 48 bytes.
struct Triples {
    __m128i q[4];
    // The three loads cover exactly the 48 bytes. q[1] is bytes 12..27, q[2] bytes 24..39 and q[3]
    // bytes 36..47 shifted down with zeros above, so pixels 0-3, 4-7, 8-11 and 12-15 each start at
    // byte 0 of their vector.
    KOV_SSSE3 explicit Triples(const uint8_t* s) {
        const __m128i a = Load(s), b = Load(s + 16), c = Load(s + 32);
        q[0] = a;
        q[1] = _mm_alignr_epi8(b, a, 12);
        q[2] = _mm_alignr_epi8(c, b, 8);
        q[3] = _mm_srli_si128(c, 4);
    }
};

// vpshufb shuffles each 128-bit half on its own, so the same mask goes in both halves and low's
// pixels come first.
KOV_AVX2 __m256i Spread256(__m128i low, __m128i high) {
    const __m128i mask = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    return _mm256_shuffle_epi8(_mm256_set_m128i(high, low), _mm256_set_m128i(mask, mask));
}

}  // namespace

KOV_SSSE3 void Bgr24ToBgrx32Ssse3(uint8_t* dest, const uint8_t* source, int32_t width, ConvertRowKernel rest) {
    const __m128i spread = SpreadMask();
    int32_t i = 0;
    // Each step converts 16 pixels, 48 bytes in and 64 out. With width 37, two steps cover 32
    // pixels and rest converts the last 5 from byte 96 of source and byte 128 of dest. rest is
    // called even when nothing is left; the portable kernel returns at once for a width of 0 or
    // less.
    for (; i + 16 <= width; i += 16) {
        const Triples t(source + i * 3);
        for (int k = 0; k < 4; ++k) Store(dest + i * 4 + k * 16, _mm_shuffle_epi8(t.q[k], spread));
    }
    rest(dest + i * 4, source + i * 3, width - i);
}

KOV_AVX2 void Bgr24ToBgrx32Avx2(uint8_t* dest, const uint8_t* source, int32_t width, ConvertRowKernel rest) {
    int32_t i = 0;
    for (; i + 16 <= width; i += 16) {
        const Triples t(source + i * 3);
        Store256(dest + i * 4, Spread256(t.q[0], t.q[1]));
        Store256(dest + i * 4 + 32, Spread256(t.q[2], t.q[3]));
    }
    rest(dest + i * 4, source + i * 3, width - i);
}

KOV_SSSE3 void Bgrx32ToBgr24Ssse3(uint8_t* dest, const uint8_t* source, int32_t width, ConvertRowKernel rest) {
    // Keeps three bytes of every four, leaving 12 bytes of triples at the bottom and zeros above.
    const __m128i gather = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    int32_t i = 0;
    for (; i + 16 <= width; i += 16) {
        __m128i p[4];
        for (int k = 0; k < 4; ++k) p[k] = _mm_shuffle_epi8(Load(source + i * 4 + k * 16), gather);
        uint8_t* d = dest + i * 3;
        // The four 12-byte pieces make 48 bytes in three stores: all of p0 with p1's first 4
        // bytes, then p1's other 8 with p2's first 8, then p2's last 4 with all of p3.
        Store(d, _mm_or_si128(p[0], _mm_slli_si128(p[1], 12)));
        Store(d + 16, _mm_or_si128(_mm_srli_si128(p[1], 4), _mm_slli_si128(p[2], 8)));
        Store(d + 32, _mm_or_si128(_mm_srli_si128(p[2], 8), _mm_slli_si128(p[3], 4)));
    }
    rest(dest + i * 3, source + i * 4, width - i);
}

void Bgrx32To16Sse2(uint8_t* dest, const uint8_t* source, int32_t width, bool is565, ConvertRowKernel rest) {
    const To16 to16{is565};
    int32_t i = 0;
    // Two loads of four pixels give eight 16-bit values and one 16-byte store.
    for (; i + 8 <= width; i += 8) {
        Store(dest + i * 2, Pack16(to16(Load(source + i * 4)), to16(Load(source + i * 4 + 16))));
    }
    rest(dest + i * 2, source + i * 4, width - i);
}

KOV_AVX2 void Bgrx32To16Avx2(uint8_t* dest, const uint8_t* source, int32_t width, bool is565, ConvertRowKernel rest) {
    const To16 to16{is565};
    int32_t i = 0;
    // 64 bytes in and 32 out per step; the permute in Pack16 keeps the pixels in order.
    for (; i + 16 <= width; i += 16) {
        Store256(dest + i * 2, Pack16(to16(Load256(source + i * 4)), to16(Load256(source + i * 4 + 32))));
    }
    rest(dest + i * 2, source + i * 4, width - i);
}

KOV_SSSE3 void Bgr24To16Ssse3(uint8_t* dest, const uint8_t* source, int32_t width, bool is565, ConvertRowKernel rest) {
    const __m128i spread = SpreadMask();
    const To16 to16{is565};
    int32_t i = 0;
    for (; i + 16 <= width; i += 16) {
        const Triples t(source + i * 3);
        __m128i v[4];
        // Spreading first gives each pixel a 32-bit lane, which To16 expects.
        for (int k = 0; k < 4; ++k) v[k] = to16(_mm_shuffle_epi8(t.q[k], spread));
        Store(dest + i * 2, Pack16(v[0], v[1]));
        Store(dest + i * 2 + 16, Pack16(v[2], v[3]));
    }
    rest(dest + i * 2, source + i * 3, width - i);
}

KOV_AVX2 void Bgr24To16Avx2(uint8_t* dest, const uint8_t* source, int32_t width, bool is565, ConvertRowKernel rest) {
    const To16 to16{is565};
    int32_t i = 0;
    for (; i + 16 <= width; i += 16) {
        const Triples t(source + i * 3);
        // Spread256(q[0], q[1]) holds pixels 0-7 in order, because q[0] fills the low half.
        Store256(dest + i * 2, Pack16(to16(Spread256(t.q[0], t.q[1])), to16(Spread256(t.q[2], t.q[3]))));
    }
    rest(dest + i * 2, source + i * 3, width - i);
}

void Rgb16ToBgrx32Sse2(uint8_t* dest, const uint8_t* source, int32_t width, bool is565, ConvertRowKernel rest) {
    const To32 to32{is565};
    const __m128i zero = _mm_setzero_si128();
    int32_t i = 0;
    for (; i + 8 <= width; i += 8) {
        const __m128i v = Load(source + i * 2);
        // Interleaving with zero widens each 16-bit value into a 32-bit lane: the low unpack gives
        // pixels 0-3, the high one pixels 4-7.
        Store(dest + i * 4, to32(_mm_unpacklo_epi16(v, zero)));
        Store(dest + i * 4 + 16, to32(_mm_unpackhi_epi16(v, zero)));
    }
    rest(dest + i * 4, source + i * 2, width - i);
}

KOV_AVX2 void Rgb16ToBgrx32Avx2(uint8_t* dest, const uint8_t* source, int32_t width, bool is565,
                                ConvertRowKernel rest) {
    const To32 to32{is565};
    int32_t i = 0;
    for (; i + 16 <= width; i += 16) {
        // Each 16-byte load is zero-extended to eight lanes, so two loads cover the 16 pixels of a
        // step.
        Store256(dest + i * 4, to32(_mm256_cvtepu16_epi32(Load(source + i * 2))));
        Store256(dest + i * 4 + 32, to32(_mm256_cvtepu16_epi32(Load(source + i * 2 + 16))));
    }
    rest(dest + i * 4, source + i * 2, width - i);
}
#endif
