#pragma once
// The blends between 32-bit surfaces: per-pixel alpha (the source alpha is a
// transparency), constant alpha and the two-level blend. Each has a one-source form
// (source over destination) and a two-source form (source2 over source, into the
// destination), chosen by whether source2 is given. The MMX forms decline without MMX; the
// per-pixel and constant ones run the widest vector kernel the processor has (AVX2, SSE2
// or MMX, equal bit for bit).

#include <cstdint>

#include "media/blit/blt_params.h"
#include "media/surface.h"

// Per-pixel blend of the source rectangle (null: whole source; in the two-source form the
// destination's whole rectangle) to (x, y). MMX blends all four bytes; the portable form
// writes alpha 0.
bool BlendBltFastMMX3(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect);
bool BlendBltFastAsm(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect);

// Constant blend with c = params.alpha, or 255 - params.alpha for the variant operation.
// MMX: (d * c + s * (255 - c)) >> 8 in all four bytes, declines when a colour key is set.
// Table: ((s * c) >> 8) + ((d * (255 - c)) >> 8) in the colours, destination alpha kept,
// source pixels equal to params.colorKey skipped unless it is kBltNoColorKey.
bool ConstBlendBltFastMMX3(const BltParams& params, Surface& dest, LONG x, LONG y, Surface& source, Surface* source2,
                           const RECT* sourceRect);
bool ConstBlendBltFastAsmTable(const BltParams& params, Surface& dest, LONG x, LONG y, Surface& source,
                               Surface* source2, const RECT* sourceRect);

// The flip flags of the two-level blend: each walks one stream of rows from the bottom up.
inline constexpr uint32_t kFlipWrittenRows = 1;  // the destination rows written
inline constexpr uint32_t kFlipUnderRows = 2;    // the rows read under the blend: destination (first source)
inline constexpr uint32_t kFlipOverRows = 4;     // the rows blended over them: source (second source)

// Two-level blend, MMX only; variant 0 treats the source alpha as a transparency scaled by
// level, variant 1 as an opacity. The first source is read at the destination's own
// position.
bool BlendBltFast2MMX(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect,
                      uint32_t level, int variant, uint32_t flipFlags);

// The constant of a constant blend: alpha, or 255 - alpha for the variant.
inline uint32_t ConstBlendFactor(const BltParams& params) {
    return IsBltOpVariant(params.op) ? 255 - params.alpha : params.alpha;
}
