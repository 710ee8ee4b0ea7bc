/*
 * Keeps the process-wide GDI state: tables that own the font, bitmap and memory-DC objects, keyed
 * by each object's own address, which also serves as its handle. It also holds the FreeType
 * library, the font files opened once per path and index, and a short most-recent-first list of
 * realised fonts. Deleted DIB sections are parked with their memory and map nodes so the next DIB
 * section of similar size reuses them. Batched drawing reaches a bitmap's memory only through
 * FlushBatch, which also marks that memory as no longer known to be zero.
 */
#include "platform/gdi/gdi_state.h"

#include FT_DRIVER_H
#include FT_MODULE_H

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/gdi/face_resolver.h"

namespace {

// The most realised fonts kept alive by recentFonts_ alone; font objects hold theirs through
// shared_ptr for as long as they live.
constexpr size_t kRecentFonts = 8;
// The most deleted DIB sections parked at once; parking another drops the oldest.
constexpr size_t kSpareDibBlocks = 4;
// Bitmaps with more than 4 MiB of memory are freed on delete rather than parked.
constexpr size_t kLargestSpareDib = size_t{4} << 20;

// Turns a LOGFONTA height or width into pixels per em from its magnitude, widened to 64 bits so
// negating any LONG is exact. For example -20 gives 20, 0 gives whenZero, and anything above
// kMaxPpem gives kMaxPpem.
int32_t PpemOf(LONG value, int32_t whenZero) {
    const int64_t magnitude = value < 0 ? -static_cast<int64_t>(value) : value;
    if (magnitude == 0) return whenZero;
    return static_cast<int32_t>(std::clamp<int64_t>(magnitude, 1, kMaxPpem));
}

}  // namespace

GdiState& GdiState::Get() {
    // Lives to the end of the process: fonts may be used from static destructors.
    static GdiState* state = new GdiState();
    return *state;
}

// The glyph cache has no switch of its own; Glyphs() hides it while the ink cache is off, so it is
// emptied here.
void GdiState::SetCachesEnabled(bool on) {
    ink_.SetEnabled(on);
    if (!on) glyphs_.Clear();
}

GdiState::GdiState() {
    if (FT_Init_FreeType(&library_) == 0) {
        // The classic TrueType interpreter, whatever FREETYPE_PROPERTIES says, so that the
        // bilevel hinting never changes with the environment.
        FT_UInt version = TT_INTERPRETER_VERSION_35;
        FT_Property_Set(library_, "truetype", "interpreter-version", &version);
    } else {
        // With no library, OpenFile returns null, so every Realise fails.
        library_ = nullptr;
    }
}

HFONT__* GdiState::FindFont(HGDIOBJ handle) const {
    auto it = fonts_.find(handle);
    return it == fonts_.end() ? nullptr : it->second.get();
}

HBITMAP__* GdiState::FindBitmap(HGDIOBJ handle) const {
    auto it = bitmaps_.find(handle);
    return it == bitmaps_.end() ? nullptr : it->second.get();
}

MemoryDc* GdiState::FindDc(HDC handle) const {
    auto it = dcs_.find(handle);
    return it == dcs_.end() ? nullptr : it->second.get();
}

// The object's address is its handle, so handles stay distinct among live objects.
HFONT GdiState::AddFont(std::unique_ptr<HFONT__> font) {
    HFONT handle = font.get();
    fonts_.emplace(handle, std::move(font));
    return handle;
}

HBITMAP GdiState::AddBitmap(std::unique_ptr<HBITMAP__> bitmap) {
    HBITMAP handle = bitmap.get();
    bitmaps_.emplace(handle, std::move(bitmap));
    return handle;
}

HDC GdiState::AddDc(std::unique_ptr<MemoryDc> dc) {
    HDC handle = dc.get();
    dcs_.emplace(handle, std::move(dc));
    return handle;
}

// Unknown handles are ignored. Stock and large bitmaps are destroyed outright. Any other is moved,
// map node and all, into spareDibs_, keeping its memory and address.
void GdiState::RemoveBitmap(HBITMAP bitmap) {
    auto it = bitmaps_.find(bitmap);
    if (it == bitmaps_.end()) return;
    HBITMAP__& b = *it->second;
    if (b.stock || b.capacity > kLargestSpareDib) {
        bitmaps_.erase(it);
        return;
    }
    // Its memory stays as it is: a batch never written leaves it zero.
    b.batch.Drop();
    // The oldest parked bitmap sits at the front; erasing it frees that bitmap.
    if (spareDibs_.size() == kSpareDibBlocks) spareDibs_.erase(spareDibs_.begin());
    spareDibs_.push_back(bitmaps_.extract(it));
}

// Takes the first parked bitmap whose capacity is from bytes up to twice bytes. For a request of
// 1000, capacities 1000 to 2000 fit and 2500 does not. A reused one comes back under its old
// handle value.
HBITMAP GdiState::AddDibSection(size_t bytes) {
    for (auto it = spareDibs_.begin(); it != spareDibs_.end(); ++it) {
        HBITMAP__& b = *it->mapped();
        if (b.capacity < bytes || b.capacity > 2 * bytes) continue;
        // Memory is cleared only when drawing was flushed into it or it was handed out since the
        // last clear.
        if (!b.memoryZero) std::memset(b.memory.get(), 0, b.capacity);
        b.memoryZero = true;
        b.width = b.height = b.stride = 0;
        b.topDown = true;
        b.selectedIn = nullptr;
        HBITMAP handle = &b;
        bitmaps_.insert(std::move(*it));
        spareDibs_.erase(it);
        return handle;
    }
    auto bitmap = std::make_unique<HBITMAP__>();
    // Value-initialised, so new memory starts zero. Capacity is exactly the request, and the
    // caller sets the size fields.
    bitmap->memory.reset(new (std::nothrow) uint8_t[bytes]());
    if (!bitmap->memory) return nullptr;
    bitmap->capacity = bytes;
    return AddBitmap(std::move(bitmap));
}

void GdiState::FlushBatches() {
    for (auto& entry : bitmaps_) FlushBatch(*entry.second);
}

// Made once, from a LOGFONTA at its defaults, where height 0 gives an em of 16. If realising
// fails, null is returned and the next call tries again.
HFONT GdiState::DefaultFont() {
    if (!defaultFont_) {
        auto font = std::make_unique<HFONT__>();
        font->stock = true;
        if (Realise(*font)) defaultFont_ = AddFont(std::move(font));
    }
    return defaultFont_;
}

HBITMAP GdiState::DefaultBitmap() {
    if (!defaultBitmap_) {
        auto bitmap = std::make_unique<HBITMAP__>();
        // Zero-filled; capacity stays 0. Being stock, it is never parked.
        bitmap->memory = std::make_unique<uint8_t[]>(4);
        bitmap->width = bitmap->height = 1;
        bitmap->stride = 4;
        bitmap->stock = true;
        defaultBitmap_ = AddBitmap(std::move(bitmap));
    }
    return defaultBitmap_;
}

FontFile* GdiState::OpenFile(const std::string& path, int index) {
    auto key = std::make_pair(path, index);
    if (auto it = files_.find(key); it != files_.end()) return it->second.get();
    if (!library_) return nullptr;
    // Ids start at 1 and follow the table's size. Files are only ever added, so each id is
    // distinct, and it becomes part of every cache key through FontRealisation. A failed open is
    // not stored, so it is tried again next time.
    std::unique_ptr<FontFile> file = FontFile::Open(library_, path, index, static_cast<uint32_t>(files_.size() + 1));
    FontFile* opened = file.get();
    if (file) files_.emplace(std::move(key), std::move(file));
    return opened;
}

bool GdiState::Realise(HFONT__& font) {
    const LOGFONTA& lf = font.logFont;
    // The face name need not be NUL-terminated, so at most LF_FACESIZE bytes are read.
    const std::string_view face(lf.lfFaceName, strnlen(lf.lfFaceName, LF_FACESIZE));
    ResolvedFace resolved;
    if (!ResolveFace(face, resolved)) return false;
    FontFile* file = OpenFile(resolved.file, resolved.index);
    if (!file) return false;
    FontRealisation wanted;
    wanted.fileId = file->Id();
    wanted.yPpem = PpemOf(lf.lfHeight, 16);
    // A nonzero width counts double. For lfWidth 8, xPpem is 16, capped at kMaxPpem.
    wanted.xPpem = lf.lfWidth == 0
                       ? wanted.yPpem
                       : static_cast<int32_t>(std::min<int64_t>(2 * int64_t{PpemOf(lf.lfWidth, 1)}, kMaxPpem));
    wanted.vertical = resolved.vertical;
    wanted.style = FontStyle{lf.lfWeight >= FW_SEMIBOLD, lf.lfItalic != 0, lf.lfUnderline != 0, lf.lfStrikeOut != 0};
    font.family = resolved.family;
    // A matching realisation moves to the front, so the back always holds the least recently used
    // one.
    for (auto it = recentFonts_.begin(); it != recentFonts_.end(); ++it) {
        if ((*it)->Realisation() == wanted) {
            font.realised = *it;
            recentFonts_.erase(it);
            recentFonts_.push_front(font.realised);
            return true;
        }
    }
    std::shared_ptr<RealisedFont> realised = RealisedFont::Create(*file, wanted);
    if (!realised) return false;
    font.realised = realised;
    recentFonts_.push_front(std::move(realised));
    // The dropped font survives while any font object still shares it.
    if (recentFonts_.size() > kRecentFonts) recentFonts_.pop_back();
    return true;
}

void AttachBitmap(MemoryDc& dc, HBITMAP__& bitmap) {
    dc.bitmap = &bitmap;
    dc.width = bitmap.width;
    dc.height = bitmap.height;
    // The pitch is negative for a bottom-up bitmap and bits points at its top row, so rows are
    // always walked top to bottom.
    dc.pitch = static_cast<LONG>(bitmap.RowStep());
    dc.bits = bitmap.TopRow();
    dc.layout = PixelLayout::FromMasks(32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
}

void FlushBatch(HBITMAP__& bitmap) {
    if (!bitmap.batch.Pending()) return;
    bitmap.batch.WriteInto(bitmap.TopRow(), bitmap.RowStep());
    // Memory now holds drawing, so reusing this bitmap as a DIB section clears it first.
    bitmap.memoryZero = false;
}
