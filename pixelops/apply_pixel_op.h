#pragma once
// ApplyPixelOp: one per-pixel operation over a rectangle of a destination surface, reading
// a source surface at the same time where the operation needs one, between any supported
// pair of the layouts 8, 15, 16, 24 and 32 bits.

#include "media/surface.h"
#include "pixelops/pixel_op_params.h"

// The class of a surface's layout: 8, 15 (16 bits with red mask 0x7C00), 16 (any other
// 16-bit layout, read and written as 5-6-5), 24, 32, or 0 when unsupported or when the
// description cannot be read. No surface counts as 32.
int PixelFormatKind(Surface* surface);

// Runs op for every pixel of rect (null: the whole destination) less the insets of params;
// the pixel for source position (x, y) is destination (rect.left + x - sourceX,
// rect.top + y - sourceY). False, with both surfaces unchanged, for an unsupported pair, an
// empty rectangle, a failed lock, insets that leave the rectangle, a walk whose source
// neighbourhood leaves the source, an operation that needs a source without one, or
// SetDivisor and Accumulate (which take arguments).
bool ApplyPixelOp(Surface& dest, Surface* source, PixelOp op, const PixelOpParams& params, const RECT* rect);
