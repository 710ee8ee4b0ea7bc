// Fonts, memory device contexts, DIB sections and what is selected into them.

#include <cstring>

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/dib_black_pixels.h"
#include "platform/gdi/gdi_state.h"
#include "platform/text_coding.h"

namespace {

using Lock = std::lock_guard<std::mutex>;

// The font is realised before it is registered, so a font that cannot be realised never gets a
// handle and creation returns null.
HFONT MakeFont(GdiState& gdi, const LOGFONTA& logFont) {
    auto font = std::make_unique<HFONT__>();
    font->logFont = logFont;
    // The last byte is forced to zero, so the face name ends within LF_FACESIZE even when a
    // caller's LOGFONTA is unterminated.
    font->logFont.lfFaceName[LF_FACESIZE - 1] = '\0';
    if (!gdi.Realise(*font)) return nullptr;
    return gdi.AddFont(std::move(font));
}

// At most LF_FACESIZE - 1 bytes, ending before a double-byte character that would not fit.
void CopyFaceName(const char* face, char (&out)[LF_FACESIZE]) {
    size_t length = 0;
    if (face) {
        for (size_t i = 0; face[i] != '\0';) {
            // A lead byte directly before the terminator counts as one byte, so the scan never
            // reads past the end. With LF_FACESIZE 32, thirty ASCII bytes followed by a
            // double-byte character stop at 30, because 32 > 31.
            const size_t step = IsCp932LeadByte(static_cast<unsigned char>(face[i])) && face[i + 1] != '\0' ? 2 : 1;
            if (i + step > LF_FACESIZE - 1) break;
            i += step;
            length = i;
        }
        std::memcpy(out, face, length);
    }
    out[length] = '\0';
}

bool ValidDibHeader(const BITMAPINFO& info) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    // Only uncompressed 32-bit DIBs with the plain info header pass. BI_BITFIELDS passes only when
    // its masks are exactly red, green, blue from high to low.
    if (h.biSize != kBitmapInfoHeaderSize || h.biPlanes != 1 || h.biBitCount != 32) return false;
    if (h.biCompression == BI_BITFIELDS) {
        const uint8_t* masks = reinterpret_cast<const uint8_t*>(info.bmiColors);
        return ReadPixelValue(masks, 4) == 0x00FF0000 && ReadPixelValue(masks + 4, 4) == 0x0000FF00 &&
               ReadPixelValue(masks + 8, 4) == 0x000000FF;
    }
    return h.biCompression == BI_RGB;
}

}  // namespace

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, const char* face) {
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    lf.lfItalic = static_cast<BYTE>(italic);
    lf.lfUnderline = static_cast<BYTE>(underline);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    CopyFaceName(face, lf.lfFaceName);
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    return MakeFont(gdi, lf);
}

HFONT CreateFontIndirectA(const LOGFONTA* logFont) {
    if (!logFont) return nullptr;
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    return MakeFont(gdi, *logFont);
}

int GetObjectA(HGDIOBJ object, int size, void* out) {
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    const HFONT__* font = gdi.FindFont(object);
    if (!font) return 0;
    constexpr int kSize = static_cast<int>(sizeof(LOGFONTA));
    // A null buffer asks for the size, which is returned without copying.
    if (!out) return kSize;
    // A buffer that is too small gets nothing copied and the call returns 0.
    if (size < kSize) return 0;
    std::memcpy(out, &font->logFont, sizeof(LOGFONTA));
    return kSize;
}

HDC CreateCompatibleDC(HDC) {
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    auto dc = std::make_unique<MemoryDc>();
    // Each DC holds one selection count on its font; SelectObject and DeleteDC move or release it,
    // and DeleteObject refuses a font while the count is above zero.
    dc->font = gdi.DefaultFont();
    if (!dc->font) return nullptr;
    dc->font->selections++;
    AttachBitmap(*dc, *gdi.DefaultBitmap());
    return gdi.AddDc(std::move(dc));
}

BOOL DeleteDC(HDC handle) {
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    MemoryDc* dc = gdi.FindDc(handle);
    if (!dc) return FALSE;
    dc->font->selections--;
    // Stock bitmaps may sit in many DCs at once, so they have no single owner to clear.
    if (!dc->bitmap->stock) dc->bitmap->selectedIn = nullptr;
    gdi.RemoveDc(handle);
    return TRUE;
}

HGDIOBJ GetCurrentObject(HDC handle, UINT type) {
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    const MemoryDc* dc = gdi.FindDc(handle);
    if (!dc) return nullptr;
    if (type == OBJ_FONT) return dc->font;
    if (type == OBJ_BITMAP) return dc->bitmap;
    return nullptr;
}

HGDIOBJ SelectObject(HDC handle, HGDIOBJ object) {
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    MemoryDc* dc = gdi.FindDc(handle);
    if (!dc) return nullptr;
    if (HFONT__* font = gdi.FindFont(object)) {
        HFONT previous = dc->font;
        previous->selections--;
        font->selections++;
        dc->font = font;
        return previous;
    }
    if (HBITMAP__* bitmap = gdi.FindBitmap(object)) {
        // A non-stock bitmap belongs to at most one DC at a time; selecting it into a second DC
        // fails with null.
        if (!bitmap->stock && bitmap->selectedIn && bitmap->selectedIn != handle) return nullptr;
        HBITMAP previous = dc->bitmap;
        // The previous bitmap is released before the new one is claimed, so reselecting the same
        // bitmap into the same DC leaves it owned by that DC.
        if (!previous->stock) previous->selectedIn = nullptr;
        if (!bitmap->stock) bitmap->selectedIn = handle;
        AttachBitmap(*dc, *bitmap);
        return previous;
    }
    return nullptr;
}

BOOL DeleteObject(HGDIOBJ object) {
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    if (HFONT__* font = gdi.FindFont(object)) {
        // Deleting a stock object succeeds and does nothing.
        if (font->stock) return TRUE;
        // A font still selected into any DC is kept, and the call fails.
        if (font->selections > 0) return FALSE;
        gdi.RemoveFont(font);
        return TRUE;
    }
    if (HBITMAP__* bitmap = gdi.FindBitmap(object)) {
        if (bitmap->stock) return TRUE;
        if (bitmap->selectedIn) return FALSE;
        gdi.RemoveBitmap(bitmap);
        return TRUE;
    }
    return FALSE;
}

int SetMapMode(HDC handle, int mode) {
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    MemoryDc* dc = gdi.FindDc(handle);
    // Only MM_TEXT is accepted; any other mode fails with 0 and leaves the DC as it was.
    if (!dc || mode != MM_TEXT) return 0;
    const int previous = dc->mapMode;
    dc->mapMode = mode;
    return previous;
}

COLORREF SetTextColor(HDC handle, COLORREF color) {
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    MemoryDc* dc = gdi.FindDc(handle);
    // 0xFFFFFFFF is CLR_INVALID, the failure value GDI uses here.
    if (!dc) return 0xFFFFFFFFu;
    const COLORREF previous = dc->textColor;
    // Only the three RGB bytes are kept, so the high byte never reaches PixelOf.
    dc->textColor = color & 0x00FFFFFFu;
    return previous;
}

int SetBkMode(HDC handle, int mode) {
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    MemoryDc* dc = gdi.FindDc(handle);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    const int previous = dc->bkMode;
    dc->bkMode = mode;
    return previous;
}

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    if (bits) *bits = nullptr;
    // bits is cleared first, so it is null after every failure.
    if (!info || usage != DIB_RGB_COLORS || section != nullptr || !ValidDibHeader(*info)) return nullptr;
    const int64_t width = info->bmiHeader.biWidth;
    // A negative height means the rows run top-down; the size uses its magnitude.
    const int64_t height = info->bmiHeader.biHeight < 0 ? -static_cast<int64_t>(info->bmiHeader.biHeight)
                                                        : info->bmiHeader.biHeight;
    if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide) return nullptr;
    const uint64_t bytes = static_cast<uint64_t>(width) * static_cast<uint64_t>(height) * 4;
    // For example, 1024 × 768 × 4 = 3,145,728 bytes, computed in 64 bits and checked before
    // anything is allocated.
    if (bytes > kMaxSurfaceBytes) return nullptr;
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    HBITMAP bitmap = gdi.AddDibSection(bytes);
    if (!bitmap) return nullptr;
    bitmap->width = static_cast<int32_t>(width);
    bitmap->height = static_cast<int32_t>(height);
    bitmap->stride = static_cast<int32_t>(width * 4);
    bitmap->topDown = info->bmiHeader.biHeight < 0;
    if (bits) {
        *bits = bitmap->memory.get();
        bitmap->memoryZero = false;  // the caller may write into it
    }
    return bitmap;
}

BOOL GdiFlush() {
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    gdi.FlushBatches();
    return TRUE;
}

const MonoBitmap* GetDibBlackPixels(HBITMAP handle) {
    GdiState& gdi = GdiState::Get();
    Lock lock(gdi.Mutex());
    HBITMAP__* bitmap = gdi.FindBitmap(handle);
    if (!bitmap || bitmap->stock) return nullptr;
    // Black ink over a fill that is not black is answered without a flush; otherwise the batch is
    // written so that the pixels can be read.
    if (const MonoBitmap* ink = bitmap->batch.BlackInk()) return ink;
    FlushBatch(*bitmap);
    MonoBitmap& black = bitmap->blackPixels;
    black.Reset(bitmap->width, bitmap->height);
    for (int32_t y = 0; y < bitmap->height; ++y) {
        // Rows are stepped from TopRow by RowStep, so bit row y is the y-th row from the top.
        const uint8_t* row = bitmap->TopRow() + y * bitmap->RowStep();
        for (int32_t x = 0; x < bitmap->width; ++x) {
            // The alpha byte is ignored, so any pixel with zero colour counts as black.
            if ((ReadPixelValue(row + 4 * x, 4) & 0x00FFFFFFu) == 0) black.FillBand(x, x + 1, y, 1);
        }
    }
    return &black;
}
