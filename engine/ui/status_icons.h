#pragma once
// The small icons of the display path and the frame lateness, shown in the title menu or
// while Ctrl is held: Direct3D, MMX, the colour depth and how late the frames run. Their
// record also holds the processor's MMX support found at start.

#include <cstdint>

#include "engine/ui/interface_parts.h"

class StatusIcons {
public:
    static constexpr int32_t kTitleMenuMode = 2;

    // Probes the processor for MMX.
    StatusIcons();

    // The icons' place: (x, y), counted from the right (608 - x) and the bottom (448 - y)
    // when flipped.
    POINT Position() const;
    // The lateness icon: 223 above 0.04 s, 224 above 1/35 s, 225 from 0.025 s, else 226.
    static int32_t LatenessPart(double lateSeconds);
    // Stores the display path and the frames a second (1 / lateness; 0 without lateness,
    // at most INT32_MAX), then, in the title menu or while Ctrl is held, draws the icons
    // leftwards from the place when flipped, else rightwards: the lateness at the place,
    // then the depth, MMX and Direct3D.
    void Draw(Surface& target, InterfaceSheets& sheets, int32_t mode, bool controlHeld, bool useDirect3D,
              bool useHighColour, double lateSeconds);

    int32_t x = 8;
    int32_t y = 8;
    bool direct3D = true;
    bool mmx = false;
    bool highColour = true;
    bool flipY = false;
    bool flipX = false;
    int32_t framesPerSecond = 10;
};
