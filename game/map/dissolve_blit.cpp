#include "game/map/dissolve_blit.h"

#include <algorithm>

#include "media/blit/blt_params.h"

void DrawDissolve(Surface& target, int32_t x, int32_t y, Surface& source, const RECT& sourceRect, uint32_t colorKey,
                  int32_t first, int32_t last) {
    if (!source.Interface()) return;
    // The dispatcher cuts the rectangles to both surfaces; x and y are screen points, far
    // from the 32-bit ends, so the far edges fit.
    RECT dest{x, y, x + (sourceRect.right - sourceRect.left), y + (sourceRect.bottom - sourceRect.top)};
    RECT from = sourceRect;
    BltParams params;
    params.op = BltOpTile;
    params.colorKey = colorKey;
    for (int32_t pattern = std::max(first, 0); pattern < std::min(last, kDissolvePatterns); ++pattern) {
        params.level = pattern;
        target.BltDispatch(&params, &dest, &source, nullptr, &from);
    }
}
