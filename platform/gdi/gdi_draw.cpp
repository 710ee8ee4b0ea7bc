// Drawing into memory device contexts: the white fill, text and its measure.

#include <algorithm>
#include <cstring>

#include "platform/ddraw/fill_rows.h"
#include "platform/gdi/gdi_state.h"
#include "platform/gdi/ink_pixels.h"
#include "platform/rect.h"

namespace {

using Lock = std::lock_guard<std::mutex>;

// Half-open and held in 64 bits, so that x + width built from int arguments cannot overflow.
struct Box {
    int64_t left, top, right, bottom;
    bool Empty() const { return right <= left || bottom <= top; }
};

// With no overlap the result is inverted rather than zero, so callers test Empty.
Box Overlap(const Box& a, const Box& b) {
    return Box{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}

Box Whole(const MemoryDc& dc) { return Box{0, 0, dc.width, dc.height}; }

// Rows are pitch bytes apart at 4 bytes a pixel; the caller keeps (x, y) inside the bitmap.
uint8_t* PixelAt(const MemoryDc& dc, int64_t x, int64_t y) { return dc.bits + y * dc.pitch + x * 4; }

void FillBox(const MemoryDc& dc, const Box& box, uint32_t value) {
    FillRows(PixelAt(dc, box.left, box.top), static_cast<size_t>(dc.pitch), static_cast<int32_t>(box.right - box.left),
             static_cast<int32_t>(box.bottom - box.top), 4, value);
}

uint32_t PixelOf(const MemoryDc& dc, COLORREF color) {
    // A COLORREF is laid out 0x00BBGGRR, so red is the low byte; the layout then packs it into the
    // DC's pixel order.
    return dc.layout.Pack(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, 0);
}

// The bitmap's memory made to show all that was drawn, before drawing straight into it.
void DrawIntoMemory(const MemoryDc& dc) {
    // The pending batch is written first, so that the direct drawing lands on top of it instead of
    // being covered when the batch is written later.
    FlushBatch(*dc.bitmap);
    dc.bitmap->memoryZero = false;
}

bool CoversBitmap(const MemoryDc& dc, const Box& box) {
    return box.left == 0 && box.top == 0 && box.right == dc.width && box.bottom == dc.height;
}

size_t TextLength(const char* text, int count) { return count < 0 ? std::strlen(text) : static_cast<size_t>(count); }

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC, int, int, DWORD rop) {
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    const MemoryDc* dc = gdi.FindDc(dest);
    // Only WHITENESS is handled, and the source DC is ignored.
    if (!dc || rop != WHITENESS) return FALSE;
    const Box box = Overlap(Box{x, y, int64_t{x} + width, int64_t{y} + height}, Whole(*dc));
    if (box.Empty()) return TRUE;
    const uint32_t white = PixelOf(*dc, RGB(255, 255, 255));
    // A white fill over the whole of a non-stock bitmap only starts a new batch and drops the old
    // one: BitBlt(dc, 0, 0, w, h) on a w×h bitmap writes no pixel.
    if (CoversBitmap(*dc, box) && !dc->bitmap->stock) {
        dc->bitmap->batch.Fill(dc->width, dc->height, white);
        return TRUE;
    }
    DrawIntoMemory(*dc);
    FillBox(*dc, box, white);
    return TRUE;
}

int DrawTextA(HDC handle, const char* text, int count, RECT* rect, UINT format) {
    // Any format bit other than DT_BOTTOM makes the call fail with 0.
    if (!text || !rect || (format & ~DT_BOTTOM) != 0) return 0;
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    const MemoryDc* dc = gdi.FindDc(handle);
    if (!dc) return 0;
    const std::string_view bytes(text, TextLength(text, count));
    if (bytes.empty()) return 0;
    RealisedFont& font = *dc->font->realised;
    const Box area{rect->left, rect->top, rect->right, rect->bottom};
    const Box clip = Overlap(area, Whole(*dc));
    // Text that is clipped away entirely still reports the line height.
    if (clip.Empty()) return font.Height();

    // Text in one colour over a fill of the whole bitmap stays batched as its ink.
    const uint32_t value = PixelOf(*dc, dc->textColor);
    DibBatch& batch = dc->bitmap->batch;
    // OPAQUE text fills its background straight into memory, so it never joins the batch.
    const bool batched = dc->bkMode == TRANSPARENT && batch.Takes(value);
    if (!batched) DrawIntoMemory(*dc);
    if (dc->bkMode == OPAQUE) {
        const Box cell{area.left, area.top, area.left + font.TextWidth(bytes), area.top + font.Height()};
        const Box background = Overlap(cell, clip);
        if (!background.Empty()) FillBox(*dc, background, PixelOf(*dc, RGB(255, 255, 255)));
    }
    // The key holds the clip's size and the text origin relative to the clip. A rect at left -5
    // clipped to 0 gives originX -5, so the same text under the same clip reuses its ink.
    InkKey key{font.Realisation(),
               static_cast<int32_t>(clip.right - clip.left),
               static_cast<int32_t>(clip.bottom - clip.top),
               area.left - clip.left,
               area.top - clip.top,
               std::string(bytes)};
    const MonoBitmap* ink = gdi.Ink().Find(key);
    if (!ink) {
        // Drawn into the shared scratch bitmap, then stored; ink points at the scratch bitmap only
        // for the rest of this call.
        MonoBitmap& fresh = gdi.Scratch();
        fresh.Reset(key.width, key.height);
        font.DrawInk(bytes, key.originX, key.originY, fresh, gdi.Glyphs());
        gdi.Ink().Store(key, fresh);
        ink = &fresh;
    }
    if (batched) {
        batch.AddText(*ink, clip.left, clip.top, value);
    } else {
        WriteInkPixels(PixelAt(*dc, clip.left, clip.top), dc->pitch, *ink, value);
    }
    return font.Height();
}

BOOL GetTextExtentPoint32A(HDC handle, const char* text, int count, SIZE* size) {
    if (!text || !size || count < 0) return FALSE;
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    const MemoryDc* dc = gdi.FindDc(handle);
    if (!dc) return FALSE;
    RealisedFont& font = *dc->font->realised;
    const int64_t width = font.TextWidth(std::string_view(text, static_cast<size_t>(count)));
    // Clamped so that very wide text cannot wrap to a negative LONG.
    size->cx = static_cast<LONG>(std::min<int64_t>(width, INT32_MAX));
    size->cy = font.Height();
    return TRUE;
}

BOOL IntersectRect(RECT* out, const RECT* a, const RECT* b) {
    if (!out || !a || !b) return FALSE;
    // Empty as GDI sees it: sides compared, not a wrapped width.
    const RECT r = RectIntersection(*a, *b);
    const bool empty = r.right <= r.left || r.bottom <= r.top;
    *out = empty ? RECT{} : r;
    return empty ? FALSE : TRUE;
}
