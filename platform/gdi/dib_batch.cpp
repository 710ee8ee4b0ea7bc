/*
 * Keeps a whole-bitmap fill and text ink in one colour pending, so that the 32-bit pixels are
 * written only in WriteInto. Fill starts a batch and AddText merges ink into it. BlackInk answers
 * straight from the ink, and WriteInto or Drop ends the batch.
 */
#include "platform/gdi/dib_batch.h"

#include "platform/ddraw/fill_rows.h"
#include "platform/gdi/ink_pixels.h"

namespace {

bool IsBlack(uint32_t pixel) { return (pixel & 0x00FFFFFFu) == 0; }

}  // namespace

void DibBatch::Fill(int32_t width, int32_t height, uint32_t fill) {
    pending_ = true;
    inked_ = false;
    fill_ = fill;
    width_ = width;
    height_ = height;
}

void DibBatch::AddText(const MonoBitmap& text, int64_t x, int64_t y, uint32_t value) {
    // The first text over the whole bitmap is its ink as it stands.
    if (!inked_ && x == 0 && y == 0 && text.width == width_ && text.height == height_) {
        inkBits_ = text;
    } else {
        // The first piece of partial ink starts from a cleared bitmap, so ink from an earlier
        // batch does not show through.
        if (!inked_) inkBits_.Reset(width_, height_);
        inkBits_.Lay(text, x, y);
    }
    inked_ = true;
    ink_ = value;
}

const MonoBitmap* DibBatch::BlackInk() {
    // A black fill would make every pixel outside the ink black as well, so the ink alone could
    // not list the black pixels.
    if (!pending_ || IsBlack(fill_) || (inked_ && !IsBlack(ink_))) return nullptr;
    if (!inked_) inkBits_.Reset(width_, height_);
    return &inkBits_;
}

void DibBatch::WriteInto(uint8_t* topRow, ptrdiff_t pitch) {
    if (!pending_) return;
    FillRows(topRow, static_cast<size_t>(pitch), width_, height_, 4, fill_);
    if (inked_) WriteInkPixels(topRow, pitch, inkBits_, ink_);
    pending_ = false;
}
