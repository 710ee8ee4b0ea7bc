/*
 * Keeps the text panel's place, text surface and frame animation. CreateSurfaces sets the
 * geometry, Open and Close pick the target state, and every frame Draw steps the tile fade and
 * frame fade before drawing. AnimateFrame then moves the frame's rectangle one step through
 * widening, heightening, open, lowering and narrowing. Draw records the state it showed before
 * AnimateFrame changes it, so DrawnAtRest can compare the two afterwards.
 */
#include "engine/ui/dialog_panel.h"

#include <algorithm>

#include "engine/ui/clipped_blit.h"
#include "engine/ui/offscreen_surface.h"

namespace {

constexpr LONG kFrameGrowth = 8;
constexpr int32_t kAdvanceButtonPart = 88;
constexpr int32_t kAdvanceButtonPressedPart = 89;
constexpr LONG kAdvanceButtonSize = 16;

// Half-open: a point on the right or bottom edge is outside.
bool Contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// The advance button's top left in layouts 1 and 2; false for other layouts.
bool AdvanceButtonPlace(int32_t layout, POINT& place) {
    if (layout == 1) {
        place = POINT{429, 410};
        return true;
    }
    if (layout == 2) {
        place = POINT{555, 410};
        return true;
    }
    return false;
}

}  // namespace

bool DialogPanel::CreateSurfaces(IDirectDraw7* dd, const DDPIXELFORMAT& format, const RECT& rect, bool animated,
                                 bool toggle) {
    x = rect.left;
    y = rect.top;
    width = rect.right - rect.left;
    height = rect.bottom - rect.top;
    // Negative sizes count as 0, and the target is rounded down to multiples of 8: a 300 x 100
    // panel gets a 296 x 96 frame, collapsed to the point (148, 48).
    frameTarget = SIZE{std::max<LONG>(width, 0) / 8 * 8, std::max<LONG>(height, 0) / 8 * 8};
    const LONG cx = frameTarget.cx / 2;
    const LONG cy = frameTarget.cy / 2;
    frameRect = RECT{cx, cy, cx, cy};
    animatedFrame = animated;
    toggleAllowed = toggle;
    fillColour = 0;
    if (FAILED(CreateOffscreenSurface(textSurface, dd, width, height, format))) return false;
    // The fill colour is also the key, so a cleared surface blits as fully transparent and only
    // written text shows.
    textSurface.SetColorKey(fillColour, fillColour, DDCKEY_SRCBLT);
    ClearSurface();
    return true;
}

void DialogPanel::Open(bool immediate) {
    open = true;
    if (immediate) {
        state = kOpen;
        tileFade.ShowAll();
        // Open at once skips the fade steps and starts at full fade.
        frameFadeLevel = kFadeLevels;
    } else {
        state = kWidening;
        tileFade.StartOpen();
        // StepFrameFade adds 1 to the level each frame until it reaches 8.
        frameFadeStep = 1;
    }
}

void DialogPanel::Close(bool immediate) {
    open = false;
    // Even an immediate close enters kLowering, so AnimateFrame still shrinks the frame to
    // kClosed; only the fade is dropped at once.
    state = kLowering;
    tileFade.StartClose();
    if (immediate) {
        frameFadeLevel = 0;
        frameFadeStep = 0;
    } else {
        frameFadeStep = -1;
    }
}

bool DialogPanel::HitAdvanceButton(POINT point) const {
    POINT place;
    if (!advanceButtonShown || !AdvanceButtonPlace(layoutId, place)) return false;
    return Contains(RECT{place.x, place.y, place.x + kAdvanceButtonSize, place.y + kAdvanceButtonSize}, point);
}

void DialogPanel::StepFrameFade() {
    frameFadeLevel += frameFadeStep;
    // Once the level passes either end it is clamped and the step stops, so a later Draw cannot
    // run it further.
    if (frameFadeLevel >= kFadeLevels || frameFadeLevel <= 0) {
        frameFadeLevel = std::clamp(frameFadeLevel, 0, kFadeLevels);
        frameFadeStep = 0;
    }
}

void DialogPanel::Draw(Surface& target, InterfaceSheets& sheets) {
    if (hidden) return;
    tileFade.Step();
    StepFrameFade();
    drawnState = state;
    // A layout without a size has no frame.
    if (FrameShown()) {
        // The frame is sized from the farther of the remembered pen and the widest text written
        // since the last clear.
        const PanelFrameState frame{layoutId, POINT{x, y}, frameFadeLevel, std::max(savedPen.x, textReach)};
        DrawPanelFrame(target, sheets, tileFade, frame);
    }
    // With an animated frame, the text, icon and button wait until the frame has fully opened.
    if (animatedFrame && state != kOpen) return;
    if (textSurface.Interface())
        BltFastClipped(target, x, y, textSurface, nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    if (FindInterfacePart(icon)) sheets.DrawPart(target, x + 24, y + 18, icon);
    DrawAdvanceButton(target, sheets);
}

void DialogPanel::DrawAdvanceButton(Surface& target, InterfaceSheets& sheets) {
    POINT place;
    // The button shows only while the open panel waits for the player or while it is held down.
    if (!advanceButtonShown || state != kOpen || !(pageWait || advancePressed)) return;
    if (!AdvanceButtonPlace(layoutId, place)) return;
    sheets.DrawPart(target, place.x, place.y, advancePressed ? kAdvanceButtonPressedPart : kAdvanceButtonPart);
}

void DialogPanel::AnimateFrame() {
    const LONG cx = frameTarget.cx / 2;
    const LONG cy = frameTarget.cy / 2;
    switch (state) {
    case kWidening:
        frameRect.left -= kFrameGrowth;
        frameRect.right += kFrameGrowth;
        // A second 8-pixel step while still short of the target gives 16 a frame. Target 296: from
        // 288 the first step reaches 296, the second is skipped, and the width snaps below.
        if (FrameWidth() < frameTarget.cx) {
            frameRect.left -= kFrameGrowth;
            frameRect.right += kFrameGrowth;
        }
        // Sizes that are not multiples of 16 are passed, not hit: stop at the size.
        if (FrameWidth() >= frameTarget.cx) {
            frameRect.left = 0;
            frameRect.right = frameTarget.cx;
            state = kHeightening;
        }
        break;
    case kHeightening:
        frameRect.top -= kFrameGrowth;
        frameRect.bottom += kFrameGrowth;
        // Height grows by only 8 pixels a frame and snaps to the full target once reached.
        if (FrameHeight() >= frameTarget.cy) {
            frameRect.top = 0;
            frameRect.bottom = frameTarget.cy;
            state = kOpen;
        }
        break;
    case kLowering:
        frameRect.top += kFrameGrowth;
        frameRect.bottom -= kFrameGrowth;
        if (FrameHeight() <= 0) {
            // The frame collapses to its centre row before narrowing starts.
            frameRect.top = frameRect.bottom = cy;
            state = kNarrowing;
        }
        break;
    case kNarrowing:
        frameRect.left += kFrameGrowth;
        frameRect.right -= kFrameGrowth;
        // Narrowing also moves 16 a frame while width remains, then snaps to a zero-width point at
        // the centre column and reports kClosed.
        if (FrameWidth() > 0) {
            frameRect.left += kFrameGrowth;
            frameRect.right -= kFrameGrowth;
        }
        if (FrameWidth() <= 0) {
            frameRect.left = frameRect.right = cx;
            state = kClosed;
        }
        break;
    default: break;
    }
}
