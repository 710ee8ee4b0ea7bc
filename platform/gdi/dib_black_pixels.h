#pragma once
// What this GDI adds for the text renderer: the pure-black pixels of a DIB section (those
// whose low 24 bits are 0), one bit a pixel, rows from the top. When the bitmap holds only
// a fill that is not black with text drawn in black on it, they come from the text's ink,
// still batched: no 32-bit pixel is written or read. Otherwise the batch is flushed and
// they are read from the pixels.

#include "platform/gdi/gdi_text.h"
#include "platform/gdi/mono_bitmap.h"

// Null for anything but a DIB section. The picture stays valid until the next GDI call
// that draws into the bitmap or deletes it.
const MonoBitmap* GetDibBlackPixels(HBITMAP bitmap);
