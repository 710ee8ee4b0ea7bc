// The per-pixel and constant blend rows with SSE2 and AVX2: the MMX kernels' arithmetic on
// 16-bit lanes, four or eight pixels a step. SSE2 is part of every x86-64 processor; the
// AVX2 code is compiled for AVX2 alone and runs only when the probe found it.

#include "media/blit/blend_rows.h"

#if defined(__x86_64__)
#include <immintrin.h>

#include <cstring>

#define KOV_AVX2 __attribute__((target("avx2")))

namespace {

// The per-pixel blend of pixels widened to 16-bit lanes: a = over's alpha lane broadcast
// to its pixel, a' = a + (a >> 7), out = ((under - over) * a' + over * 256) >> 8. The exact
// value lies in 0..65280, so the 16-bit wrap of the product does not change it.
struct AlphaMix {
    __m128i operator()(__m128i u, __m128i o) const {
        __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(o, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm_add_epi16(a, _mm_srli_epi16(a, 7));
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(_mm_sub_epi16(u, o), a), _mm_slli_epi16(o, 8)), 8);
    }
    KOV_AVX2 __m256i operator()(__m256i u, __m256i o) const {
        __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(o, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
        a = _mm256_add_epi16(a, _mm256_srli_epi16(a, 7));
        return _mm256_srli_epi16(
            _mm256_add_epi16(_mm256_mullo_epi16(_mm256_sub_epi16(u, o), a), _mm256_slli_epi16(o, 8)), 8);
    }
};

// The constant blend: (under * c + over * (255 - c)) >> 8; the sum never exceeds 65025.
struct ConstMix {
    explicit ConstMix(uint32_t c) : c_(static_cast<int16_t>(c)) {}
    __m128i operator()(__m128i u, __m128i o) const {
        const __m128i wu = _mm_set1_epi16(c_);
        const __m128i wo = _mm_set1_epi16(static_cast<int16_t>(255 - c_));
        return _mm_srli_epi16(_mm_adds_epu16(_mm_mullo_epi16(u, wu), _mm_mullo_epi16(o, wo)), 8);
    }
    KOV_AVX2 __m256i operator()(__m256i u, __m256i o) const {
        const __m256i wu = _mm256_set1_epi16(c_);
        const __m256i wo = _mm256_set1_epi16(static_cast<int16_t>(255 - c_));
        return _mm256_srli_epi16(_mm256_adds_epu16(_mm256_mullo_epi16(u, wu), _mm256_mullo_epi16(o, wo)), 8);
    }

private:
    int16_t c_;
};

// Four pixels through mix: widened, mixed and packed again.
template <typename Mix>
__m128i Mix4(__m128i u, __m128i o, const Mix& mix) {
    const __m128i zero = _mm_setzero_si128();
    return _mm_packus_epi16(mix(_mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(o, zero)),
                            mix(_mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(o, zero)));
}

// Four pixels a step; up to three at the end of the row through a zero-filled block.
template <typename Mix>
void Sse2Row(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width, const Mix& mix) {
    int i = 0;
    for (; i + 4 <= width; i += 4) {
        const __m128i u = _mm_loadu_si128(reinterpret_cast<const __m128i*>(under + i * 4));
        const __m128i o = _mm_loadu_si128(reinterpret_cast<const __m128i*>(over + i * 4));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dest + i * 4), Mix4(u, o, mix));
    }
    if (i == width) return;
    alignas(16) uint8_t u[16] = {}, o[16] = {}, d[16];
    const size_t bytes = static_cast<size_t>(width - i) * 4;
    std::memcpy(u, under + i * 4, bytes);
    std::memcpy(o, over + i * 4, bytes);
    _mm_store_si128(reinterpret_cast<__m128i*>(d), Mix4(_mm_load_si128(reinterpret_cast<const __m128i*>(u)),
                                                        _mm_load_si128(reinterpret_cast<const __m128i*>(o)), mix));
    std::memcpy(dest + i * 4, d, bytes);
}

// Eight pixels a step (each 128-bit half is widened and packed on its own, so the pixels
// keep their order), then the rest as Sse2Row does.
template <typename Mix>
KOV_AVX2 void Avx2Row(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width, const Mix& mix) {
    const __m256i zero = _mm256_setzero_si256();
    int i = 0;
    for (; i + 8 <= width; i += 8) {
        const __m256i u = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(under + i * 4));
        const __m256i o = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(over + i * 4));
        const __m256i low = mix(_mm256_unpacklo_epi8(u, zero), _mm256_unpacklo_epi8(o, zero));
        const __m256i high = mix(_mm256_unpackhi_epi8(u, zero), _mm256_unpackhi_epi8(o, zero));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(dest + i * 4), _mm256_packus_epi16(low, high));
    }
    if (i < width) Sse2Row(dest + i * 4, under + i * 4, over + i * 4, width - i, mix);
}

}  // namespace

void AlphaBlendRowSse2(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width) {
    Sse2Row(dest, under, over, width, AlphaMix());
}

void AlphaBlendRowAvx2(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width) {
    Avx2Row(dest, under, over, width, AlphaMix());
}

void ConstBlendRowSse2(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width, uint32_t c) {
    Sse2Row(dest, under, over, width, ConstMix(c));
}

void ConstBlendRowAvx2(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width, uint32_t c) {
    Avx2Row(dest, under, over, width, ConstMix(c));
}
#endif
