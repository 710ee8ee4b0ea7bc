/*
 * Reads every pixel of the surface, widens its red, green and blue fields to 8 bits each through
 * Field, and packs them as blue, green, red bytes into a buffer that BuildBitmapImage turns into
 * the file's bytes. The lock is released before the image is built and written through a
 * committing writer.
 */
#include "engine/frame/harness/surface_shot.h"

#include <bit>
#include <cstring>
#include <vector>

#include "media/codec/bmp_writer.h"
#include "media/pixel_format.h"
#include "media/surface_lock.h"
#include "platform/file.h"

namespace {

// One colour field of a pixel layout and how it widens to 8 bits.
struct Field {
    // shift is the position of the mask's lowest set bit and bits its width: mask 0xF800 gives
    // shift 11, bits 5. A zero mask gives 0 and 0, so that field always widens to 0.
    explicit Field(DWORD fieldMask)
        : mask(fieldMask), shift(fieldMask ? std::countr_zero(fieldMask) : 0), bits(std::popcount(fieldMask)) {}

    uint8_t Widen(uint32_t pixel) const {
        if (bits == 0) return 0;
        const uint32_t value = (pixel & mask) >> shift;
        // Fields of 8 bits or more keep their top 8 bits (10-bit 1023 becomes 255); narrower ones
        // scale, so 6-bit 32 gives 32 x 255 / 63 = 129.
        if (bits >= 8) return static_cast<uint8_t>(value >> (bits - 8));
        return static_cast<uint8_t>(value * 255 / ((1u << bits) - 1));
    }

    DWORD mask;
    int shift;
    int bits;
};

uint32_t ReadPixel(const uint8_t* p, int bytes) {
    uint32_t pixel = 0;
    // Only the pixel's own bytes are copied and the rest stay zero; on a little-endian host they
    // fill the value's low-order end.
    std::memcpy(&pixel, p, static_cast<size_t>(bytes));
    return pixel;
}

}  // namespace

bool SaveSurfaceShot(Surface& surface, const std::string& hostPath) {
    if (surface.RefreshDesc() != DD_OK) return false;
    const DDSURFACEDESC2 desc = surface.Desc();
    const DDPIXELFORMAT& format = desc.ddpfPixelFormat;
    const int bytes = static_cast<int>(format.dwRGBBitCount / 8);
    // An 8-bit palette layout gives 1 byte and is rejected, as is a layout with no colour masks.
    if ((bytes != 2 && bytes != 3 && bytes != 4) || !(format.dwRBitMask | format.dwGBitMask | format.dwBBitMask)) {
        return false;
    }
    const LONG width = static_cast<LONG>(desc.dwWidth), height = static_cast<LONG>(desc.dwHeight);
    const Field red(format.dwRBitMask), green(format.dwGBitMask), blue(format.dwBBitMask);
    // Rows are packed at 3 bytes per pixel with no padding, and this pitch is passed on: width 10
    // gives 30.
    const size_t pitch = static_cast<size_t>(width) * 3;
    std::vector<uint8_t> picture(pitch * static_cast<size_t>(height));
    {
        SurfaceLock lock(surface, RECT{0, 0, width, height});
        if (!lock.Locked()) return false;
        for (LONG y = 0; y < height; ++y) {
            const uint8_t* in = lock.Row(y);
            uint8_t* out = picture.data() + pitch * static_cast<size_t>(y);
            for (LONG x = 0; x < width; ++x, in += bytes, out += 3) {
                const uint32_t pixel = ReadPixel(in, bytes);
                out[0] = blue.Widen(pixel);
                out[1] = green.Widen(pixel);
                out[2] = red.Widen(pixel);
            }
        }
    }
    const std::string image =
        BuildBitmapImage(picture.data(), static_cast<LONG>(pitch), width, height, PixelFormat(24));
    SafeFileWriter writer;
    return !image.empty() && writer.BeginHost(hostPath) && writer.Write(image.data(), image.size()) && writer.Commit();
}
