#pragma once
// The text panel on screen: the surface the script's text is rendered into, its place and
// size, the flags that gate the script and the player's input (hidden, animated frame,
// page wait, ...), an icon, the small advance button, and the frame of interface parts
// that opens and closes tile by tile around it.

#include <algorithm>
#include <cstdint>

#include "engine/ui/interface_parts.h"
#include "engine/ui/panel_frame.h"
#include "engine/ui/tile_fade.h"
#include "media/image_surface.h"
#include "platform/win_types.h"

class DialogPanel {
public:
    enum State : int32_t { kClosed = 0, kWidening = 1, kHeightening = 2, kOpen = 3, kLowering = 4, kNarrowing = 5 };
    static constexpr int32_t kFadeLevels = 8;

    // Takes the rectangle as place and size, the frame's target size (the size rounded
    // down to multiples of 8) with the frame collapsed to its centre, the two flags, and
    // (re)creates the text surface: off-screen, in system memory, in the display's format,
    // black as its colour key, filled with the fill colour. False when the surface cannot
    // be made (a layout of size 0 has none).
    bool CreateSurfaces(IDirectDraw7* dd, const DDPIXELFORMAT& format, const RECT& rect, bool animated, bool toggle);

    // Opening sets `open`. At once: open, every tile in place, frame faded in. Animated: the
    // frame grows and the tiles come in.
    void Open(bool immediate);
    // Closing clears `open` and sends the tiles away (the tile fade's counter runs); at once
    // the frame's fade is gone, else it fades out.
    void Close(bool immediate);
    // Busy while hidden, or while an animated frame is neither closed nor open.
    bool IsBusy() const { return hidden || (animatedFrame && state != kClosed && state != kOpen); }

    // The text surface filled with the fill colour; nothing is written on it any more.
    void ClearSurface() {
        textSurface.ColorFill(fillColour, nullptr);
        textReach = 0;
    }
    // The text window's pen has been at x since the surface was last cleared.
    void NotePen(int32_t penX) { textReach = std::max(textReach, penX); }
    // The page is cleared and no longer waits for the player.
    void ClearPage() {
        ClearSurface();
        pageWait = false;
    }
    void SetLayoutId(int32_t id) { layoutId = id; }
    void SetAdvancePressed(bool pressed) { advancePressed = pressed; }
    // On the shown advance button of layout 1 or 2.
    bool HitAdvanceButton(POINT point) const;

    // Unless hidden: the frame (the tile fade and the frame's fade step first), then, once
    // the frame is open or when it is not animated, the text surface keyed at (x, y), the
    // icon and the advance button.
    void Draw(Surface& target, InterfaceSheets& sheets);
    // Each frame after the panel has drawn: the frame grows or shrinks by 8 pixels a side
    // (16 while far from its size) and moves to the next state when it has reached it.
    void AnimateFrame();

    // The frame is drawn: animated, of a size, and not closed and faded out.
    bool FrameShown() const {
        return animatedFrame && !(state == kClosed && frameFadeLevel == 0) && width > 0 && height > 0;
    }
    // What the last draw showed is the panel at rest: its frame drawn in the state it is
    // in now (the state moves on after the draw) and its tiles in place.
    bool DrawnAtRest() const {
        return !FrameShown() || (drawnState == state && PanelFrameTilesInPlace(tileFade, layoutId));
    }

    // The current frame's size.
    LONG FrameWidth() const { return frameRect.right - frameRect.left; }
    LONG FrameHeight() const { return frameRect.bottom - frameRect.top; }

    int32_t x = 126;
    int32_t y = 368;
    int32_t width = 0;
    int32_t height = 0;
    ImageSurface textSurface;  // decodes the pictures IMG draws into the text
    int32_t surfaceIndex = 0;  // the panel has one surface
    bool pageWait = false;
    bool open = true;
    int32_t icon = 0;  // a part drawn at (x + 24, y + 18); 0 or below none
    int32_t previousIcon = 0;
    uint32_t fillColour = 0;  // black in every pixel format
    bool hidden = false;
    bool animatedFrame = false;
    bool toggleAllowed = true;
    int32_t layoutId = 0;
    bool advancePressed = false;
    bool advanceButtonShown = false;
    POINT savedPen{0, 0};  // the text window's pen, remembered every frame
    // The farthest pen x since the surface was cleared: the help strip spans the text
    // written, also while its page waits with the pen at home again.
    int32_t textReach = 0;

    SIZE frameTarget{0, 0};
    RECT frameRect{0, 0, 0, 0};  // relative to the frame's own top left; starts at the centre
    int32_t state = kClosed;
    int32_t drawnState = kClosed;  // the state the last draw showed
    TileFade tileFade;
    int32_t frameFadeLevel = 0;
    int32_t frameFadeStep = 0;

private:
    void StepFrameFade();
    void DrawAdvanceButton(Surface& target, InterfaceSheets& sheets);
};
