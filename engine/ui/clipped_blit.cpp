/*
 * Clips a copy to the target's bounds, trimming the source rectangle and shifting the destination
 * by the same amounts, then performs the fast copy.
 */
#include "engine/ui/clipped_blit.h"

#include <algorithm>
#include <cstdint>

bool ClipToTarget(Surface& target, LONG& x, LONG& y, RECT& sourceRect) {
    RECT bounds;
    if (FAILED(target.GetRect(&bounds))) return false;
    // In 64 bits: positions come from scripts and may be anywhere.
    const int64_t width = int64_t{sourceRect.right} - sourceRect.left;
    const int64_t height = int64_t{sourceRect.bottom} - sourceRect.top;
    const int64_t cutLeft = std::max<int64_t>(0, -int64_t{x});
    const int64_t cutTop = std::max<int64_t>(0, -int64_t{y});
    const int64_t cutRight = std::max<int64_t>(0, int64_t{x} + width - bounds.right);
    const int64_t cutBottom = std::max<int64_t>(0, int64_t{y} + height - bounds.bottom);
    // Example: width 80, x -30 on a 640-wide target cuts 30 from the left and moves x to 0. A
    // width of 0 or less always returns false.
    if (cutLeft + cutRight >= width || cutTop + cutBottom >= height) return false;
    sourceRect.left += static_cast<LONG>(cutLeft);
    sourceRect.top += static_cast<LONG>(cutTop);
    sourceRect.right -= static_cast<LONG>(cutRight);
    sourceRect.bottom -= static_cast<LONG>(cutBottom);
    // After clipping x and y are 0 or more, so the DWORD casts below keep their values.
    x = static_cast<LONG>(int64_t{x} + cutLeft);
    y = static_cast<LONG>(int64_t{y} + cutTop);
    return true;
}

bool BltFastClipped(Surface& target, LONG x, LONG y, Surface& source, const RECT* sourceRect, DWORD flags) {
    RECT part;
    if (sourceRect) {
        part = *sourceRect;
    } else if (FAILED(source.GetRect(&part))) {
        return false;
    }
    if (!ClipToTarget(target, x, y, part)) return false;
    return target.BltFast(static_cast<DWORD>(x), static_cast<DWORD>(y), source.Interface(), &part, flags) == DD_OK;
}
