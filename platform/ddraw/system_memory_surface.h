#pragma once
// The description of a plain off-screen surface in system memory of a size and pixel format:
// the surfaces that pictures are decoded into, that widgets and tools draw on, and that work
// copies are made in.

#include "platform/ddraw/ddraw.h"

inline DDSURFACEDESC2 SystemMemorySurfaceDesc(DWORD width, DWORD height, const DDPIXELFORMAT& format) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddpfPixelFormat = format;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    return desc;
}
