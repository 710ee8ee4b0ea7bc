#pragma once
// The objects behind the GDI handles and the one process-wide state that owns them: the
// handle tables, FreeType, the open font files, the realised fonts, the ink cache and the
// glyph cache. Every GDI call holds the state's lock for its whole length.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gdi/dib_batch.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/glyph_cache.h"
#include "platform/gdi/ink_cache.h"
#include "platform/gdi/realised_font.h"

struct HFONT__ {
    LOGFONTA logFont;  // as asked for
    std::shared_ptr<RealisedFont> realised;
    std::string family;  // what the face resolved to
    int selections = 0;  // device contexts it is selected into
    bool stock = false;
};

struct HBITMAP__ {
    std::unique_ptr<uint8_t[]> memory;
    size_t capacity = 0;  // bytes of memory
    // All of memory is 0: nothing wrote into it, nor was it handed out, since it was cleared.
    bool memoryZero = true;
    int32_t width = 0;
    int32_t height = 0;
    int32_t stride = 0;  // bytes a row in memory
    bool topDown = true;
    HDC selectedIn = nullptr;
    bool stock = false;
    DibBatch batch;          // what memory does not show yet
    MonoBitmap blackPixels;  // read from memory for GetDibBlackPixels

    // The first byte of the top row and the step from a row to the one below it.
    uint8_t* TopRow() const {
        return topDown ? memory.get() : memory.get() + static_cast<size_t>(height - 1) * static_cast<size_t>(stride);
    }
    ptrdiff_t RowStep() const { return topDown ? stride : -static_cast<ptrdiff_t>(stride); }
};

// A memory device context: the pixel fields of HDC__ describe its selected bitmap.
struct MemoryDc : HDC__ {
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    COLORREF textColor = 0;
    int bkMode = OPAQUE;
    int mapMode = MM_TEXT;
};

class GdiState {
public:
    static GdiState& Get();

    std::mutex& Mutex() { return mutex_; }

    // The live object behind a handle, or null.
    HFONT__* FindFont(HGDIOBJ handle) const;
    HBITMAP__* FindBitmap(HGDIOBJ handle) const;
    MemoryDc* FindDc(HDC handle) const;

    // Takes ownership and returns the handle.
    HFONT AddFont(std::unique_ptr<HFONT__> font);
    HBITMAP AddBitmap(std::unique_ptr<HBITMAP__> bitmap);
    HDC AddDc(std::unique_ptr<MemoryDc> dc);
    void RemoveFont(HFONT font) { fonts_.erase(font); }
    // The bitmap is kept, with its memory, for a later DIB section of about its size.
    void RemoveBitmap(HBITMAP bitmap);
    void RemoveDc(HDC dc) { dcs_.erase(dc); }

    HFONT DefaultFont();
    HBITMAP DefaultBitmap();

    // Makes the font object's realised font from its LOGFONTA; false when no font file
    // can be found or opened.
    bool Realise(HFONT__& font);

    // A new bitmap with at least that many bytes of zero-filled memory, its other fields
    // as constructed: a kept one when one fits, else a new one. Null when there is not
    // enough memory.
    HBITMAP AddDibSection(size_t bytes);
    // Writes every bitmap's batched drawing into its memory.
    void FlushBatches();

    InkCache& Ink() { return ink_; }
    // The kept glyphs while the ink cache is on, else null.
    GlyphCache* Glyphs() { return ink_.Enabled() ? &glyphs_ : nullptr; }
    // Switches the ink cache and the glyph cache; switching off drops what they kept.
    void SetCachesEnabled(bool on);
    // A picture kept between calls so drawing does not allocate each time.
    MonoBitmap& Scratch() { return scratch_; }

private:
    GdiState();
    FontFile* OpenFile(const std::string& path, int index);

    std::mutex mutex_;
    FT_Library library_ = nullptr;
    std::unordered_map<const void*, std::unique_ptr<HFONT__>> fonts_;
    std::unordered_map<const void*, std::unique_ptr<HBITMAP__>> bitmaps_;
    std::unordered_map<const void*, std::unique_ptr<MemoryDc>> dcs_;
    HFONT defaultFont_ = nullptr;
    HBITMAP defaultBitmap_ = nullptr;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFile>> files_;
    // Realised fonts stay alive while a font object uses them, and the most recent ones a
    // while longer, as fonts are made anew for every change of size or style.
    std::deque<std::shared_ptr<RealisedFont>> recentFonts_;
    // Deleted DIB sections with their memory and their table entries: drawing a text makes
    // and deletes one every time, and reusing them allocates nothing.
    std::vector<decltype(bitmaps_)::node_type> spareDibs_;
    InkCache ink_{size_t{8} << 20};
    GlyphCache glyphs_{size_t{8} << 20};
    MonoBitmap scratch_;
};

// The bitmap's pixels become the context's drawing surface.
void AttachBitmap(MemoryDc& dc, HBITMAP__& bitmap);
// Writes the bitmap's batched drawing into its memory.
void FlushBatch(HBITMAP__& bitmap);
