#pragma once
// The pixel formats the Direct3D device works in: its render targets (5-6-5, X8R8G8B8)
// and its textures (A8R8G8B8).

#include "platform/ddraw/ddraw.h"

inline bool IsFormat565(const DDPIXELFORMAT& f) {
    return !(f.dwFlags & DDPF_FOURCC) && f.dwRGBBitCount == 16 && f.dwRBitMask == 0xF800 && f.dwGBitMask == 0x07E0 &&
           f.dwBBitMask == 0x001F;
}

inline bool IsFormatX8R8G8B8(const DDPIXELFORMAT& f) {
    return !(f.dwFlags & DDPF_FOURCC) && f.dwRGBBitCount == 32 && f.dwRBitMask == 0xFF0000 && f.dwGBitMask == 0xFF00 &&
           f.dwBBitMask == 0xFF && f.dwRGBAlphaBitMask == 0;
}

inline bool IsFormatA8R8G8B8(const DDPIXELFORMAT& f) {
    return !(f.dwFlags & DDPF_FOURCC) && f.dwRGBBitCount == 32 && f.dwRBitMask == 0xFF0000 && f.dwGBitMask == 0xFF00 &&
           f.dwBBitMask == 0xFF && f.dwRGBAlphaBitMask == 0xFF000000u;
}
