#pragma once
// Writing a text's 1-bit ink into 32-bit pixels.

#include <cstddef>
#include <cstdint>

#include "platform/gdi/mono_bitmap.h"

// Writes value into the pixel under every set pixel of the ink; the ink's top-left pixel
// lands on topLeft, its rows pitch bytes apart (negative for a bottom-up bitmap).
void WriteInkPixels(uint8_t* topLeft, ptrdiff_t pitch, const MonoBitmap& ink, uint32_t value);
