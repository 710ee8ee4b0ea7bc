/*
 * Builds a complete BMP file image in memory from pixel rows and saves a surface region with it.
 * SaveBitmapFile locks the region, hands its pixels and format to BuildBitmapImage, and unlocks
 * before any file I/O. It then writes the bytes through the Begin, Write, Commit steps of
 * SafeFileWriter.
 */
#include "media/codec/bmp_writer.h"

#include <cstring>

#include "media/surface.h"
#include "platform/ddraw/dib.h"
#include "platform/file.h"
#include "platform/little_endian.h"
#include "platform/rect.h"

std::string BuildBitmapImage(const uint8_t* bits, LONG pitch, LONG width, LONG height, const DDPIXELFORMAT& format) {
    const DWORD bitCount = format.dwRGBBitCount;
    if (bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32) return {};
    const bool bitfields = bitCount == 16 || bitCount == 32;
    DWORD red = format.dwRBitMask, green = format.dwGBitMask, blue = format.dwBBitMask;
    // A format with all-zero masks gets the standard 5-5-5 or 8-8-8 masks, so the file always
    // carries usable bitfields.
    if (bitfields && (red | green | blue) == 0) {
        if (bitCount == 16) {
            red = 0x7C00, green = 0x03E0, blue = 0x001F;
        } else {
            red = 0xFF0000, green = 0xFF00, blue = 0xFF;
        }
    }
    const uint32_t stride = DibRowStride(bitCount, static_cast<uint32_t>(width));
    // 8-bit images carry a 256-entry table of 4 bytes (1024 bytes); bitfield images carry three
    // 4-byte masks.
    const uint32_t tableBytes = bitCount == 8 ? 256 * 4 : (bitfields ? 12 : 0);
    // For example, 8-bit gives a pixel offset of 14 + 40 + 1024 = 1078.
    const uint32_t offset = 14 + kBitmapInfoHeaderSize + tableBytes;
    const uint32_t imageBytes = stride * static_cast<uint32_t>(height);

    std::string out;
    out.reserve(offset + imageBytes);
    out += "BM";
    AppendLe32(out, offset + imageBytes);
    AppendLe32(out, 0);
    AppendLe32(out, offset);
    AppendLe32(out, kBitmapInfoHeaderSize);
    AppendLe32(out, static_cast<uint32_t>(width));
    // The height is written positive, which marks the rows as stored bottom-up.
    AppendLe32(out, static_cast<uint32_t>(height));
    AppendLe16(out, 1);
    AppendLe16(out, static_cast<uint16_t>(bitCount));
    AppendLe32(out, bitfields ? BI_BITFIELDS : BI_RGB);
    AppendLe32(out, imageBytes);
    AppendLe32(out, 0);
    AppendLe32(out, 0);
    AppendLe32(out, bitCount == 8 ? 256 : 0);
    AppendLe32(out, 0);
    if (bitfields) {
        AppendLe32(out, red);
        AppendLe32(out, green);
        AppendLe32(out, blue);
    } else if (bitCount == 8) {
        // Entry i has blue, green and red all equal to i, a grey ramp.
        for (uint32_t i = 0; i < 256; ++i) AppendLe32(out, i | (i << 8) | (i << 16));
    }
    // Only the pixel bytes are copied from each row, and the rest of the stride is zero padding.
    // For example, 24-bit at width 3 gives 9 bytes per row.
    const size_t rowBytes = static_cast<size_t>(width) * (bitCount / 8);
    // The last surface row is written first.
    for (LONG y = height - 1; y >= 0; --y) {
        out.append(reinterpret_cast<const char*>(bits + static_cast<intptr_t>(y) * pitch), rowBytes);
        out.append(stride - rowBytes, '\0');
    }
    return out;
}

bool Surface::SaveBitmapFile(std::string_view path, const RECT* rect) {
    // With a rect, the locked pointer is the rect's top-left pixel, and its width and height bound
    // the copy.
    if (RefreshDesc() != DD_OK || LockRect(rect) != DD_OK) return false;
    const LONG width = rect ? RectWidth(*rect) : static_cast<LONG>(desc_.dwWidth);
    const LONG height = rect ? RectHeight(*rect) : static_cast<LONG>(desc_.dwHeight);
    const std::string image = BuildBitmapImage(static_cast<const uint8_t*>(desc_.lpSurface), desc_.lPitch, width,
                                               height, desc_.ddpfPixelFormat);
    // The lock is released before the image is checked or written.
    Unlock();
    if (image.empty()) return false;
    SafeFileWriter writer;
    return writer.Begin(path) && writer.Write(image.data(), image.size()) && writer.Commit();
}
