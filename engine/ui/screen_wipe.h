#pragma once
// The screen wipe between modes. Its tiles are not drawn yet: a closing request is closed
// by the next step, so a requested mode becomes current one frame later.

#include <cstdint>

#include "media/surface.h"

class ScreenWipe {
public:
    void StartClosing() { step = -1; }
    // True on the frame the wipe has closed; it is open again at once.
    bool Step(Surface&) {
        if (step >= 0) return false;
        step = 0;
        return true;
    }

    int32_t step = 0;
};
