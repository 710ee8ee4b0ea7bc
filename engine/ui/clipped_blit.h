#pragma once
// Copies of a source rectangle to a point of a target, cut to the target's surface first
// (the DirectDraw stand-in refuses rectangles that reach outside a surface): a keyed copy,
// and a dissolve that copies only the first levels of the ordered tile pattern.

#include <cstdint>

#include "media/surface.h"

// Cuts the copy of source to (x, y) to the target; dest receives the target rectangle.
// False when nothing of it lies on the target.
bool ClipToTarget(Surface& target, LONG x, LONG y, RECT& source, RECT& dest);
// Blt with the source's colour key; false when nothing was copied.
bool DrawKeyedClipped(Surface& target, LONG x, LONG y, Surface& source, RECT sourceRect);
// The tile levels 0 to levels - 1 (at most 8) of the source, skipping pixels equal to key.
bool DrawFadedClipped(Surface& target, LONG x, LONG y, Surface& source, RECT sourceRect, uint32_t key,
                      int levels);
