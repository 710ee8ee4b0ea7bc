#pragma once
// The reducing and filtering routines: the box-filter shrink, the alpha growth of 32-bit
// pictures and the reduction of a supersampled 0/1 coverage map into colours. The
// in-place forms are Surface::SmallFineAsm and Surface::GrowAlphaAsm.

#include <cstdint>

#include "media/blit/blt_params.h"
#include "media/surface.h"

// Box-filter shrink of the source rectangle (null: whole source) by fx x fy into the
// destination at (x, y): equal depth classes 8, 24 or 32. Columns and rows beyond whole
// cells are not read. The sums are 16-bit, so fx * fy must not exceed 257.
bool SmallFineAsm(Surface& dest, LONG x, LONG y, Surface& source, const RECT* sourceRect, int fx, int fy);

// Alpha growth of a 32-bit source rectangle into the destination at (x, y): each interior
// pixel's alpha becomes the smaller (for the variant operation: the larger) of the
// cross-kernel average and its own; the two-pixel border is not written.
bool GrowAlphaAsm(const BltParams& params, Surface& dest, LONG x, LONG y, Surface& source, const RECT* sourceRect);

// Reduces factor x factor cells of a 0/1 coverage map (8-bit, factor 4 or 6; or 32-bit,
// its blue bytes, factor 4) into one of factor^2 + 1 colours between colorA (no coverage
// bit set) and colorB (all set). rect (null: the destination's whole rectangle) gives the
// output size; the output goes to (x, y) of a 15-, 16- or 32-bit destination (32 only
// from a 32-bit source).
bool AntialiasAsm(Surface& dest, LONG x, LONG y, Surface& source, const RECT* rect, uint32_t colorA, uint32_t colorB,
                  int factor);

// Creates in `out` a system-memory off-screen surface of the given size and pixel format on
// the DirectDraw object that owns `owner`'s surface.
HRESULT CreateSystemSurfaceLike(Surface& owner, Surface& out, DWORD width, DWORD height, const DDPIXELFORMAT& format);
