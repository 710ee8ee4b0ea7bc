/*
 * Decodes one 4x4 block of a DXT1, DXT3 or DXT5 texture into sixteen 0xAARRGGBB pixels. The colour
 * half is decoded first into opaque palette entries picked by 2-bit indices. For DXT3 and DXT5 the
 * colour half is the block's second 8 bytes, and the first 8 then overwrite only each pixel's
 * alpha byte, so colour must come before alpha.
 */
#include "platform/ddraw/dxt.h"

#include "platform/ddraw/ddraw.h"
#include "platform/little_endian.h"

namespace {

struct Rgb {
    uint32_t r, g, b;
};

// Bit replication: the top bits of each field fill its low bits, so 31 in five bits becomes 248 |
// 7 = 255 and 0 stays 0.
Rgb Widen565(uint16_t v) {
    const uint32_t r = v >> 11, g = (v >> 5) & 0x3F, b = v & 0x1F;
    return {(r << 3) | (r >> 2), (g << 2) | (g >> 4), (b << 3) | (b >> 2)};
}

uint32_t Argb(const Rgb& c, uint32_t a) { return (a << 24) | (c.r << 16) | (c.g << 8) | c.b; }

// The colour half of a block; threeColor allows the 3-colour mode with transparent black.
void DecodeColors(const uint8_t* block, bool threeColor, uint32_t argb[16]) {
    const uint16_t v0 = ReadLe16(block), v1 = ReadLe16(block + 2);
    const Rgb c0 = Widen565(v0), c1 = Widen565(v1);
    uint32_t palette[4];
    palette[0] = Argb(c0, 255);
    palette[1] = Argb(c1, 255);
    // Compared as raw 16-bit values: in DXT1, v0 <= v1 gives three colours plus transparent black
    // at index 3; DXT3 and DXT5 always use four colours.
    if (!threeColor || v0 > v1) {
        // With c0.r = 255 and c1.r = 0 the two thirds give 170 and 85.
        palette[2] = Argb({(2 * c0.r + c1.r) / 3, (2 * c0.g + c1.g) / 3, (2 * c0.b + c1.b) / 3}, 255);
        palette[3] = Argb({(c0.r + 2 * c1.r) / 3, (c0.g + 2 * c1.g) / 3, (c0.b + 2 * c1.b) / 3}, 255);
    } else {
        palette[2] = Argb({(c0.r + c1.r) / 2, (c0.g + c1.g) / 2, (c0.b + c1.b) / 2}, 255);
        palette[3] = 0;
    }
    const uint32_t indices = ReadLe32(block + 4);
    for (int i = 0; i < 16; ++i) argb[i] = palette[(indices >> (2 * i)) & 3];
}

void SetAlpha(uint32_t& pixel, uint32_t alpha) { pixel = (pixel & 0x00FFFFFFu) | (alpha << 24); }

void DecodeExplicitAlpha(const uint8_t* block, uint32_t argb[16]) {
    const uint64_t bits = ReadLe64(block);
    // Four bits per pixel, pixel 0 in the lowest bits; multiplying by 17 spreads 0..15 over 0..255
    // (15 × 17 = 255).
    for (int i = 0; i < 16; ++i) SetAlpha(argb[i], static_cast<uint32_t>((bits >> (4 * i)) & 0xF) * 17);
}

void DecodeInterpolatedAlpha(const uint8_t* block, uint32_t argb[16]) {
    const uint32_t a0 = block[0], a1 = block[1];
    uint32_t levels[8] = {a0, a1};
    for (uint32_t code = 2; code < 8; ++code) {
        // a0 > a1 gives six blended levels, otherwise four plus fixed 0 and 255. With a0 = 255 and
        // a1 = 0, code 2 is 6 × 255 / 7 = 218.
        if (a0 > a1) {
            levels[code] = ((8 - code) * a0 + (code - 1) * a1) / 7;
        } else if (code < 6) {
            levels[code] = ((6 - code) * a0 + (code - 1) * a1) / 5;
        } else {
            levels[code] = code == 6 ? 0 : 255;
        }
    }
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i) bits |= static_cast<uint64_t>(block[2 + i]) << (8 * i);
    for (int i = 0; i < 16; ++i) SetAlpha(argb[i], levels[(bits >> (3 * i)) & 7]);
}

}  // namespace

int DxtBlockBytes(DWORD fourCC) {
    if (fourCC == FOURCC_DXT1) return 8;
    if (fourCC == FOURCC_DXT3 || fourCC == FOURCC_DXT5) return 16;
    return 0;
}

void DecodeDxtBlock(DWORD fourCC, const uint8_t* block, uint32_t argb[16]) {
    if (fourCC == FOURCC_DXT1) {
        DecodeColors(block, true, argb);
        return;
    }
    // Every fourCC other than DXT1 and DXT3 takes the DXT5 alpha path here.
    DecodeColors(block + 8, false, argb);
    if (fourCC == FOURCC_DXT3) {
        DecodeExplicitAlpha(block, argb);
    } else {
        DecodeInterpolatedAlpha(block, argb);
    }
}
