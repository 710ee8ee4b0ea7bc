#pragma once
// A sprite dissolving in or out: the ordered tile copy's dither patterns of a source
// rectangle, keyed, each pattern a further eighth of its pixels. What hangs over the
// target's edges is cut off.

#include <cstdint>

#include "media/surface.h"

inline constexpr int32_t kDissolvePatterns = 8;

// Patterns first to last - 1 (held to 0..8, so at most the eight) of the source
// rectangle at (x, y) with the colour key.
void DrawDissolve(Surface& target, int32_t x, int32_t y, Surface& source, const RECT& sourceRect, uint32_t colorKey,
                  int32_t first, int32_t last);
