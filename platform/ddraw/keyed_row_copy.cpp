/*
 * Copies a row of pixels, leaving a destination pixel in place wherever the source pixel's masked
 * colour lies in the key's inclusive range low..high. The test is a single unsigned comparison,
 * (colour - low) <= high - low, because colours below low wrap to large values. CopyKeyedRow picks
 * a path by pixel width: 1-byte rows take the scalar loop and 3-byte rows take Copy24. 2- and
 * 4-byte rows take CopyWide, which for rightward rows runs an AVX2 or SSE2 loop over whole vectors
 * and finishes the leftover pixels with the scalar loop.
 */
#include "platform/ddraw/keyed_row_copy.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#define KOV_AVX2 __attribute__((target("avx2")))
#endif

namespace {

template <typename Pixel>
inline void CopyPixelUnlessKeyed(Pixel* d, const Pixel* s, uint32_t mask, uint32_t low, uint32_t span) {
    const uint32_t v = *s;
    // With low 0x10 and high 0x20 (span 0x10): colour 0x08 gives 0xFFFFFFF8, above span, so it is
    // copied; colour 0x18 gives 8, so it is skipped.
    if (static_cast<uint32_t>((v & mask) - low) > span) *d = static_cast<Pixel>(v);
}

template <typename Pixel>
void CopyScalar(uint8_t* dest, const uint8_t* source, int32_t from, int32_t to, const ColorKeyRange& key,
                bool leftward) {
    auto* d = reinterpret_cast<Pixel*>(dest);
    const auto* s = reinterpret_cast<const Pixel*>(source);
    const uint32_t span = key.high - key.low;
    // The range from..to lets the scalar loop finish after a vector prefix. When dest lies right
    // of source on the same row, walking down from to - 1 reads each source pixel before a copy
    // lands on it.
    if (leftward) {
        for (int32_t i = to - 1; i >= from; --i) CopyPixelUnlessKeyed(d + i, s + i, key.mask, key.low, span);
    } else {
        for (int32_t i = from; i < to; ++i) CopyPixelUnlessKeyed(d + i, s + i, key.mask, key.low, span);
    }
}

void Copy24(uint8_t* dest, const uint8_t* source, int32_t width, const ColorKeyRange& key, bool leftward) {
    const uint32_t span = key.high - key.low;
    for (int32_t k = 0; k < width; ++k) {
        const int32_t i = leftward ? width - 1 - k : k;
        const uint8_t* s = source + i * 3;
        // The three bytes are assembled little-endian into a 24-bit value for the test; a kept
        // pixel is copied as its three bytes.
        const uint32_t v = static_cast<uint32_t>(s[0]) | (static_cast<uint32_t>(s[1]) << 8) |
                           (static_cast<uint32_t>(s[2]) << 16);
        if (static_cast<uint32_t>((v & key.mask) - key.low) > span) std::memcpy(dest + i * 3, s, 3);
    }
}

#if defined(__x86_64__)
// Sixteen bytes at a time: a pixel is kept where (colour - low) > span, compared unsigned
// by flipping the sign bit.
template <int Bytes>
int32_t CopyVector(uint8_t* dest, const uint8_t* source, int32_t width, const ColorKeyRange& key) {
    constexpr int32_t kPerVector = 16 / Bytes;
    // Only whole vectors are handled here: with 4-byte pixels and width 13, whole is 12 and the
    // scalar loop does the 13th.
    const int32_t whole = width / kPerVector * kPerVector;
    if constexpr (Bytes == 4) {
        const __m128i mask = _mm_set1_epi32(static_cast<int>(key.mask));
        const __m128i low = _mm_set1_epi32(static_cast<int>(key.low));
        // SSE2 has only signed compares, so flipping the sign bit of both offset and span makes
        // cmpgt order them as unsigned.
        const __m128i bias = _mm_set1_epi32(static_cast<int>(0x80000000u));
        const __m128i span = _mm_xor_si128(_mm_set1_epi32(static_cast<int>(key.high - key.low)), bias);
        for (int32_t i = 0; i < whole; i += kPerVector) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i * 4));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i * 4));
            const __m128i offset = _mm_xor_si128(_mm_sub_epi32(_mm_and_si128(s, mask), low), bias);
            const __m128i keep = _mm_cmpgt_epi32(offset, span);
            // Takes the source where keep is set and the loaded destination elsewhere, so all 16
            // destination bytes are read and rewritten.
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i * 4),
                             _mm_or_si128(_mm_and_si128(keep, s), _mm_andnot_si128(keep, d)));
        }
    } else {
        // For 2-byte pixels, mask, low and span are cut to their low 16 bits.
        const __m128i mask = _mm_set1_epi16(static_cast<short>(key.mask));
        const __m128i low = _mm_set1_epi16(static_cast<short>(key.low));
        const __m128i bias = _mm_set1_epi16(static_cast<short>(0x8000));
        const __m128i span = _mm_xor_si128(_mm_set1_epi16(static_cast<short>(key.high - key.low)), bias);
        for (int32_t i = 0; i < whole; i += kPerVector) {
            const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + i * 2));
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dest + i * 2));
            const __m128i offset = _mm_xor_si128(_mm_sub_epi16(_mm_and_si128(s, mask), low), bias);
            const __m128i keep = _mm_cmpgt_epi16(offset, span);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i * 2),
                             _mm_or_si128(_mm_and_si128(keep, s), _mm_andnot_si128(keep, d)));
        }
    }
    return whole;
}

// A value of a pixel of that many bytes in every pixel of a vector.
template <int Bytes>
KOV_AVX2 __m256i Broadcast(uint32_t v) {
    if constexpr (Bytes == 4) return _mm256_set1_epi32(static_cast<int>(v));
    return _mm256_set1_epi16(static_cast<short>(v));
}

// 32 bytes at a time. A pixel is keyed where min(colour - low, span) == colour - low
// (unsigned). Where no pixel of the 32 bytes is keyed they are stored as they are, where
// all are nothing is stored, and only a mixed block reads the destination to keep its
// keyed pixels: the destination is not read where the source covers it.
template <int Bytes>
KOV_AVX2 int32_t CopyVectorAvx2(uint8_t* dest, const uint8_t* source, int32_t width, const ColorKeyRange& key) {
    constexpr int32_t kPerVector = 32 / Bytes;
    const int32_t whole = width / kPerVector * kPerVector;
    const __m256i mask = Broadcast<Bytes>(key.mask), low = Broadcast<Bytes>(key.low);
    const __m256i span = Broadcast<Bytes>(key.high - key.low);
    for (int32_t i = 0; i < whole; i += kPerVector) {
        const __m256i s = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(source + i * Bytes));
        __m256i keyed;
        if constexpr (Bytes == 4) {
            const __m256i offset = _mm256_sub_epi32(_mm256_and_si256(s, mask), low);
            // min(offset, span) equals offset exactly when offset <= span unsigned, which is the
            // keyed test with no sign flip; keyed is all ones in each keyed pixel's bytes.
            keyed = _mm256_cmpeq_epi32(_mm256_min_epu32(offset, span), offset);
        } else {
            const __m256i offset = _mm256_sub_epi16(_mm256_and_si256(s, mask), low);
            keyed = _mm256_cmpeq_epi16(_mm256_min_epu16(offset, span), offset);
        }
        auto* d = reinterpret_cast<__m256i*>(dest + i * Bytes);
        // One bit per byte of the 32: 0 means no pixel is keyed, and -1 (all 32 bits set) means
        // every pixel is keyed, so the destination is left untouched.
        const int keyedBytes = _mm256_movemask_epi8(keyed);
        if (keyedBytes == 0) {
            _mm256_storeu_si256(d, s);
        } else if (keyedBytes != -1) {
            // blendv takes the destination byte wherever keyed's top bit is set.
            _mm256_storeu_si256(d, _mm256_blendv_epi8(s, _mm256_loadu_si256(d), keyed));
        }
    }
    return whole;
}
#endif

template <typename Pixel>
void CopyWide(uint8_t* dest, const uint8_t* source, int32_t width, const ColorKeyRange& key, bool leftward) {
    // Overlapping rows of one surface must go pixel by pixel from the right.
    int32_t done = 0;
#if defined(__x86_64__)
    // The vector loops only walk rightward, so a leftward row leaves done at 0 and runs wholly in
    // the scalar loop.
    if (!leftward) {
        const VectorUnit unit = KeyedRowCopyUnit(sizeof(Pixel));
        if (unit == VectorUnit::Avx2) {
            done = CopyVectorAvx2<sizeof(Pixel)>(dest, source, width, key);
        } else if (unit == VectorUnit::Sse2) {
            done = CopyVector<sizeof(Pixel)>(dest, source, width, key);
        }
    }
#endif
    CopyScalar<Pixel>(dest, source, done, width, key, leftward);
}

}  // namespace

VectorUnit KeyedRowCopyUnit(int bytesPerPixel) {
#if defined(__x86_64__)
    // Only 2- and 4-byte pixels have vector loops; this gate matches CopyWide's choice, which asks
    // with sizeof(Pixel).
    if (bytesPerPixel == 2 || bytesPerPixel == 4) {
        const VectorUnit unit = WidestVectorUnit();
        if (unit >= VectorUnit::Avx2) return VectorUnit::Avx2;
        if (unit >= VectorUnit::Sse2) return VectorUnit::Sse2;
    }
#else
    (void)bytesPerPixel;
#endif
    return VectorUnit::None;
}

void CopyKeyedRow(uint8_t* dest, const uint8_t* source, int32_t width, int bytesPerPixel, const ColorKeyRange& key,
                  bool leftward) {
    switch (bytesPerPixel) {
    case 1: CopyScalar<uint8_t>(dest, source, 0, width, key, leftward); break;
    case 2: CopyWide<uint16_t>(dest, source, width, key, leftward); break;
    case 3: Copy24(dest, source, width, key, leftward); break;
    case 4: CopyWide<uint32_t>(dest, source, width, key, leftward); break;
    // Any other pixel width copies nothing.
    default: break;
    }
}
