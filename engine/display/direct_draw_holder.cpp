/*
 * Searches DirectDraw's display modes for a size and depth, and picks the first depth of a
 * zero-ended list whose frames fit into video memory. FindModeWithinVideoMemory asks for the free
 * memory, adds back the current mode's bytes and subtracts the reserve. It then tries each depth
 * in order and calls ModeExists for it. ModeExists reports through the found and foundMode fields,
 * which the enumeration callback fills.
 */
#include "engine/display/direct_draw_holder.h"

#include "media/pixel_format.h"
#include "platform/ddraw/ddraw_screen.h"

namespace {

// Returning DDENUMRET_CANCEL stops the enumeration at the first match, so foundMode holds the
// first matching mode.
HRESULT KeepFirstMode(DDSURFACEDESC2* mode, void* context) {
    auto* holder = static_cast<DirectDrawHolder*>(context);
    holder->foundMode = *mode;
    holder->found = true;
    return DDENUMRET_CANCEL;
}

}  // namespace

bool DirectDrawHolder::ModeExists(int width, int height, int depth) {
    DDSURFACEDESC2 wanted;
    wanted.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    wanted.dwWidth = static_cast<DWORD>(width);
    wanted.dwHeight = static_cast<DWORD>(height);
    wanted.ddpfPixelFormat = PixelFormat(depth);
    // Reset before enumerating, so a match from an earlier search never counts; without DirectDraw
    // the result stays false.
    found = false;
    if (directDraw) directDraw->EnumDisplayModes(0, &wanted, this, KeepFirstMode);
    return found;
}

int DirectDrawHolder::FindModeWithinVideoMemory(int width, int height, const uint8_t* depths, int frames, int reserve,
                                                DWORD memoryCaps) {
    if (!directDraw) return -2;
    DDSCAPS2 caps;
    caps.dwCaps = memoryCaps;
    DWORD total = 0, free = 0;
    if (FAILED(directDraw->GetAvailableVidMem(&caps, &total, &free))) return -2;
    DDSURFACEDESC2 current;
    int64_t available = free;
    if (SUCCEEDED(directDraw->GetDisplayMode(&current))) {
        // Bytes per pixel are rounded up: an 800x600 mode at 16 bits gives (16+7)/8 = 2, so 960000
        // bytes count as available.
        available += static_cast<int64_t>((current.ddpfPixelFormat.dwRGBBitCount + 7) / 8) * current.dwWidth *
                     current.dwHeight;
    }
    available -= reserve;
    if (available < 0) return -1;
    for (const uint8_t* d = depths; *d != 0; ++d) {
        // Depth 15 takes (15+7)/8 = 2 bytes, so 640x480 with 2 frames needs 1228800 bytes; 64-bit
        // arithmetic keeps large sizes from overflowing.
        const int64_t needed = static_cast<int64_t>((*d + 7) / 8) * width * height * frames;
        if (needed <= available && ModeExists(width, height, *d)) return *d;
    }
    return 0;
}
