#pragma once
// The raster wave: copies or blends a 32-bit source whose rows are displaced by two sine
// waves (horizontal shift per row, vertical choice of row), from the BltParams fields
// level (phase), amountX / amountY (amplitudes) and frequencyX / frequencyY (radians per
// row).

#include "media/blit/blt_params.h"
#include "media/surface.h"

// Wave copy to (x, y) of a 15-, 16-, 24- (without the wave) or 32-bit destination.
bool RasterBltFastAsm(const BltParams& params, Surface& dest, LONG x, LONG y, Surface& source, const RECT* sourceRect);

// Wave copy blended with the constant c = params.alpha; with source2 the second source is
// waved over the first. MMX: (d * c + s * (255 - c)) >> 8 in all four bytes; table:
// ((s * c) >> 8) + ((d * (255 - c)) >> 8) in the colours, destination alpha kept.
bool RasterConstBlendBltFastMMX(const BltParams& params, Surface& dest, LONG x, LONG y, Surface& source,
                                Surface* source2, const RECT* sourceRect);
bool RasterConstBlendBltFastAsmTable(const BltParams& params, Surface& dest, LONG x, LONG y, Surface& source,
                                     Surface* source2, const RECT* sourceRect);
