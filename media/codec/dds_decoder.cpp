// The DDS decoder: a stored surface description followed by the top-level pixels.

#include <cstring>

#include "media/surface.h"
#include "platform/little_endian.h"

namespace {

// The pixels follow the 4-byte magic and the stored description.
constexpr size_t kPixelsOffset = 128;
constexpr size_t kDescOffset = 4;

// Reads the 32 bytes of a stored pixel format.
DDPIXELFORMAT ReadPixelFormat(const uint8_t* p) {
    DDPIXELFORMAT f;
    f.dwSize = ReadLe32(p);
    f.dwFlags = ReadLe32(p + 4);
    f.dwFourCC = ReadLe32(p + 8);
    f.dwRGBBitCount = ReadLe32(p + 12);
    f.dwRBitMask = ReadLe32(p + 16);
    f.dwGBitMask = ReadLe32(p + 20);
    f.dwBBitMask = ReadLe32(p + 24);
    f.dwRGBAlphaBitMask = ReadLe32(p + 28);
    return f;
}

// The description to create: the stored width, height, pixel format and texture caps.
// Everything else a file stores (addresses, primary or flip caps, back-buffer and mipmap
// counts, colour keys) is not taken.
DDSURFACEDESC2 StoredDescription(const uint8_t* d) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.dwHeight = ReadLe32(d + 8);
    desc.dwWidth = ReadLe32(d + 12);
    desc.ddpfPixelFormat = ReadPixelFormat(d + 72);
    // Only the texture bit of the stored caps is kept; without it an offscreen plain surface is
    // made.
    const DWORD texture = ReadLe32(d + 104) & DDSCAPS_TEXTURE;
    desc.ddsCaps.dwCaps = texture ? texture : DDSCAPS_OFFSCREENPLAIN;
    return desc;
}

}  // namespace

HRESULT Surface::LoadDdsImage(IDirectDraw7* dd, std::string_view bytes) {
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    // Input must hold the whole 128-byte header and begin with the DDS magic.
    if (bytes.size() < kPixelsOffset || std::memcmp(data, "DDS ", 4) != 0) return E_FAIL;
    DDSURFACEDESC2 desc = StoredDescription(data + kDescOffset);
    const HRESULT created = CreateSurface(dd, &desc);
    if (created != DD_OK) return created;
    const HRESULT locked = LockRect(nullptr);
    if (locked != DD_OK) return locked;

    const uint8_t* pixels = data + kPixelsOffset;
    const size_t available = bytes.size() - kPixelsOffset;
    auto* dest = static_cast<uint8_t*>(desc_.lpSurface);
    // With a linear size the pixels are copied as one block, checked against the bytes present.
    if (desc_.dwFlags & DDSD_LINEARSIZE) {
        if (desc_.dwLinearSize > available) {
            Unlock();
            // The new surface is released, so a short file leaves no half-filled surface.
            Release();
            return E_FAIL;
        }
        std::memcpy(dest, pixels, desc_.dwLinearSize);
    } else {
        // Example: 16 bits per pixel at width 10 gives 20 bytes per row. Rows are packed in the
        // file but copied at the surface pitch.
        const size_t rowBytes = static_cast<size_t>((desc_.ddpfPixelFormat.dwRGBBitCount + 7) / 8) * desc_.dwWidth;
        if (rowBytes * desc_.dwHeight > available) {
            Unlock();
            Release();
            return E_FAIL;
        }
        for (DWORD y = 0; y < desc_.dwHeight; ++y) {
            std::memcpy(dest + static_cast<size_t>(y) * static_cast<size_t>(desc_.lPitch), pixels + y * rowBytes,
                        rowBytes);
        }
    }
    return Unlock();
}
