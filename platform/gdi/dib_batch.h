#pragma once
// The drawing into a DIB section that its memory does not show yet. GDI batches drawing
// into DIB sections until GdiFlush; this one batches what the text renderer draws: a fill
// of the whole bitmap, then text in one colour, kept as the text's 1-bit ink. The pure-black
// pixels are then read from that ink, and no 32-bit pixel is written unless the batch is
// flushed.

#include <cstddef>
#include <cstdint>

#include "platform/gdi/mono_bitmap.h"

class DibBatch {
public:
    bool Pending() const { return pending_; }
    // The whole bitmap of that size becomes the pixel value `fill`; what was batched before
    // is dropped.
    void Fill(int32_t width, int32_t height, uint32_t fill);
    // Whether text drawn in that pixel value can join the batch.
    bool Takes(uint32_t value) const { return pending_ && (!inked_ || value == ink_); }
    // Adds the text's ink with its top-left corner at (x, y), drawn in value (one the batch
    // takes).
    void AddText(const MonoBitmap& text, int64_t x, int64_t y, uint32_t value);
    // The pure-black pixels (low 24 bits 0) when the batch holds them as its ink: no ink or
    // black ink, on a fill that is not black. Null otherwise.
    const MonoBitmap* BlackInk();
    // Writes the fill and the ink into the 32-bit pixels whose top row starts at topRow, rows
    // pitch bytes apart, and empties the batch.
    void WriteInto(uint8_t* topRow, ptrdiff_t pitch);
    // Empties the batch without writing it.
    void Drop() { pending_ = false; }

private:
    bool pending_ = false;
    bool inked_ = false;
    uint32_t fill_ = 0;
    uint32_t ink_ = 0;
    int32_t width_ = 0;  // the bitmap's
    int32_t height_ = 0;
    MonoBitmap inkBits_;  // of the bitmap's size once there is ink
};
