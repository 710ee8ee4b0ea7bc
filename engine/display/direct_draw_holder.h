#pragma once
// The display's DirectDraw object with the mode found by the last mode search.

#include <cstdint>

#include "platform/ddraw/ddraw.h"

struct DirectDrawHolder {
    IDirectDraw7* directDraw = nullptr;
    DDSURFACEDESC2 foundMode;
    bool found = false;

    // Whether a display mode of that size and depth exists (15 counts as 16 bits); the
    // first one found is kept in foundMode.
    bool ModeExists(int width, int height, int depth);
    // The first depth of the list (a 0 ends it) of which frames pictures fit into the free
    // video memory (the current mode's memory counting as free) less reserve and which is
    // a mode; 0 when none, -1 when the reserve is more than there is, -2 without
    // DirectDraw or when the memory cannot be asked for.
    int FindModeWithinVideoMemory(int width, int height, const uint8_t* depths, int frames, int reserve,
                                  DWORD memoryCaps);
};
