#pragma once
// Copies that may hang over the target's edges: only the part on the target is copied, as
// a user expects of a sprite at a screen edge (DirectDraw itself refuses such a copy).

#include "media/surface.h"

// Cuts from the source rectangle what would land outside the target's (0, 0, width,
// height) when copied to (x, y), moving (x, y) by the same amounts. False when nothing is
// left or the target has no surface.
bool ClipToTarget(Surface& target, LONG& x, LONG& y, RECT& sourceRect);

// BltFast of the visible part of the source rectangle (null: the whole source) with the
// given flags; false when nothing is visible or the copy failed.
bool BltFastClipped(Surface& target, LONG x, LONG y, Surface& source, const RECT* sourceRect, DWORD flags);
