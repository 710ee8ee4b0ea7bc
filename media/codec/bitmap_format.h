#pragma once
// The surface format a BMP is drawn into when the caller asks for none.

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/dib.h"

// Bit counts 1, 2, 4, 8: 24-bit RGB. 16, 24, 32: that bit count with the masks of the
// header (BI_BITFIELDS) or the standard layout of the bit count, the alpha mask chosen by
// the red mask; an unknown red mask gives the standard format of the bit count. False
// (no format) for other bit counts.
bool PixelFormatFromBitmapHeader(const BITMAPINFO& info, DDPIXELFORMAT* out);
