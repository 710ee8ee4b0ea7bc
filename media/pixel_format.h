#pragma once
// The pixel format asked for by depth: 15 (1-5-5-5), 16 (5-6-5), 24, 32 (ARGB) and the
// palette depths 1, 2, 4 and 8.

#include "platform/ddraw/ddraw.h"

struct PixelFormat : DDPIXELFORMAT {
    PixelFormat() = default;
    explicit PixelFormat(int depth) { Set(depth); }
    // Other depths set only the size, DDPF_RGB and the bit count; the masks stay.
    void Set(int depth);
};
