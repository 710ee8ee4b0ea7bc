/*
 * Row kernels for blends of 32-bit pixels. Each takes a destination row, the row read under the
 * blend and the row blended over it, all width pixels long. The portable loop and the lookup
 * tables serve any processor. The MMX kernels run a per-pixel lambda through BlendRow on 16-bit
 * lanes. The two selectors return the vector kernel for the unit BestVectorUnit reports.
 */
#include "media/blit/blend_rows.h"

#include <cstring>

#include "media/blit/cpu_features.h"

#if defined(__MMX__)
#include <mmintrin.h>
#endif

// Alpha acts as a transparency: alpha 0 gives the over colour, alpha 255 the under colour exactly.
void AlphaBlendRowPortable(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width) {
    for (int i = 0; i < width * 4; i += 4) {
        // Maps 0..255 onto 0..256 so that 255 weighs 256: 127 stays 127, 128 becomes 129.
        const int a = over[i + 3] + (over[i + 3] >> 7);
        for (int k = 0; k < 3; ++k) {
            const int s = over[i + k];
            // Computes s + (u - s) * a / 256, floored. With s = 200, u = 100 and alpha 128 (a =
            // 129), (-100 * 129) >> 8 is -51, giving 149.
            dest[i + k] = static_cast<uint8_t>(s + (((under[i + k] - s) * a) >> 8));
        }
        dest[i + 3] = 0;
    }
}

ConstBlendTables::ConstBlendTables(uint32_t c) {
    for (uint32_t i = 0; i < 256; ++i) {
        // For any two bytes, t1 + t2 is below 255 * 255 / 256, so the sum never passes 255; c =
        // 128 maps two 255s to 127 + 127 = 254.
        t1[i] = static_cast<uint8_t>((i * c) >> 8);
        t2[i] = static_cast<uint8_t>((i * (255 - c)) >> 8);
    }
}

namespace {

template <bool keyed>
void TableRow(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width, const ConstBlendTables& tables,
              uint32_t key) {
    for (int i = 0; i < width * 4; i += 4) {
        if constexpr (keyed) {
            uint32_t overValue;
            std::memcpy(&overValue, over + i, 4);
            // The whole 32-bit pixel, alpha included, is compared with the key; a matching pixel
            // leaves the destination untouched.
            if (overValue == key) continue;
        }
        // Only the three colour bytes are written, so the destination's alpha byte keeps its
        // value.
        for (int k = 0; k < 3; ++k)
            dest[i + k] = static_cast<uint8_t>(tables.t1[over[i + k]] + tables.t2[under[i + k]]);
    }
}

}  // namespace

void ConstBlendRowTable(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width,
                        const ConstBlendTables& tables, uint32_t key) {
    TableRow<true>(dest, under, over, width, tables, key);
}

void ConstBlendRowTable(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width,
                        const ConstBlendTables& tables) {
    // The unkeyed instance never reads the key argument.
    TableRow<false>(dest, under, over, width, tables, 0);
}

AlphaBlendRowKernel FastAlphaBlendRow() {
    switch (BestVectorUnit()) {
#if defined(__x86_64__)
    case VectorUnit::Avx2: return AlphaBlendRowAvx2;
    // SSSE3 has no kernel of its own and runs the SSE2 one.
    case VectorUnit::Ssse3:
    case VectorUnit::Sse2: return AlphaBlendRowSse2;
#endif
#if defined(__MMX__)
    case VectorUnit::Mmx: return AlphaBlendRowMmx;
#endif
    // Returns null when the best unit has no kernel compiled in.
    default: return nullptr;
    }
}

ConstBlendRowKernel FastConstBlendRow() {
    switch (BestVectorUnit()) {
#if defined(__x86_64__)
    case VectorUnit::Avx2: return ConstBlendRowAvx2;
    case VectorUnit::Ssse3:
    case VectorUnit::Sse2: return ConstBlendRowSse2;
#endif
#if defined(__MMX__)
    case VectorUnit::Mmx: return ConstBlendRowMmx;
#endif
    default: return nullptr;
    }
}

#if defined(__MMX__)
namespace {

// Loads two pixels, or loads one into the low half with the high half zeroed, so an odd last pixel
// never reads past the row.
__m64 LoadPixels(const uint8_t* p, bool two) {
    if (two) {
        __m64 v;
        std::memcpy(&v, p, 8);
        return v;
    }
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si64(v);
}

// Stores only as many bytes as were loaded, so the zeroed half of a lone pixel never reaches
// memory.
void StorePixels(uint8_t* p, __m64 v, bool two) {
    if (two) {
        std::memcpy(p, &v, 8);
        return;
    }
    const int32_t x = _mm_cvtsi64_si32(v);
    std::memcpy(p, &x, 4);
}

// The alpha lane of one pixel's four 16-bit lanes, broadcast to all four.
__m64 BroadcastAlpha(__m64 lanes) {
    // Shifting right by 48 leaves the fourth lane, which holds the pixel's alpha, in the lowest
    // position; the two unpacks copy it to all four lanes.
    const __m64 a = _mm_srli_si64(lanes, 48);
    const __m64 a2 = _mm_unpacklo_pi16(a, a);
    return _mm_unpacklo_pi32(a2, a2);
}

// Runs kernel(under lanes, over lanes) -> result lanes over a row, two pixels a step and
// the last pixel of an odd width alone.
template <typename Kernel>
void BlendRow(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width, Kernel kernel) {
    const __m64 zero = _mm_setzero_si64();
    const auto step = [&](int i, bool two) {
        const __m64 u = LoadPixels(under + i * 4, two);
        const __m64 o = LoadPixels(over + i * 4, two);
        // The bytes are widened to 16-bit lanes so the kernels' products fit. The low unpack holds
        // the first pixel and the high unpack the second.
        const __m64 low = kernel(_mm_unpacklo_pi8(u, zero), _mm_unpacklo_pi8(o, zero));
        const __m64 high = kernel(_mm_unpackhi_pi8(u, zero), _mm_unpackhi_pi8(o, zero));
        // The pack saturates each lane back to a byte.
        StorePixels(dest + i * 4, _mm_packs_pu16(low, high), two);
    };
    int i = 0;
    for (; i + 2 <= width; i += 2) step(i, true);
    if (i < width) step(i, false);
    // Clears the MMX state, which shares its registers with x87 floating point.
    _mm_empty();
}

// floor((o * (256 - w) + u * w) / 256) as ((u - o) * w + o * 256) >> 8: the exact value
// lies in 0..65280, so the 16-bit wrap of the product does not change it.
__m64 Mix256(__m64 u, __m64 o, __m64 w) {
    return _mm_srli_pi16(_mm_add_pi16(_mm_mullo_pi16(_mm_sub_pi16(u, o), w), _mm_slli_pi16(o, 8)), 8);
}

}  // namespace

void AlphaBlendRowMmx(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width) {
    BlendRow(dest, under, over, width, [](__m64 u, __m64 o) {
        const __m64 a = BroadcastAlpha(o);
        // Uses the same 0..256 weight and formula as the portable row, but applies them to the
        // alpha byte too.
        return Mix256(u, o, _mm_add_pi16(a, _mm_srli_pi16(a, 7)));
    });
}

void ConstBlendRowMmx(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width, uint32_t c) {
    const __m64 wu = _mm_set1_pi16(static_cast<int16_t>(c));
    const __m64 wo = _mm_set1_pi16(static_cast<int16_t>(255 - c));
    BlendRow(dest, under, over, width, [wu, wo](__m64 u, __m64 o) {
        // For c in 0..255 the two products sum to at most 255 * 255 = 65025, which fits an
        // unsigned 16-bit lane, so the saturating add never clips.
        return _mm_srli_pi16(_mm_adds_pu16(_mm_mullo_pi16(u, wu), _mm_mullo_pi16(o, wo)), 8);
    });
}

void LevelBlendRowMmx(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width, uint32_t level,
                      int variant) {
    // The level can reach 256, which fits a 16-bit lane; alpha 255 at level 256 then scales to
    // 255.
    const __m64 l = _mm_set1_pi16(static_cast<int16_t>(level));
    const __m64 full = _mm_set1_pi16(255);
    if (variant == 0) {
        BlendRow(dest, under, over, width, [l, full](__m64 u, __m64 o) {
            // The weight is (alpha * level) >> 8: alpha 200 at level 129 gives 25800 >> 8 = 100.
            const __m64 a = _mm_srli_pi16(_mm_mullo_pi16(BroadcastAlpha(o), l), 8);
            // Variant 0 weighs the under row by a, so the alpha is a transparency: alpha 255 at
            // full level keeps nearly all of the under colour.
            return _mm_srli_pi16(_mm_adds_pu16(_mm_mullo_pi16(u, a), _mm_mullo_pi16(o, _mm_sub_pi16(full, a))), 8);
        });
        return;
    }
    BlendRow(dest, under, over, width, [l](__m64 u, __m64 o) {
        const __m64 a = _mm_srli_pi16(_mm_mullo_pi16(BroadcastAlpha(o), l), 8);
        // Variant 1 swaps the rows in Mix256, so a weighs the over row and the alpha acts as an
        // opacity.
        return Mix256(o, u, a);
    });
}
#endif
