/*
 * Fills a DDPIXELFORMAT from a depth number: RGB masks for the direct-colour depths, palette flags
 * with zero masks for the indexed ones. SetMasks writes all four mask fields together, so each
 * listed case leaves no mask from an earlier call.
 */
#include "media/pixel_format.h"

namespace {

void SetMasks(DDPIXELFORMAT& f, DWORD red, DWORD green, DWORD blue, DWORD alpha) {
    f.dwRBitMask = red;
    f.dwGBitMask = green;
    f.dwBBitMask = blue;
    f.dwRGBAlphaBitMask = alpha;
}

}  // namespace

void PixelFormat::Set(int depth) {
    dwSize = kDDPixelFormatSize;
    dwFlags = DDPF_RGB;
    dwRGBBitCount = static_cast<DWORD>(depth);
    switch (depth) {
    // 15 is not a DirectDraw bit count: it is stored as 16 and told apart from 5-6-5 only by the
    // red mask 0x7C00, as Surface::GetBitDepth does.
    case 15:
        dwRGBBitCount = 16;
        SetMasks(*this, 0x7C00, 0x03E0, 0x001F, 0x8000);
        break;
    case 16: SetMasks(*this, 0xF800, 0x07E0, 0x001F, 0); break;
    case 24: SetMasks(*this, 0xFF0000, 0xFF00, 0xFF, 0xFF000000); break;
    case 32:
        SetMasks(*this, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
        dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
        break;
    // 1, 2 and 4 add DDPF_PALETTEINDEXEDTO8, indices into an 8-bit palette; 8 uses plain
    // DDPF_PALETTEINDEXED8.
    case 1:
        SetMasks(*this, 0, 0, 0, 0);
        dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED1 | DDPF_PALETTEINDEXEDTO8;
        break;
    case 2:
        SetMasks(*this, 0, 0, 0, 0);
        dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED2 | DDPF_PALETTEINDEXEDTO8;
        break;
    case 4:
        SetMasks(*this, 0, 0, 0, 0);
        dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED4 | DDPF_PALETTEINDEXEDTO8;
        break;
    case 8:
        SetMasks(*this, 0, 0, 0, 0);
        dwFlags = DDPF_RGB | DDPF_PALETTEINDEXED8;
        break;
    default: break;
    }
}
