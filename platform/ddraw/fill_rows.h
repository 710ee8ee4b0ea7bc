#pragma once
// Fills rows of width pixels, pitch bytes apart, with a pixel value of 1 to 4 bytes, from
// registers: the rows are written and never read. AVX2 stores 32 bytes a step and SSE2 16, as far as WidestVectorUnit
// allows; the portable loop copies the pixel pattern.

#include <cstddef>
#include <cstdint>

void FillRows(uint8_t* first, size_t pitch, int32_t width, int32_t height, int bytesPerPixel, uint32_t value);
