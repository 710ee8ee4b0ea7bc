/*
 * Draws device-independent bitmaps into a device context's pixel memory. StretchDIBits checks the
 * header and insists on an unstretched copy of the whole bitmap. It then builds a DibTarget, which
 * maps stored DIB rows and columns to context coordinates (flipping bottom-up bitmaps) and reports
 * which rows and columns fall inside the context. Run-length streams go to DrawRunLength and
 * indexed rows to DrawIndexed, both through a palette already packed into the context's layout.
 * True-colour rows go to DrawTrueColor, which takes the cheapest path available: a straight byte
 * copy when the layouts match, a row conversion kernel for standard masks, or unpacking each pixel
 * to 0xAARRGGBB and packing it again.
 */
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/ddraw/convert_rows.h"
#include "platform/ddraw/dib.h"

namespace {

// Where a DIB's pixels go: the destination rows and columns inside the context.
class DibTarget {
public:
    // x and y are the destination of the bitmap's top-left pixel, and width and height are the
    // bitmap's own size. Clipping is left to RowStart and ColumnInside.
    DibTarget(HDC dc, int x, int y, int width, int height, bool bottomUp)
        : dc_(dc), x_(x), y_(y), width_(width), height_(height), bottomUp_(bottomUp) {}

    int Width() const { return width_; }
    int Height() const { return height_; }

    // The destination address of DIB row r (in stored order), pixel 0, or null when that
    // row is outside the context.
    uint8_t* RowStart(int r) const {
        // In a bottom-up bitmap, stored row 0 is the bottom row. With y_ = 10 and height 4, row 0
        // lands at y 13 and row 3 at y 10. The arithmetic is done in 64 bits so that y_ plus the
        // row cannot overflow.
        const int64_t y = static_cast<int64_t>(y_) + (bottomUp_ ? height_ - 1 - r : r);
        if (y < 0 || y >= dc_->height) return nullptr;
        return dc_->bits + y * dc_->pitch;
    }
    bool ColumnInside(int column) const {
        const int64_t x = static_cast<int64_t>(x_) + column;
        return x >= 0 && x < dc_->width;
    }
    // Copies a row of pixels already in the destination's layout.
    void PutBytes(uint8_t* row, const uint8_t* src, size_t count) const {
        // Writes count bytes from column 0 with no clipping of its own. The only caller uses it
        // when the first and last columns are both inside.
        std::memcpy(row + static_cast<int64_t>(x_) * dc_->layout.bytesPerPixel, src, count);
    }
    // Converts a whole row of the source into the destination's layout.
    void PutRow(uint8_t* row, const uint8_t* src, ConvertRowKernel convert) const {
        convert(row + static_cast<int64_t>(x_) * dc_->layout.bytesPerPixel, src, width_);
    }
    void Put(uint8_t* row, int column, uint32_t value) const {
        const int bytes = dc_->layout.bytesPerPixel;
        WritePixelValue(row + (static_cast<int64_t>(x_) + column) * bytes, bytes, value);
    }

private:
    HDC dc_;
    int x_, y_, width_, height_;
    bool bottomUp_;
};

bool SameChannel(const ChannelBits& a, const ChannelBits& b) { return a.mask == b.mask; }
// Two layouts are equal when their pixel sizes and all four channel masks match.
bool SameLayout(const PixelLayout& a, const PixelLayout& b) {
    return a.bytesPerPixel == b.bytesPerPixel && SameChannel(a.red, b.red) && SameChannel(a.green, b.green) &&
           SameChannel(a.blue, b.blue) && SameChannel(a.alpha, b.alpha);
}

// Packs a whole row of 0xAARRGGBB values into the destination, clipped to the context.
void PutRow(const DibTarget& target, const PixelLayout& layout, uint8_t* row, const uint32_t* argb) {
    for (int i = 0; i < target.Width(); ++i) {
        if (target.ColumnInside(i)) target.Put(row, i, layout.PackArgb(argb[i]));
    }
}

// The colour table as packed destination values (missing entries are black).
std::vector<uint32_t> PackedPalette(const BITMAPINFO& info, const PixelLayout& layout) {
    const uint32_t bits = info.bmiHeader.biBitCount;
    // A biClrUsed of 0 means the full 1 << bits entries, and larger values are clamped to that.
    // For example, 4-bit with biClrUsed 0 gives 16 entries.
    uint32_t count = info.bmiHeader.biClrUsed == 0 ? (1u << bits) : info.bmiHeader.biClrUsed;
    if (count > (1u << bits)) count = 1u << bits;
    // The table always has 1 << bits entries, so any index read from the pixel data is in range.
    // Entries beyond count stay packed black.
    std::vector<uint32_t> packed(size_t{1} << bits, layout.Pack(0, 0, 0, 0));
    for (uint32_t i = 0; i < count; ++i) {
        const RGBQUAD& q = info.bmiColors[i];
        packed[i] = layout.Pack(q.rgbRed, q.rgbGreen, q.rgbBlue, 0);
    }
    return packed;
}

// Uncompressed indexed rows: 1, 4 or 8 bits, most significant bits first.
void DrawIndexed(const DibTarget& target, const BITMAPINFO& info, const uint8_t* bits, uint32_t stride,
                 const PixelLayout& layout) {
    const std::vector<uint32_t> palette = PackedPalette(info, layout);
    const int bitCount = info.bmiHeader.biBitCount;
    // Pixels are read from the high bits down. At 4 bits there are 2 per byte: pixel 0 uses shift
    // 4, pixel 1 uses shift 0, and pixel 2 moves to byte 1 at shift 4. At 1 bit, pixel i uses
    // shift 7 - i % 8.
    const int perByte = 8 / bitCount;
    const uint32_t indexMask = (1u << bitCount) - 1u;
    for (int r = 0; r < target.Height(); ++r) {
        uint8_t* row = target.RowStart(r);
        if (!row) continue;
        const uint8_t* src = bits + static_cast<size_t>(r) * stride;
        for (int i = 0; i < target.Width(); ++i) {
            const int shift = 8 - bitCount * (i % perByte + 1);
            const uint32_t index = (src[i / perByte] >> shift) & indexMask;
            if (target.ColumnInside(i)) target.Put(row, i, palette[index]);
        }
    }
}

// The row format of a layout of the standard masks, false for others.
bool RowFormatOf(const PixelLayout& l, RowFormat& out) {
    const uint32_t r = l.red.mask, g = l.green.mask, b = l.blue.mask;
    // 32-bit 0xFF0000/0xFF00/0xFF masks map to Bgrx32 and 3-byte ones to Bgr24. 16-bit layouts
    // must be exactly 5-5-5 or 5-6-5.
    if (l.bytesPerPixel == 2 && r == 0x7C00 && g == 0x03E0 && b == 0x1F) {
        out = RowFormat::Rgb555;
    } else if (l.bytesPerPixel == 2 && r == 0xF800 && g == 0x07E0 && b == 0x1F) {
        out = RowFormat::Rgb565;
    } else if (l.bytesPerPixel >= 3 && r == 0xFF0000 && g == 0xFF00 && b == 0xFF) {
        out = l.bytesPerPixel == 3 ? RowFormat::Bgr24 : RowFormat::Bgrx32;
    } else {
        return false;
    }
    return true;
}

// The row kernel that writes what packing each unpacked pixel writes: standard layouts, and
// a source without alpha, so the destination's alpha bits are 0 either way. Null otherwise.
ConvertRowKernel RowKernelFor(const PixelLayout& source, const PixelLayout& dest) {
    RowFormat from, to;
    // A source with alpha bits gets no kernel and falls back to per-pixel packing.
    if (source.alpha.mask != 0 || !RowFormatOf(source, from) || !RowFormatOf(dest, to)) return nullptr;
    return ChooseConvertRow(from, to, WidestVectorUnit());
}

// Uncompressed true-colour rows through a source layout.
void DrawTrueColor(const DibTarget& target, const PixelLayout& source, const uint8_t* bits, uint32_t stride,
                   const PixelLayout& layout) {
    const int bytes = source.bytesPerPixel;
    // Columns are consecutive, so when the first and last are inside, the whole row is. Only then
    // are the unclipped copy and kernel paths used. The ARGB buffer is allocated only for the
    // per-pixel path.
    const bool wholeRows = target.ColumnInside(0) && target.ColumnInside(target.Width() - 1);
    const bool sameLayout = SameLayout(source, layout) && wholeRows;
    const ConvertRowKernel convert = wholeRows ? RowKernelFor(source, layout) : nullptr;
    std::vector<uint32_t> argb(sameLayout || convert ? 0 : static_cast<size_t>(target.Width()));
    for (int r = 0; r < target.Height(); ++r) {
        uint8_t* row = target.RowStart(r);
        if (!row) continue;
        const uint8_t* src = bits + static_cast<size_t>(r) * stride;
        if (sameLayout) {
            target.PutBytes(row, src, static_cast<size_t>(target.Width()) * static_cast<size_t>(bytes));
            continue;
        }
        if (convert) {
            target.PutRow(row, src, convert);
            continue;
        }
        // The per-pixel path clips each column through PutRow.
        for (int i = 0; i < target.Width(); ++i)
            argb[static_cast<size_t>(i)] = source.UnpackArgb(ReadPixelValue(src + i * bytes, bytes));
        PutRow(target, layout, row, argb.data());
    }
}

// A run-length coded stream of 8-bit (nibbles = false) or 4-bit indices, read up to its
// end-of-bitmap code or the end of its bytes; pixels that would fall outside the bitmap
// are skipped and skipped pixels keep what the destination held.
void DrawRunLength(const DibTarget& target, const BITMAPINFO& info, const uint8_t* data, uint32_t size, bool nibbles,
                   const PixelLayout& layout) {
    const std::vector<uint32_t> palette = PackedPalette(info, layout);
    // x and r are the column and the stored row. Rows count in stored order, which is bottom-up
    // here, and x is never wrapped, so a run past the width is dropped pixel by pixel.
    int x = 0, r = 0;
    auto put = [&](uint32_t index) {
        if (r < target.Height() && x < target.Width() && target.ColumnInside(x)) {
            if (uint8_t* row = target.RowStart(r)) target.Put(row, x, palette[index]);
        }
        ++x;
    };
    auto indexOf = [&](uint8_t byte, int i) -> uint32_t {
        if (!nibbles) return byte;
        return (i % 2 == 0) ? static_cast<uint32_t>(byte >> 4) : static_cast<uint32_t>(byte & 0x0F);
    };
    uint32_t pos = 0;
    // Each pair is either a run (a count, then an index repeated; at 4 bits the high and low
    // nibbles alternate) or an escape (0 then a code). Escape 0 ends the line, 1 ends the bitmap,
    // 2 moves by dx and dy, and n ≥ 3 gives n literal indices.
    while (pos + 2 <= size && r < target.Height()) {
        const uint8_t count = data[pos];
        const uint8_t value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            for (int i = 0; i < count; ++i) put(indexOf(value, i));
            continue;
        }
        if (value == 0) {
            x = 0;
            ++r;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            if (pos + 2 > size) return;
            x += data[pos];
            r += data[pos + 1];
            pos += 2;
        } else {
            // Literal data is padded to an even number of bytes. For example, 5 literal 4-bit
            // pixels take 3 bytes, and the reader moves ahead 4.
            const uint32_t literalBytes = nibbles ? (value + 1u) / 2u : value;
            if (pos + literalBytes > size) return;
            for (int i = 0; i < value; ++i) put(indexOf(data[pos + static_cast<uint32_t>(nibbles ? i / 2 : i)], i));
            pos += (literalBytes + 1u) & ~1u;
        }
    }
}

PixelLayout SourceLayout(const BITMAPINFO& info) {
    // With BI_BITFIELDS, the first 12 bytes of the colour table are read as the red, green and
    // blue masks. Otherwise 16-bit uses 5-5-5 and 24- and 32-bit use 8-8-8.
    const BITMAPINFOHEADER& h = info.bmiHeader;
    uint32_t r, g, b;
    if (h.biCompression == BI_BITFIELDS) {
        const uint8_t* masks = reinterpret_cast<const uint8_t*>(info.bmiColors);
        r = ReadPixelValue(masks, 4);
        g = ReadPixelValue(masks + 4, 4);
        b = ReadPixelValue(masks + 8, 4);
    } else if (h.biBitCount == 16) {
        r = 0x7C00, g = 0x03E0, b = 0x001F;
    } else {
        r = 0xFF0000, g = 0xFF00, b = 0xFF;
    }
    // Bits that no colour uses are carried along as alpha, as GDI copies them unchanged.
    const uint32_t inside = h.biBitCount >= 32 ? 0xFFFFFFFFu : (1u << h.biBitCount) - 1u;
    // The alpha bits are the pixel bits no colour mask uses, kept only if they form one contiguous
    // run. For example, default 32-bit gives 0xFF000000, 16-bit 5-5-5 gives 0x8000, and 24-bit
    // gives none.
    const uint32_t spare = inside & ~(r | g | b);
    const ChannelBits spareBits = ChannelBits::FromMask(spare);
    const uint64_t run = ((uint64_t{1} << spareBits.bits) - 1) << spareBits.shift;
    return PixelLayout::FromMasks(h.biBitCount, r, g, b, run == spare ? spare : 0);
}

bool ValidFormat(const BITMAPINFOHEADER& h) {
    // Only these compression and bit-count pairs are drawn; every other pair, including BI_JPEG
    // and BI_PNG, fails.
    switch (h.biCompression) {
    case BI_RGB:
        return h.biBitCount == 1 || h.biBitCount == 4 || h.biBitCount == 8 || h.biBitCount == 16 ||
               h.biBitCount == 24 || h.biBitCount == 32;
    case BI_BITFIELDS: return h.biBitCount == 16 || h.biBitCount == 32;
    case BI_RLE8: return h.biBitCount == 8;
    case BI_RLE4: return h.biBitCount == 4;
    default: return false;
    }
}

}  // namespace

uint32_t DibRowStride(uint32_t bitCount, uint32_t width) {
    // A row's bits are rounded up to whole 32-bit words. For example, 24 bits by width 3 is (72 +
    // 31) / 32 * 4 = 12 bytes, and 1 bit by width 33 is 8 bytes.
    const uint64_t bytes = (static_cast<uint64_t>(bitCount) * width + 31) / 32 * 4;
    return bytes > 0xFFFFFFFFu ? 0 : static_cast<uint32_t>(bytes);
}

int StretchDIBits(HDC dc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop) {
    // Only DIB_RGB_COLORS with SRCCOPY is supported. biHeight INT32_MIN is refused because
    // negating it would overflow.
    if (!dc || !bits || !info || usage != DIB_RGB_COLORS || rop != SRCCOPY) return 0;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize != kBitmapInfoHeaderSize || !ValidFormat(h) || h.biWidth <= 0 || h.biHeight == 0 ||
        h.biHeight == INT32_MIN) {
        return 0;
    }
    const int height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    // Only unstretched copies of the whole bitmap are drawn. Any source offset, partial source or
    // size change fails.
    if (xSrc != 0 || ySrc != 0 || srcWidth != h.biWidth || srcHeight != height || destWidth != srcWidth ||
        destHeight != srcHeight) {
        return 0;
    }
    const DibTarget target(dc, xDest, yDest, h.biWidth, height, h.biHeight > 0);
    const uint8_t* data = static_cast<const uint8_t*>(bits);
    if (h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4) {
        // Run-length streams must be bottom-up. Their length comes from biSizeImage rather than
        // from the row stride.
        if (h.biHeight < 0) return 0;
        DrawRunLength(target, *info, data, h.biSizeImage, h.biCompression == BI_RLE4, dc->layout);
        return height;
    }
    const uint32_t stride = DibRowStride(h.biBitCount, static_cast<uint32_t>(h.biWidth));
    if (stride == 0) return 0;
    if (h.biBitCount <= 8) {
        DrawIndexed(target, *info, data, stride, dc->layout);
    } else {
        DrawTrueColor(target, SourceLayout(*info), data, stride, dc->layout);
    }
    // The full height is returned even when rows were clipped off the context.
    return height;
}
