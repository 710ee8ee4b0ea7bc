#pragma once
// Row kernels of the 32-bit blends. `under` plays the destination's role and `over` the
// source's (the first and second source in the two-source forms); the result goes to
// `dest`, which may be `under` itself. The vector kernels exist on x86 only; the Mmx ones
// end with EMMS.

#include <array>
#include <cstdint>

// Per-pixel blend, a = over's alpha byte as a transparency, a' = a + (a >> 7):
// out = floor((over * (256 - a') + under * a') / 256). The Mmx kernel blends all four
// bytes; the portable one blue, green and red and writes alpha 0.
void AlphaBlendRowPortable(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width);

// Constant blend tables: T1[i] = (i * c) >> 8, T2[i] = (i * (255 - c)) >> 8.
struct ConstBlendTables {
    std::array<uint8_t, 256> t1, t2;
    explicit ConstBlendTables(uint32_t c);
};
// Blue, green, red := T1[over] + T2[under]; dest's alpha byte kept; an over pixel whose
// whole value is key leaves dest as it is.
void ConstBlendRowTable(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width,
                        const ConstBlendTables& tables, uint32_t key);
// The same without a colour key.
void ConstBlendRowTable(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width,
                        const ConstBlendTables& tables);

#if defined(__x86_64__)
// The per-pixel and the constant blend with SSE2 (four pixels a step) and AVX2 (eight),
// equal bit for bit to the Mmx kernels; a width that is no multiple of the step ends with
// the narrower kernel.
void AlphaBlendRowSse2(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width);
void AlphaBlendRowAvx2(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width);
void ConstBlendRowSse2(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width, uint32_t c);
void ConstBlendRowAvx2(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width, uint32_t c);
#endif

// The fastest kernel of the all-bytes blends the processor runs (BestVectorUnit): AVX2,
// SSE2 or MMX; null without any.
using AlphaBlendRowKernel = void (*)(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width);
using ConstBlendRowKernel = void (*)(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width, uint32_t c);
AlphaBlendRowKernel FastAlphaBlendRow();
ConstBlendRowKernel FastConstBlendRow();

#if defined(__MMX__)
void AlphaBlendRowMmx(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width);
// Each byte := (under * c + over * (255 - c)) >> 8.
void ConstBlendRowMmx(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width, uint32_t c);
// Two-level blend, a = (level' * over's alpha) >> 8. Variant 0: (under * a + over * (255 - a))
// >> 8; variant 1: floor((over * a + under * (256 - a)) / 256). All four bytes.
void LevelBlendRowMmx(uint8_t* dest, const uint8_t* under, const uint8_t* over, int width, uint32_t level, int variant);
#endif
