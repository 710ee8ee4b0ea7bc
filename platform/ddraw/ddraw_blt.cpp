// Blt and BltFast of the memory surfaces: same-size copies, colour-keyed copies, colour
// fills and the decompression of block-compressed sources.

#include <algorithm>
#include <atomic>
#include <cstring>
#include <vector>

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/dxt.h"
#include "platform/ddraw/fill_rows.h"
#include "platform/ddraw/keyed_row_copy.h"
#include "platform/ddraw/pixel_layout.h"
#include "platform/rect.h"

namespace {

// Raw copies need one bit count and the same colour masks; alpha bits travel along.
bool SameLayout(const DDPIXELFORMAT& a, const DDPIXELFORMAT& b) {
    // Block-compressed layouts match nothing, not even each other, so a compressed source never
    // takes a raw copy and goes through Decompress instead.
    if ((a.dwFlags & DDPF_FOURCC) || (b.dwFlags & DDPF_FOURCC)) return false;
    if (a.dwRGBBitCount != b.dwRGBBitCount) return false;
    // At 8 bits both surfaces hold palette indices, so the masks are not compared and the bytes
    // are copied as they are.
    if (a.dwRGBBitCount == 8) return true;
    // A 16-bit 5-6-5 surface against a 16-bit 5-5-5 one has the same bit count but different red
    // and green masks, so the copy is refused.
    return a.dwRBitMask == b.dwRBitMask && a.dwGBitMask == b.dwGBitMask && a.dwBBitMask == b.dwBBitMask;
}

// True when the pixel value's bytes (of a pixel of that many bytes) are all the same.
bool OneByteRepeated(uint32_t value, int bytes) {
    // Bytes 1 to bytes-1 are compared with byte 0. For 0x00808080 with 3 bytes this gives true;
    // with 4 bytes, byte 3 is 0x00 against 0x80, so false. With 1 byte the loop does not run, so
    // every 8-bit fill takes the memset path.
    for (int k = 1; k < bytes && k < 4; ++k) {
        if (((value >> (8 * k)) & 0xFF) != (value & 0xFF)) return false;
    }
    return true;
}

// Any flag outside this set makes Blt return DDERR_UNSUPPORTED; of these, Blt tests only
// DDBLT_KEYSRC and DDBLT_COLORFILL.
constexpr DWORD kBltFlagsKnown = DDBLT_WAIT | DDBLT_ASYNC | DDBLT_KEYSRC | DDBLT_COLORFILL;
// BltFast tests only DDBLTFAST_SRCCOLORKEY; DDBLTFAST_WAIT is accepted and changes nothing.
constexpr DWORD kBltFastFlagsKnown = DDBLTFAST_WAIT | DDBLTFAST_SRCCOLORKEY;

}  // namespace

// dest must already lie inside the surface; Blt resolves it before calling here.
HRESULT IDirectDrawSurface7::Fill(const RECT& dest, DWORD value) {
    if (IsCompressed()) return DDERR_UNSUPPORTED;
    MarkWritten(dest);
    Touch();
    // A 24-bit surface gives 3 bytes per pixel.
    const int bytes = static_cast<int>(desc_.ddpfPixelFormat.dwRGBBitCount / 8);
    const size_t rowBytes = static_cast<size_t>(RectWidth(dest)) * static_cast<size_t>(bytes);
    uint8_t* first = PixelAt(dest.left, dest.top);
    // A pixel of one byte value over and over is a memset; other pixels are stored from
    // registers, row by row.
    if (OneByteRepeated(value, bytes)) {
        // When the rectangle's rows fill the pitch exactly, with no padding, the rows touch each
        // other. A 640-wide 32-bit surface with pitch 2560 is then filled by a single memset.
        if (rowBytes == pitch_) {
            std::memset(first, static_cast<int>(value & 0xFF), rowBytes * static_cast<size_t>(RectHeight(dest)));
            return DD_OK;
        }
        // Otherwise each row gets its own memset, one pitch apart, so the padding and the columns
        // outside the rectangle keep their bytes.
        for (LONG y = 0; y < RectHeight(dest); ++y) {
            std::memset(first + static_cast<size_t>(y) * pitch_, static_cast<int>(value & 0xFF), rowBytes);
        }
        return DD_OK;
    }
    FillRows(first, pitch_, RectWidth(dest), RectHeight(dest), bytes, value);
    return DD_OK;
}

// A full copy with no restriction to rows written since; the changed flag is not passed on.
HRESULT IDirectDrawSurface7::CopyFrom(const RECT& dest, IDirectDrawSurface7& source, const RECT& src, bool keyed) {
    bool changed = false;
    return CopyRows(dest, source, src, keyed, false, changed);
}

// Copies the rectangle row by row and sets changed when any row's pixels were written. The copy
// can be keyed, can be limited to the source's stale columns, and skips work the destination
// already holds.
HRESULT IDirectDrawSurface7::CopyRows(const RECT& dest, IDirectDrawSurface7& source, const RECT& src, bool keyed,
                                      bool onlyWrittenRows, bool& changed) {
    changed = false;
    // Bytes are copied with no conversion, so the two layouts must match.
    if (!SameLayout(desc_.ddpfPixelFormat, source.desc_.ddpfPixelFormat)) return DDERR_UNSUPPORTED;
    if (keyed && !source.hasSourceKey_) return DDERR_NOCOLORKEY;
    Touch();
    const int bytes = static_cast<int>(desc_.ddpfPixelFormat.dwRGBBitCount / 8);
    const LONG w = RectWidth(dest), h = RectHeight(dest);
    // On one surface, walk away from the overlap so every pixel is read before it is written.
    const bool sameSurface = &source == this;
    // When the destination lies lower on the same surface, rows are walked from the bottom up.
    // Within a row, memmove handles overlap and leftward tells the keyed copier to walk right to
    // left.
    const bool upward = sameSurface && dest.top > src.top;
    const bool leftward = sameSurface && dest.top == src.top && dest.left > src.left;
    ColorKeyRange key{};
    // Masking to the colour bits keeps alpha and unused bits of the key out of the comparison.
    key.mask = SurfaceLayout(source.desc_.ddpfPixelFormat).ColorMask();
    key.low = source.sourceKey_.dwColorSpaceLowValue & key.mask;
    key.high = source.sourceKey_.dwColorSpaceHighValue & key.mask;
    const bool plain = !keyed || key.low > key.high;  // a reversed range keys no colour
    // Most of a frame's background is the same from one frame to the next: what the
    // primary shows already is not drawn again, and a copy another surface holds still
    // only restores the columns drawn over it since.
    const bool tracked = plain && !sameSurface && !IsPrimary() && !onlyWrittenRows;
    // A destination column x reads source column x + shift: with src.left 100 and dest.left 20,
    // shift is 80, so column 30 reads 110.
    const LONG shift = src.left - dest.left;
    for (LONG j = 0; j < h; ++j) {
        const LONG row = upward ? h - 1 - j : j;
        const LONG destRow = dest.top + row, sourceRow = src.top + row;
        ColumnSpan columns{dest.left, dest.right};
        // The source's stale span is moved into destination columns by subtracting shift; a row
        // with no stale columns is skipped.
        if (onlyWrittenRows) {
            const ColumnSpan stale = source.shownStale_[static_cast<size_t>(sourceRow)];
            columns = columns.Within(stale.left - shift, stale.right - shift);
            if (columns.Empty()) continue;
        }
        // The source row's write stamp is taken now, so a later write to that row makes the copy
        // no longer repeat. written starts empty because nothing has yet drawn over this copy.
        const RowCopy copy{
            source.id_,  source.rowStamps_[static_cast<size_t>(sourceRow)], sourceRow, src.left, dest.left, w,
            ColumnSpan{}};
        RowCopy* last = tracked ? &rowCopies_[static_cast<size_t>(destRow)] : nullptr;
        // When Repeats accepts the new copy as the last one made into this row, the row still
        // holds those pixels except the columns drawn over since, which MarkWritten gathered in
        // last->written.
        if (last && last->Repeats(copy)) {
            columns = columns.Within(last->written.left, last->written.right);
            if (columns.Empty()) continue;
        }
        uint8_t* d = PixelAt(columns.left, destRow);
        const uint8_t* s = source.PixelAt(columns.left + shift, sourceRow);
        const LONG width = columns.right - columns.left;
        if (plain) {
            const size_t rowBytes = static_cast<size_t>(width) * static_cast<size_t>(bytes);
            // A primary row that already matches is neither written nor marked, so changed can
            // stay false and PresentPrimary can skip the present.
            if (IsPrimary() && std::memcmp(d, s, rowBytes) == 0) continue;
            std::memmove(d, s, rowBytes);
        } else {
            CopyKeyedRow(d, s, width, bytes, key, leftward);
        }
        // Each row gets a fresh stamp from MarkWritten.
        MarkWritten(RECT{columns.left, destRow, columns.right, destRow + 1});
        // Assigning after MarkWritten clears the written span it just widened, so the next frame
        // restores only what other drawing changes.
        if (last) *last = copy;
        changed = true;
    }
    return DD_OK;
}

// fetch_add returns the old value, so the first id is 1 and 0 is not handed out until the 64-bit
// counter wraps. Relaxed order is enough because only the ids' uniqueness matters.
uint64_t IDirectDrawSurface7::NewSurfaceId() {
    static std::atomic<uint64_t> last{0};
    return last.fetch_add(1, std::memory_order_relaxed) + 1;
}

// An empty range is ignored and an empty span takes the range as it is; otherwise the span grows
// to cover both, gap included: {10,20} plus {30,40} gives {10,40}.
void IDirectDrawSurface7::ColumnSpan::Add(LONG from, LONG to) {
    if (from >= to) return;
    if (Empty()) {
        *this = ColumnSpan{from, to};
        return;
    }
    left = std::min(left, from);
    right = std::max(right, to);
}

// Spans that do not overlap give left at or past right, which callers test with Empty.
IDirectDrawSurface7::ColumnSpan IDirectDrawSurface7::ColumnSpan::Within(LONG from, LONG to) const {
    return ColumnSpan{std::max(left, from), std::min(right, to)};
}

// Clearing presented_ makes the next PresentPrimary draw again, and the new value of writes_
// becomes the stamp of every marked row.
void IDirectDrawSurface7::MarkWritten(const RECT& area) {
    presented_ = false;
    const uint64_t stamp = ++writes_;
    // Rows outside the surface are clamped away, so the loop stays inside the per-row arrays.
    const LONG bottom = std::min(area.bottom, static_cast<LONG>(rowStamps_.size()));
    for (LONG row = std::max<LONG>(area.top, 0); row < bottom; ++row) {
        const size_t r = static_cast<size_t>(row);
        shownStale_[r].Add(area.left, area.right);
        rowCopies_[r].written.Add(area.left, area.right);
        rowStamps_[r] = stamp;
    }
}

void IDirectDrawSurface7::MarkAllWritten() {
    MarkWritten(RECT{0, 0, static_cast<LONG>(desc_.dwWidth), static_cast<LONG>(desc_.dwHeight)});
}

// Decodes every 4x4 block that the source rectangle touches into a strip four pixel rows high,
// then converts the rectangle's pixels of that strip into the destination's layout.
HRESULT IDirectDrawSurface7::Decompress(const RECT& dest, IDirectDrawSurface7& source, const RECT& src) {
    MarkWritten(dest);
    const DDPIXELFORMAT& f = desc_.ddpfPixelFormat;
    if (IsCompressed() || f.dwRGBBitCount < 16) return DDERR_UNSUPPORTED;
    Touch();
    const PixelLayout layout = SurfaceLayout(f);
    const int bytes = layout.bytesPerPixel;
    const DWORD fourCC = source.desc_.ddpfPixelFormat.dwFourCC;
    const size_t blockBytes = static_cast<size_t>(DxtBlockBytes(fourCC));
    // With src.left 5 and src.right 13, blocks 1 to 3 are decoded, stripWidth is 12 pixels and the
    // rectangle starts at strip column 1.
    const LONG firstBlockX = src.left / 4, lastBlockX = (src.right - 1) / 4;
    const size_t stripWidth = static_cast<size_t>(lastBlockX - firstBlockX + 1) * 4;
    std::vector<uint32_t> strip(stripWidth * 4);
    for (LONG by = src.top / 4; by <= (src.bottom - 1) / 4; ++by) {
        // A compressed surface's pitch is the byte size of one row of blocks.
        const uint8_t* blockRow = source.pixels_.get() + static_cast<size_t>(by) * source.pitch_;
        for (LONG bx = firstBlockX; bx <= lastBlockX; ++bx) {
            uint32_t block[16];
            DecodeDxtBlock(fourCC, blockRow + static_cast<size_t>(bx) * blockBytes, block);
            for (int row = 0; row < 4; ++row) {
                std::memcpy(&strip[static_cast<size_t>(row) * stripWidth + static_cast<size_t>(bx - firstBlockX) * 4],
                            &block[row * 4], 4 * sizeof(uint32_t));
            }
        }
        // Only the strip rows inside the rectangle are written: with src.top 6, the block row by=1
        // gives rows 6 and 7.
        const LONG top = std::max(src.top, by * 4), bottom = std::min(src.bottom, by * 4 + 4);
        for (LONG sy = top; sy < bottom; ++sy) {
            uint8_t* d = PixelAt(dest.left, dest.top + (sy - src.top));
            const uint32_t* s =
                &strip[static_cast<size_t>(sy - by * 4) * stripWidth + static_cast<size_t>(src.left - firstBlockX * 4)];
            // Each decoded ARGB value is packed into the destination's layout before it is stored.
            for (LONG i = 0; i < RectWidth(src); ++i) WritePixelValue(d + i * bytes, bytes, layout.PackArgb(s[i]));
        }
    }
    return DD_OK;
}

HRESULT IDirectDrawSurface7::Blt(RECT* destRect, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags,
                                 DDBLTFX* fx) {
    if (flags & ~kBltFlagsKnown) return DDERR_UNSUPPORTED;
    if (lost_) return DDERR_SURFACELOST;
    if (IsBusy()) return DDERR_SURFACEBUSY;
    // Except for colour fills, a Blt onto the primary places the source at destRect's corner and
    // clips it there, instead of needing two sizes that match.
    if (IsPrimary() && !(flags & DDBLT_COLORFILL)) {
        if (!source) return DDERR_INVALIDPARAMS;
        return BltOntoPrimary(destRect, *source, sourceRect);
    }
    RECT dest;
    if (!ResolveRect(destRect, dest)) return DDERR_INVALIDRECT;
    if (flags & DDBLT_COLORFILL) {
        // The fill colour is read only from a DDBLTFX whose dwSize matches.
        if (!fx || fx->dwSize != kDDBltFxSize) return DDERR_INVALIDPARAMS;
        return Fill(dest, fx->dwFillColor);
    }
    if (!source) return DDERR_INVALIDPARAMS;
    if (source->lost_) return DDERR_SURFACELOST;
    if (source->IsBusy()) return DDERR_SURFACEBUSY;
    RECT src;
    if (!source->ResolveRect(sourceRect, src)) return DDERR_INVALIDRECT;
    // There is no scaling, so sizes that differ are refused.
    if (RectWidth(src) != RectWidth(dest) || RectHeight(src) != RectHeight(dest)) return DDERR_UNSUPPORTED;
    if (source->IsCompressed()) {
        if (flags & DDBLT_KEYSRC) return DDERR_UNSUPPORTED;
        return Decompress(dest, *source, src);
    }
    return CopyFrom(dest, *source, src, (flags & DDBLT_KEYSRC) != 0);
}

HRESULT IDirectDrawSurface7::BltFast(DWORD x, DWORD y, IDirectDrawSurface7* source, RECT* sourceRect, DWORD flags) {
    if (flags & ~kBltFastFlagsKnown) return DDERR_UNSUPPORTED;
    if (!source) return DDERR_INVALIDPARAMS;
    if (lost_ || source->lost_) return DDERR_SURFACELOST;
    if (IsBusy() || source->IsBusy()) return DDERR_SURFACEBUSY;
    RECT src;
    if (!source->ResolveRect(sourceRect, src)) return DDERR_INVALIDRECT;
    if (source->IsCompressed()) return DDERR_UNSUPPORTED;
    // The sums are taken in 64 bits so a large x or y cannot wrap. With x 600, a width of 64 and a
    // 640-wide surface, right is 664 and the call fails, since BltFast does not clip.
    const int64_t right = static_cast<int64_t>(x) + RectWidth(src), bottom = static_cast<int64_t>(y) + RectHeight(src);
    if (right > static_cast<int64_t>(desc_.dwWidth) || bottom > static_cast<int64_t>(desc_.dwHeight))
        return DDERR_INVALIDRECT;
    const RECT dest{static_cast<LONG>(x), static_cast<LONG>(y), static_cast<LONG>(right), static_cast<LONG>(bottom)};
    return CopyFrom(dest, *source, src, (flags & DDBLTFAST_SRCCOLORKEY) != 0);
}
