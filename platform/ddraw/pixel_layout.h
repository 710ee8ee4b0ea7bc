#pragma once
// A pixel layout taken from channel masks: where each channel's bits lie, and packing and
// unpacking of 8-bit channel values by shifting (no rounding, no bit replication).

#include <cstdint>
#include <cstring>

#include "platform/win_types.h"

struct ChannelBits {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;

    static ChannelBits FromMask(uint32_t mask);
    // An 8-bit value placed into the channel's bits.
    uint32_t Pack(uint32_t value8) const {
        if (bits == 0) return 0;
        const uint32_t v = bits <= 8 ? value8 >> (8 - bits) : value8 << (bits - 8);
        return (v << shift) & mask;
    }
    // The channel of a pixel value as an 8-bit value.
    uint32_t Unpack(uint32_t pixel) const {
        if (bits == 0) return 0;
        const uint32_t v = (pixel & mask) >> shift;
        return bits <= 8 ? (v << (8 - bits)) & 0xFF : v >> (bits - 8);
    }
};

struct PixelLayout {
    int bytesPerPixel = 0;
    ChannelBits red, green, blue, alpha;

    // Alpha counts only where its mask lies inside the pixel and apart from the colours.
    static PixelLayout FromMasks(DWORD bitCount, uint32_t r, uint32_t g, uint32_t b, uint32_t a);
    // The masks of red, green and blue together: the bits a colour key compares.
    uint32_t ColorMask() const { return red.mask | green.mask | blue.mask; }
    // A pixel value from 8-bit channels.
    uint32_t Pack(uint32_t r, uint32_t g, uint32_t b, uint32_t a) const {
        return red.Pack(r) | green.Pack(g) | blue.Pack(b) | alpha.Pack(a);
    }
    // Packs a 0xAARRGGBB value.
    uint32_t PackArgb(uint32_t argb) const {
        return Pack((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
    }
    // A pixel value as 0xAARRGGBB.
    uint32_t UnpackArgb(uint32_t pixel) const {
        return (alpha.Unpack(pixel) << 24) | (red.Unpack(pixel) << 16) | (green.Unpack(pixel) << 8) |
               blue.Unpack(pixel);
    }
};

struct DDPIXELFORMAT;

// The layout of a surface's pixel format; 8 bits are read as grey (every channel the
// whole byte).
PixelLayout SurfaceLayout(const DDPIXELFORMAT& f);

// Little-endian pixel values of 1 to 4 bytes.
inline uint32_t ReadPixelValue(const uint8_t* p, int bytes) {
    uint32_t v = 0;
    std::memcpy(&v, p, static_cast<size_t>(bytes));
    return v;
}
inline void WritePixelValue(uint8_t* p, int bytes, uint32_t v) { std::memcpy(p, &v, static_cast<size_t>(bytes)); }
