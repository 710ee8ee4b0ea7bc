#pragma once
// The vector kernels of the row conversions (x86-64 only): each converts whole steps of
// pixels and leaves the rest of the row to the portable kernel it is given.

#include <cstdint>

#include "platform/ddraw/convert_rows.h"

#if defined(__x86_64__)
// 24 <-> 32 bits with SSSE3 byte shuffles; the AVX2 forms shuffle 32 bytes at once.
void Bgr24ToBgrx32Ssse3(uint8_t* dest, const uint8_t* source, int32_t width, ConvertRowKernel rest);
void Bgr24ToBgrx32Avx2(uint8_t* dest, const uint8_t* source, int32_t width, ConvertRowKernel rest);
void Bgrx32ToBgr24Ssse3(uint8_t* dest, const uint8_t* source, int32_t width, ConvertRowKernel rest);
// 32 or 24 bits to 5-6-5 (is565) or 5-5-5.
void Bgrx32To16Sse2(uint8_t* dest, const uint8_t* source, int32_t width, bool is565, ConvertRowKernel rest);
void Bgrx32To16Avx2(uint8_t* dest, const uint8_t* source, int32_t width, bool is565, ConvertRowKernel rest);
void Bgr24To16Ssse3(uint8_t* dest, const uint8_t* source, int32_t width, bool is565, ConvertRowKernel rest);
void Bgr24To16Avx2(uint8_t* dest, const uint8_t* source, int32_t width, bool is565, ConvertRowKernel rest);
// 5-6-5 (is565) or 5-5-5 to 32 bits.
void Rgb16ToBgrx32Sse2(uint8_t* dest, const uint8_t* source, int32_t width, bool is565, ConvertRowKernel rest);
void Rgb16ToBgrx32Avx2(uint8_t* dest, const uint8_t* source, int32_t width, bool is565, ConvertRowKernel rest);
#endif
