#include "engine/ui/clipped_blit.h"

#include <algorithm>

#include "media/blit/tile_routines.h"

namespace {

constexpr int kTileLevels = 8;

}  // namespace

bool ClipToTarget(Surface& target, LONG x, LONG y, RECT& source, RECT& dest) {
    RECT bounds{};
    if (FAILED(target.GetRect(&bounds))) return false;
    dest = RECT{x, y, x + (source.right - source.left), y + (source.bottom - source.top)};
    if (dest.left < bounds.left) {
        source.left += bounds.left - dest.left;
        dest.left = bounds.left;
    }
    if (dest.top < bounds.top) {
        source.top += bounds.top - dest.top;
        dest.top = bounds.top;
    }
    if (dest.right > bounds.right) {
        source.right -= dest.right - bounds.right;
        dest.right = bounds.right;
    }
    if (dest.bottom > bounds.bottom) {
        source.bottom -= dest.bottom - bounds.bottom;
        dest.bottom = bounds.bottom;
    }
    return dest.left < dest.right && dest.top < dest.bottom;
}

bool DrawKeyedClipped(Surface& target, LONG x, LONG y, Surface& source, RECT sourceRect) {
    if (!source.Interface()) return false;
    RECT dest{};
    if (!ClipToTarget(target, x, y, sourceRect, dest)) return false;
    return target.Blt(&dest, source.Interface(), &sourceRect, DDBLT_KEYSRC | DDBLT_WAIT, nullptr) == DD_OK;
}

bool DrawFadedClipped(Surface& target, LONG x, LONG y, Surface& source, RECT sourceRect, uint32_t key,
                      int levels) {
    if (!source.Interface()) return false;
    RECT dest{};
    if (!ClipToTarget(target, x, y, sourceRect, dest)) return false;
    bool drawn = false;
    for (int level = 0; level < std::min(levels, kTileLevels); ++level) {
        drawn = Tile32(target, dest.left, dest.top, source, &sourceRect, key, level) || drawn;
    }
    return drawn;
}
