#pragma once
// Row kernels written with MMX instructions (x86 only); each ends with EMMS. Results equal
// the portable rows bit for bit.

#include <cstdint>

#if defined(__MMX__)
#define KOV_HAVE_MMX 1

// 32-bit pixels to 5-6-5 (is565) or 5-5-5 with bit 15 clear.
void ConvertRow32To16Mmx(uint8_t* dest, const uint8_t* source, int width, bool is565);
// Every pixel := (pixel AND andMask) OR orValue.
void MaskRow32Mmx(uint8_t* row, int width, uint32_t andMask, uint32_t orValue);
// Each byte := first + second (first - second) with unsigned saturation.
void AddRowMmx(uint8_t* dest, const uint8_t* first, const uint8_t* second, int width);
void SubRowMmx(uint8_t* dest, const uint8_t* first, const uint8_t* second, int width);
#endif
