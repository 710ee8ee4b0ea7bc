#pragma once
// The present of a primary surface's pixels in an SDL window: the pixels are uploaded into
// a streaming texture of the window's renderer and drawn over the whole window, scaled from
// their own size as the logical size. Pixels the window shows already (the same as last
// time, and nothing has exposed or resized the window since) are not drawn again.

#include <cstdint>

#include "platform/ddraw/ddraw.h"

struct PresentedPixels {
    const uint8_t* first = nullptr;  // the top-left pixel
    int pitch = 0;
    LONG width = 0;
    LONG height = 0;
    DDPIXELFORMAT format;
};

// False when the window does not exist, the layout has no SDL equivalent or SDL fails.
bool PresentToWindow(HWND window, const PresentedPixels& pixels);
