#pragma once
// Writing a surface's pixels as a BMP file image.

#include <string>

#include "platform/ddraw/ddraw.h"

// A BMP of width x height pixels whose top row starts at bits: 8-bit with a grey palette,
// 16 and 32 bits as BI_BITFIELDS with the format's masks (the standard 5-5-5 or 8-8-8 masks
// when it has none), 24 bits as BI_RGB; rows bottom-up, padded to 4 bytes. Empty for other
// depths.
std::string BuildBitmapImage(const uint8_t* bits, LONG pitch, LONG width, LONG height, const DDPIXELFORMAT& format);
