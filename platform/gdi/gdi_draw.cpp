// Drawing into memory device contexts: the white fill, text and its measure.

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/ddraw/fill_rows.h"
#include "platform/gdi/gdi_state.h"
#include "platform/rect.h"

namespace {

using Lock = std::lock_guard<std::mutex>;

struct Box {
    int64_t left, top, right, bottom;
    bool Empty() const { return right <= left || bottom <= top; }
};

Box Overlap(const Box& a, const Box& b) {
    return Box{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}

Box Whole(const MemoryDc& dc) { return Box{0, 0, dc.width, dc.height}; }

uint8_t* PixelAt(const MemoryDc& dc, int64_t x, int64_t y) { return dc.bits + y * dc.pitch + x * 4; }

void FillBox(const MemoryDc& dc, const Box& box, uint32_t value) {
    FillRows(PixelAt(dc, box.left, box.top), static_cast<size_t>(dc.pitch), static_cast<int32_t>(box.right - box.left),
             static_cast<int32_t>(box.bottom - box.top), 4, value);
}

uint32_t PixelOf(const MemoryDc& dc, COLORREF color) {
    return dc.layout.Pack(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF, 0);
}

// The eight pixels of one ink byte (most significant bit first) that are set become value.
void PutInkByte(uint32_t* pixels, unsigned bits, int32_t count, uint32_t value) {
#if defined(__SSE2__)
    if (count == 8) {
        const __m128i first = _mm_set_epi32(0x10, 0x20, 0x40, 0x80);
        const __m128i second = _mm_set_epi32(0x01, 0x02, 0x04, 0x08);
        const __m128i spread = _mm_set1_epi32(static_cast<int>(bits));
        const __m128i colour = _mm_set1_epi32(static_cast<int>(value));
        for (int half = 0; half < 2; ++half) {
            const __m128i select = half == 0 ? first : second;
            const __m128i set = _mm_cmpeq_epi32(_mm_and_si128(spread, select), select);
            auto* out = reinterpret_cast<__m128i*>(pixels + 4 * half);
            _mm_storeu_si128(out, _mm_or_si128(_mm_and_si128(set, colour), _mm_andnot_si128(set, _mm_loadu_si128(out))));
        }
        return;
    }
#endif
    for (int32_t bit = 0; bit < count; ++bit) {
        if (bits & (0x80u >> bit)) pixels[bit] = value;
    }
}

// Writes value wherever the ink is set; the ink covers the box.
void PutInk(const MemoryDc& dc, const Box& box, const MonoBitmap& ink, uint32_t value) {
    for (int32_t y = 0; y < ink.height; ++y) {
        const uint8_t* bits = ink.bits.data() + static_cast<size_t>(y) * ink.pitch;
        auto* row = reinterpret_cast<uint32_t*>(PixelAt(dc, box.left, box.top + y));
        for (int32_t byte = 0; byte < ink.pitch; ++byte) {
            if (bits[byte] != 0) PutInkByte(row + byte * 8, bits[byte], std::min(8, ink.width - byte * 8), value);
        }
    }
}

size_t TextLength(const char* text, int count) { return count < 0 ? std::strlen(text) : static_cast<size_t>(count); }

}  // namespace

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC, int, int, DWORD rop) {
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    const MemoryDc* dc = gdi.FindDc(dest);
    if (!dc || rop != WHITENESS) return FALSE;
    const Box box = Overlap(Box{x, y, int64_t{x} + width, int64_t{y} + height}, Whole(*dc));
    if (!box.Empty()) FillBox(*dc, box, PixelOf(*dc, RGB(255, 255, 255)));
    return TRUE;
}

int DrawTextA(HDC handle, const char* text, int count, RECT* rect, UINT format) {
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
    if (clip.Empty()) return font.Height();

    if (dc->bkMode == OPAQUE) {
        const Box cell{area.left, area.top, area.left + font.TextWidth(bytes), area.top + font.Height()};
        const Box background = Overlap(cell, clip);
        if (!background.Empty()) FillBox(*dc, background, PixelOf(*dc, RGB(255, 255, 255)));
    }
    InkKey key{font.Realisation(), static_cast<int32_t>(clip.right - clip.left),
               static_cast<int32_t>(clip.bottom - clip.top), area.left - clip.left, area.top - clip.top,
               std::string(bytes)};
    const MonoBitmap* ink = gdi.Ink().Find(key);
    if (!ink) {
        MonoBitmap& fresh = gdi.Scratch();
        fresh.Reset(key.width, key.height);
        font.DrawInk(bytes, key.originX, key.originY, fresh, gdi.Glyphs());
        gdi.Ink().Store(key, fresh);
        ink = &fresh;
    }
    PutInk(*dc, clip, *ink, PixelOf(*dc, dc->textColor));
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
