#pragma once
// The text panel on screen: the surface the script's text is rendered into, the flags that
// gate the script and the player's input (hidden, animated frame, page wait, ...), and the
// tile fade of its frame. The frame, its parts and the layouts are not drawn yet: the
// panel rests closed and draws nothing.

#include <cstdint>

#include "media/surface.h"
#include "platform/win_types.h"

class DialogPanel {
public:
    // Busy while hidden, or while an animated frame is neither closed (0) nor open (3).
    bool IsBusy() const { return hidden || (animatedFrame && state != 0 && state != 3); }
    // The text surface filled with the fill colour.
    void ClearSurface() { textSurface.ColorFill(fillColour, nullptr); }
    // The page is cleared and no longer waits for the player.
    void ClearPage() {
        ClearSurface();
        pageWait = false;
    }

    // At rest: no frame and no text are shown.
    void Draw(Surface&) {}
    void AnimateFrame() {}

    int32_t x = 126;
    int32_t y = 368;
    Surface textSurface;
    uint32_t fillColour = 0;  // black in every pixel format
    bool pageWait = false;
    bool open = true;
    bool hidden = false;
    bool animatedFrame = false;
    bool toggleAllowed = true;
    bool advancePressed = false;
    int32_t layoutId = 0;
    int32_t state = 0;  // 0 closed, 3 open, others animating
    int32_t tileFadeCounter = 0;
    POINT savedPen{0, 0};
};
