/*
 * Turns channel bit masks into the shift-and-width descriptions that ChannelBits packs and unpacks
 * with.
 */
#include "platform/ddraw/pixel_layout.h"

#include "platform/ddraw/ddraw.h"

ChannelBits ChannelBits::FromMask(uint32_t mask) {
    ChannelBits c;
    // A zero mask leaves shift and bits at 0, so Pack and Unpack return 0; the shift loop below
    // needs a set bit to stop. For 0x07E0 it finds shift 5 and bits 6.
    if (mask == 0) return c;
    c.mask = mask;
    while (((mask >> c.shift) & 1u) == 0) ++c.shift;
    while (c.shift + c.bits < 32 && ((mask >> (c.shift + c.bits)) & 1u) != 0) ++c.bits;
    return c;
}

PixelLayout PixelLayout::FromMasks(DWORD bitCount, uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    PixelLayout layout;
    layout.bytesPerPixel = static_cast<int>((bitCount + 7) / 8);
    // Masks are cut to the pixel's bits; 32 bits is special-cased because shifting 1u by 32 is
    // undefined.
    const uint32_t inside = bitCount >= 32 ? 0xFFFFFFFFu : (1u << bitCount) - 1u;
    layout.red = ChannelBits::FromMask(r & inside);
    layout.green = ChannelBits::FromMask(g & inside);
    layout.blue = ChannelBits::FromMask(b & inside);
    if ((a & ~inside) == 0 && (a & (r | g | b)) == 0) layout.alpha = ChannelBits::FromMask(a);
    return layout;
}

PixelLayout SurfaceLayout(const DDPIXELFORMAT& f) {
    if (f.dwRGBBitCount == 8) return PixelLayout::FromMasks(8, 0xFF, 0xFF, 0xFF, 0);
    return PixelLayout::FromMasks(f.dwRGBBitCount, f.dwRBitMask, f.dwGBitMask, f.dwBBitMask, f.dwRGBAlphaBitMask);
}
