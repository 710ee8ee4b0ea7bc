#pragma once
// The blitter's non-blending routines: the converting copy, the mask-and-set of 32-bit
// pixels, and the saturating additive and subtractive blends.

#include <cstdint>

#include "media/surface.h"

// Converting copy of the source rectangle (null: whole source) to (x, y). Source 24 or 32
// bits; destination 15, 16 (5-6-5 or 4-4-4-4), 24 or 32 bits (24 to 24 fails).
bool BltFastAsm(Surface& dest, LONG x, LONG y, Surface& source, const RECT* sourceRect);

// Every pixel of the rectangle (null: whole surface) := (pixel AND andMask) OR orValue.
bool MaskColorAsm32(Surface& dest, const RECT* rect, uint32_t andMask, uint32_t orValue);

// Each byte := min(255, d + s) or max(0, d - s) over 32-bit surfaces; the two-source forms
// combine first and second into the destination. alpha has no effect. The MMX forms
// decline without MMX; the Asm forms are their portable counterparts.
bool AddBlendBltFastMMX(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect,
                        uint32_t alpha);
bool SubBlendBltFastMMX(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect,
                        uint32_t alpha);
bool AddBlendBltFastAsm(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect,
                        uint32_t alpha);
bool SubBlendBltFastAsm(Surface& dest, LONG x, LONG y, Surface& source, Surface* source2, const RECT* sourceRect,
                        uint32_t alpha);
