#pragma once
// Copies one row of pixels, skipping those whose colour bits fall inside the source colour
// key's range. Specialised per pixel width; 2- and 4-byte rows use AVX2 (32 bytes a step)
// or SSE2 (16) as far as WidestVectorUnit allows, and the portable loop for the rest.

#include <cstdint>

#include "platform/vector_unit.h"

struct ColorKeyRange {
    uint32_t mask;  // the colour bits (alpha bits do not take part)
    uint32_t low;
    uint32_t high;
};

// The unit CopyKeyedRow uses for rows walked rightward of pixels of that many bytes (None:
// the portable loop).
VectorUnit KeyedRowCopyUnit(int bytesPerPixel);

// leftward: walk from the right end (for overlapping copies on one surface).
void CopyKeyedRow(uint8_t* dest, const uint8_t* source, int32_t width, int bytesPerPixel, const ColorKeyRange& key,
                  bool leftward);
