#pragma once
// Fills rows of width pixels, pitch bytes apart, with a pixel value of 1 to 4 bytes, from
// registers: the rows are written and never read. AVX2 stores 32 bytes a step and SSE2 16, as far as WidestVectorUnit
// allows; the portable loop copies the pixel pattern.

#include <cstddef>
#include <cstdint>

#include "platform/vector_unit.h"

// The unit FillRows uses (None: the portable loop).
VectorUnit FillRowsUnit();

void FillRows(uint8_t* first, size_t pitch, int32_t width, int32_t height, int bytesPerPixel, uint32_t value);
