// The BMP decoder: the file's headers are checked against its length, then the pixels are
// drawn through the surface's device context with StretchDIBits.

#include <algorithm>
#include <cstring>

#include "media/blit/blt_params.h"
#include "media/codec/bitmap_format.h"
#include "media/codec/surface_dc_holder.h"
#include "media/image_surface.h"
#include "media/pixel_format.h"
#include "platform/ddraw/system_memory_surface.h"
#include "platform/little_endian.h"

namespace {

// The file header comes before the info header, and its bytes 10 to 13 hold the offset of the
// pixels, which LoadBitmapImage reads.
constexpr size_t kFileHeaderSize = 14;
// This is also the shortest input accepted: both headers must be present before any header field
// is read.
constexpr size_t kMasksOffset = kFileHeaderSize + kBitmapInfoHeaderSize;  // bytes 54 to 65

// Lists the compression and bit-count pairs that are passed on to CopyIndices or StretchDIBits.
// For example, BI_RLE8 needs 8 bits and BI_BITFIELDS needs 16 or 32; any other compression fails
// before a surface is created.
bool DrawableFormat(DWORD compression, WORD bitCount) {
    switch (compression) {
    case BI_RGB:
        return bitCount == 1 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 || bitCount == 32;
    case BI_BITFIELDS: return bitCount == 16 || bitCount == 32;
    case BI_RLE8: return bitCount == 8;
    case BI_RLE4: return bitCount == 4;
    default: return false;
    }
}

// Run-length data has no fixed row stride, so its byte count comes from biSizeImage instead of
// stride times height.
bool IsRunLength(const BITMAPINFOHEADER& h) { return h.biCompression == BI_RLE8 || h.biCompression == BI_RLE4; }

// Reads each field from little-endian bytes, so the result does not depend on host byte order or
// struct layout. The reads cover 40 bytes from p.
BITMAPINFOHEADER ReadInfoHeader(const uint8_t* p) {
    BITMAPINFOHEADER h;
    h.biSize = ReadLe32(p);
    h.biWidth = static_cast<LONG>(ReadLe32(p + 4));
    h.biHeight = static_cast<LONG>(ReadLe32(p + 8));
    h.biPlanes = ReadLe16(p + 12);
    h.biBitCount = ReadLe16(p + 14);
    h.biCompression = ReadLe32(p + 16);
    h.biSizeImage = ReadLe32(p + 20);
    h.biXPelsPerMeter = static_cast<LONG>(ReadLe32(p + 24));
    h.biYPelsPerMeter = static_cast<LONG>(ReadLe32(p + 28));
    h.biClrUsed = ReadLe32(p + 32);
    h.biClrImportant = ReadLe32(p + 36);
    return h;
}

// Copies the palette indices of an uncompressed 1-, 4- or 8-bit image, one byte a pixel.
bool CopyIndices(Surface& surface, const BITMAPINFOHEADER& h, std::string_view bits, uint32_t stride) {
    // Run-length indices are not unpacked here, so such an image gives false instead of being
    // drawn.
    if (h.biCompression != BI_RGB) return false;
    if (surface.LockRect(nullptr) != DD_OK) return false;
    uint8_t* dest = static_cast<uint8_t*>(surface.Desc().lpSurface);
    const LONG pitch = surface.Desc().lPitch;
    // Example for 4 bits: perByte is 2 and mask is 0xF. For x = 2, shift = 8 - 4 * (0 + 1) = 4,
    // the high nibble of row[1]; for x = 3, shift is 0, the low nibble. For 8 bits, shift is
    // always 0 and mask is 0xFF.
    const int perByte = 8 / h.biBitCount;
    const uint32_t mask = (1u << h.biBitCount) - 1u;
    const auto* src = reinterpret_cast<const uint8_t*>(bits.data());
    for (LONG y = 0; y < h.biHeight; ++y) {
        // DIB rows are stored bottom-up, so surface row y reads stored row height - 1 - y.
        const uint8_t* row = src + static_cast<size_t>(h.biHeight - 1 - y) * stride;
        for (LONG x = 0; x < h.biWidth; ++x) {
            const int shift = 8 - h.biBitCount * (x % perByte + 1);
            // Each index becomes one byte of the surface row at the locked pitch; the colour table
            // is not applied.
            dest[static_cast<size_t>(y) * static_cast<size_t>(pitch) + static_cast<size_t>(x)] =
                static_cast<uint8_t>((row[x / perByte] >> shift) & mask);
        }
    }
    surface.Unlock();
    return true;
}

}  // namespace

bool PixelFormatFromBitmapHeader(const BITMAPINFO& info, DDPIXELFORMAT* out) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    switch (h.biBitCount) {
    case 1:
    case 2:
    case 4:
    case 8:
        *out = PixelFormat(24);
        out->dwFlags = DDPF_RGB;
        return true;
    case 16:
    case 24:
    case 32: break;
    default: return false;
    }
    DWORD red, green, blue;
    if (h.biCompression == BI_BITFIELDS) {
        // The three masks sit where a colour table would be; LoadBitmapImage copies them there
        // from the file.
        const uint8_t* masks = reinterpret_cast<const uint8_t*>(info.bmiColors);
        red = ReadLe32(masks);
        green = ReadLe32(masks + 4);
        blue = ReadLe32(masks + 8);
    } else if (h.biBitCount == 16) {
        // Without stored masks, 16-bit images use the 5-5-5 layout.
        red = 0x7C00, green = 0x03E0, blue = 0x001F;
    } else {
        red = 0xFF0000, green = 0xFF00, blue = 0xFF;
    }
    DWORD alpha;
    // The red mask picks the alpha mask. 0x7C00 (5-5-5) gets the spare top bit 0x8000, 0xF800
    // (5-6-5) gets none, and 0xFF0000 gets the top byte even at 24 bits. Any other red mask
    // discards the file's masks and uses the standard format of the bit count.
    if (red == 0x7C00) {
        alpha = 0x8000;
    } else if (red == 0xF800) {
        alpha = 0;
    } else if (red == 0xFF0000) {
        alpha = 0xFF000000;
    } else {
        *out = PixelFormat(h.biBitCount);
        return true;
    }
    DDPIXELFORMAT f;
    f.dwFlags = DDPF_RGB;
    f.dwRGBBitCount = h.biBitCount;
    f.dwRBitMask = red;
    f.dwGBitMask = green;
    f.dwBBitMask = blue;
    f.dwRGBAlphaBitMask = alpha;
    *out = f;
    return true;
}

bool ImageSurface::LoadBitmapImage(IDirectDraw7* dd, std::string_view bytes, const DDPIXELFORMAT* format,
                                   DWORD extraFlags) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    const size_t length = bytes.size();
    // Rejects input too short to hold both headers and the bitfield masks.
    if (length < kMasksOffset) return false;
    BITMAPINFO info;
    info.bmiHeader = ReadInfoHeader(data + kFileHeaderSize);
    BITMAPINFOHEADER& h = info.bmiHeader;
    // A header larger than the standard one is accepted, but it must fit after the file header.
    // The colour table is then found after biSize bytes.
    if (h.biSize < kBitmapInfoHeaderSize || h.biSize > length - kFileHeaderSize) return false;
    if (!DrawableFormat(h.biCompression, h.biBitCount)) return false;
    // Negative heights (top-down DIBs) and sides above kMaxSurfaceSide are rejected before
    // anything is allocated.
    if (h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > kMaxSurfaceSide || h.biHeight > kMaxSurfaceSide) return false;

    const size_t pixelOffset = ReadLe32(data + 10);
    // The pixel offset must lie inside the input, so available can't underflow.
    if (pixelOffset > length) return false;
    const size_t available = length - pixelOffset;
    // A run-length stream without a stored size runs to the end of the input.
    const uint32_t stride = DibRowStride(h.biBitCount, static_cast<uint32_t>(h.biWidth));
    // A missing size is derived. For example, a stride of 12 and a height of 5 give 60, while
    // run-length data takes everything after the pixel offset.
    if (h.biSizeImage == 0) {
        h.biSizeImage = IsRunLength(h) ? static_cast<DWORD>(std::min<size_t>(available, UINT32_MAX))
                                       : stride * static_cast<uint32_t>(h.biHeight);
    }
    // A zero colour count means a full table, for example 256 entries at 8 bits.
    if (h.biClrUsed == 0 && h.biBitCount < 16) h.biClrUsed = 1u << h.biBitCount;

    // Channel masks exist only with BI_BITFIELDS; a colour table only below 16 bits.
    if (h.biCompression == BI_BITFIELDS) {
        if (length < kMasksOffset + 12) return false;
        std::memcpy(info.bmiColors, data + kMasksOffset, 12);
    } else if (h.biBitCount < 16) {
        // The count is capped by the bit count: a 4-bit file claiming 300 colours copies 16
        // entries (64 bytes). biClrUsed is then rewritten so StretchDIBits reads no more entries
        // than were copied.
        const size_t entries = std::min<size_t>(h.biClrUsed, size_t{1} << h.biBitCount);
        const size_t tableOffset = kFileHeaderSize + h.biSize;
        if (entries * 4 > length - tableOffset) return false;
        std::memcpy(info.bmiColors, data + tableOffset, entries * 4);
        h.biClrUsed = static_cast<DWORD>(entries);
    }

    // Uncompressed data always needs stride times height, whatever biSizeImage says; run-length
    // data needs exactly biSizeImage.
    const size_t needed = IsRunLength(h) ? h.biSizeImage
                                         : static_cast<size_t>(stride) * static_cast<size_t>(h.biHeight);
    if (needed > available) return false;
    // info holds only the standard header plus the copied masks or table, so biSize is reset to
    // match.
    h.biSize = kBitmapInfoHeaderSize;
    return CreateFromDib(dd, info, bytes.substr(pixelOffset, needed), format, extraFlags);
}

bool Surface::CreateFromDib(IDirectDraw7* dd, const BITMAPINFO& info, std::string_view bits,
                            const DDPIXELFORMAT* format, DWORD extraFlags) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    DDPIXELFORMAT pixelFormat;
    // A caller's format overrides the one derived from the header.
    if (format) {
        pixelFormat = *format;
    } else if (!PixelFormatFromBitmapHeader(info, &pixelFormat)) {
        return false;
    }
    DDSURFACEDESC2 desc =
        SystemMemorySurfaceDesc(static_cast<DWORD>(h.biWidth), static_cast<DWORD>(h.biHeight), pixelFormat);
    desc.dwFlags |= extraFlags;
    // RefreshDesc makes desc_ report the created surface's real pitch and pixel format, which the
    // checks below use.
    if (CreateSurface(dd, &desc) != DD_OK || RefreshDesc() != DD_OK) return false;

    const uint32_t stride = DibRowStride(h.biBitCount, static_cast<uint32_t>(h.biWidth));
    const DWORD surfaceBits = desc_.ddpfPixelFormat.dwRGBBitCount;
    // Both sides indexed: indices are copied byte for byte without going through GDI.
    if (surfaceBits <= 8 && h.biBitCount <= 8) return CopyIndices(*this, h, bits, stride);

    SurfaceDcHolder dc(*this);
    if (!dc.Dc()) return false;
    // The whole image is drawn in one call when the surface pitch equals the DIB stride, or for
    // run-length data. Otherwise each stored row is drawn by its own one-row call.
    if (IsRunLength(h) || static_cast<uint32_t>(desc_.lPitch) == stride) {
        if (StretchDIBits(dc.Dc(), 0, 0, h.biWidth, h.biHeight, 0, 0, h.biWidth, h.biHeight, bits.data(), &info,
                          DIB_RGB_COLORS, SRCCOPY) == 0) {
            return false;
        }
    } else {
        // The one-row header reuses the colour table or masks and describes exactly one stride of
        // bits.
        BITMAPINFO row = info;
        row.bmiHeader.biHeight = 1;
        row.bmiHeader.biSizeImage = stride;
        for (LONG y = 0; y < h.biHeight; ++y) {
            // Surface row y takes stored row height - 1 - y, because stored rows run bottom-up.
            const char* rowBits = bits.data() + static_cast<size_t>(h.biHeight - 1 - y) * stride;
            if (StretchDIBits(dc.Dc(), 0, y, h.biWidth, 1, 0, 0, h.biWidth, 1, rowBits, &row, DIB_RGB_COLORS,
                              SRCCOPY) == 0) {
                return false;
            }
        }
    }
    // The DC is given back before the blit below, because a surface held by GetDC stays locked.
    dc.Give();

    // When an image of 24 bits or fewer lands in a 32-bit surface, a whole-surface BltOpMaskColor
    // pass runs, with colorB 0x00FFFFFF covering the low three bytes of each pixel.
    if (h.biBitCount <= 24 && surfaceBits == 32) {
        BltParams params;
        params.op = BltOpMaskColor;
        params.colorB = 0x00FFFFFF;
        params.colorA = 0;
        params.colorKey = kBltNoColorKey;
        RECT whole = MakeRect(0, 0, h.biWidth, h.biHeight);
        BltDispatch(&params, &whole, nullptr, nullptr, nullptr);
    }
    return true;
}
