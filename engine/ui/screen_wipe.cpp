/*
 * Runs the full-screen wipe. StartClosing or SetFade set the step, and Step moves the level once
 * per delay period. Below clear, Step has Cover paint the whole screen with the one interface part
 * that the level and direction choose. Falling below 0 reports the close and, unless held, turns
 * the wipe to opening.
 */
#include "engine/ui/screen_wipe.h"

#include <algorithm>

namespace {

// 10 by 30 tiles of 64 by 16 pixels cover 640 by 480.
constexpr int kTileColumns = 10;
constexpr int kTileRows = 30;
constexpr LONG kTileWidth = 64;
constexpr LONG kTileHeight = 16;
constexpr int32_t kRowTilesFirst = 57;
constexpr int32_t kColumnTilesFirst = 65;
constexpr int32_t kMenuAnimatingFirst = 1;
constexpr int32_t kMenuAnimatingLast = 12;

}  // namespace

void ScreenWipe::SetFade(int32_t newStep, int32_t newDelay, int32_t newVertical) {
    step = std::clamp(newStep, -kMaxStep, kMaxStep);
    // Any negative step holds the wipe closed; a zero or positive step releases it.
    hold = step < 0;
    if (newVertical >= 0) vertical = newVertical != 0;
    if (newDelay >= 0) {
        delay = newDelay;
        delayReload = newDelay;
    }
}

bool ScreenWipe::Step(Surface& target, InterfaceSheets& sheets, const MenuItemList& menu) {
    // With delayReload 2, the level moves every third frame.
    if (delay > 0) {
        --delay;
    } else {
        delay = delayReload;
        if (step > 0) {
            level += step;
        } else if (step < 0) {
            const bool menuLeaving = !menu.visible && menu.state >= kMenuAnimatingFirst &&
                                     menu.state <= kMenuAnimatingLast;
            if (!menuLeaving) level += step;
        }
    }
    bool closed = false;
    if (level < 0) {
        level = 0;
        // A held wipe keeps its negative step and stays at 0.
        if (!hold) step = 1;
        closed = true;
    } else if (level > kClear) {
        level = kClear;
        step = 0;
    }
    if (level < kClear) Cover(target, sheets);
    return closed;
}

// Every tile is inside the screen, so each is one keyed BltFast.
void ScreenWipe::Cover(Surface& target, InterfaceSheets& sheets) const {
    // Level 0 picks part 57 for rows or 65 for columns; level 7 picks 50 or 58.
    const int32_t part = (vertical ? kColumnTilesFirst : kRowTilesFirst) - level;
    const InterfacePart* tile = FindInterfacePart(part);
    RestorableImage& sheet = sheets[tile->sheet];
    if (!sheet.Interface()) return;
    RECT source = tile->rect;
    const DWORD flags = DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT;
    if (vertical) {
        for (int c = 0; c < kTileColumns; ++c) {
            for (int r = 0; r < kTileRows; ++r)
                target.BltFast(c * kTileWidth, r * kTileHeight, sheet.Interface(), &source, flags);
        }
    } else {
        for (int r = 0; r < kTileRows; ++r) {
            for (int c = 0; c < kTileColumns; ++c)
                target.BltFast(c * kTileWidth, r * kTileHeight, sheet.Interface(), &source, flags);
        }
    }
}
