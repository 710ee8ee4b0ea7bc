#pragma once
// The rasterised ink of one glyph, placed from the pen on the baseline.

#include <cstdint>

#include "platform/gdi/mono_bitmap.h"

// A glyph's ink with where its first column and row lie from the pen on the baseline.
struct GlyphInk {
    int32_t left = 0;  // columns right of the pen
    int32_t top = 0;   // rows above the baseline
    MonoBitmap bits;
    // Sets the ink's pixels where this glyph has ink, the pen at (penX, baseline), clipped.
    void LayInto(MonoBitmap& ink, int64_t penX, int64_t baseline) const;
};
