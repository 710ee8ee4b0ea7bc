#pragma once
// Row conversions between the pixel formats surfaces are converted between: 5-5-5 (bit 15
// clear), 5-6-5, 24-bit BGR and 32-bit BGRX. Narrowing drops the low bits of each colour;
// widening shifts them up with zero low bits; a 32-bit result has alpha 0 unless it is a
// plain 32-bit copy. Every kernel of a pair gives the portable kernel's bytes.

#include <cstdint>

#include "platform/vector_unit.h"

enum class RowFormat { Rgb555, Rgb565, Bgr24, Bgrx32 };

using ConvertRowKernel = void (*)(uint8_t* dest, const uint8_t* source, int32_t width);

// The kernel for a pair under the widest unit allowed: AVX2 or SSSE3 shuffles for the 24-bit
// rows, AVX2 or SSE2 for the others, else portable; chosen, when given, says which (None for
// the portable kernel). Source and destination do not overlap.
ConvertRowKernel ChooseConvertRow(RowFormat from, RowFormat to, VectorUnit unit, VectorUnit* chosen = nullptr);

// Bytes of a pixel of the format.
constexpr int RowFormatBytes(RowFormat f) { return f == RowFormat::Bgr24 ? 3 : (f == RowFormat::Bgrx32 ? 4 : 2); }
