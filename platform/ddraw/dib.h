#pragma once
// Device-independent bitmaps and the GDI call that draws them into a surface's device
// context (StretchDIBits), kept beside the surfaces; GDI's text lives in platform/gdi.

#include <cstdint>

#include "platform/ddraw/pixel_layout.h"
#include "platform/win_types.h"

inline constexpr DWORD BI_RGB = 0;
inline constexpr DWORD BI_RLE8 = 1;
inline constexpr DWORD BI_RLE4 = 2;
inline constexpr DWORD BI_BITFIELDS = 3;
inline constexpr DWORD BI_JPEG = 4;
inline constexpr DWORD BI_PNG = 5;

inline constexpr UINT DIB_RGB_COLORS = 0;
inline constexpr DWORD SRCCOPY = 0x00CC0020;

inline constexpr DWORD kBitmapInfoHeaderSize = 40;

struct BITMAPINFOHEADER {
    DWORD biSize = kBitmapInfoHeaderSize;
    LONG biWidth = 0;
    LONG biHeight = 0;
    WORD biPlanes = 1;
    WORD biBitCount = 0;
    DWORD biCompression = BI_RGB;
    DWORD biSizeImage = 0;
    LONG biXPelsPerMeter = 0;
    LONG biYPelsPerMeter = 0;
    DWORD biClrUsed = 0;
    DWORD biClrImportant = 0;
};

struct RGBQUAD {
    BYTE rgbBlue = 0;
    BYTE rgbGreen = 0;
    BYTE rgbRed = 0;
    BYTE rgbReserved = 0;
};

// The header with room for the largest colour table; with BI_BITFIELDS the first three
// entries hold the red, green and blue masks.
struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[256];
};

// A device context that draws into pixel memory of one layout.
struct HDC__ {
    uint8_t* bits = nullptr;
    LONG width = 0;
    LONG height = 0;
    LONG pitch = 0;
    PixelLayout layout;
};

// Bytes of one DIB row: bits per pixel times width, rounded up to whole 32-bit words.
// 0 when the row would not fit in 32 bits.
uint32_t DibRowStride(uint32_t bitCount, uint32_t width);

// Draws a DIB at (xDest, yDest) without stretching: the destination size must equal the
// source size, which must be the whole bitmap (xSrc = ySrc = 0). Bit counts 1, 4, 8, 16,
// 24 and 32; BI_RGB, BI_BITFIELDS (16 and 32), BI_RLE8 and BI_RLE4, whose stream is
// bounded by biSizeImage. Uncompressed bits must hold |biHeight| rows of DibRowStride.
// Returns the number of rows drawn, 0 on failure.
int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);
