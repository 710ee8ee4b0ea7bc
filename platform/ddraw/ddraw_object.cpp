#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#endif

#include "platform/ddraw/ddraw.h"
#include "platform/ddraw/dxt.h"

const GUID IID_IDirectDraw = {0x6C14DB80, 0xA733, 0x11CE, {0xA5, 0x21, 0x00, 0x20, 0xAF, 0x0B, 0xE5, 0x60}};
const GUID IID_IDirectDraw7 = {0x15E65EC0, 0x3B9C, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};
const GUID IID_IDirectDrawSurface7 = {0x06675A80, 0x3B9B, 0x11D2, {0xB9, 0x2F, 0x00, 0x60, 0x97, 0x97, 0xEA, 0x5B}};

namespace {

DDPIXELFORMAT DefaultDesktopFormat() {
    DDPIXELFORMAT f;
    f.dwFlags = DDPF_RGB;
    f.dwRGBBitCount = 32;
    f.dwRBitMask = 0xFF0000;
    f.dwGBitMask = 0xFF00;
    f.dwBBitMask = 0xFF;
    return f;
}

bool MasksFit(const DDPIXELFORMAT& f) {
    const uint32_t inside = f.dwRGBBitCount >= 32 ? 0xFFFFFFFFu : (1u << f.dwRGBBitCount) - 1u;
    const uint32_t r = f.dwRBitMask, g = f.dwGBitMask, b = f.dwBBitMask;
    if (r == 0 || g == 0 || b == 0) return false;
    if (((r | g | b) & ~inside) != 0) return false;
    return (r & g) == 0 && (r & b) == 0 && (g & b) == 0;
}

// The layouts a surface can have: palette-indexed 8 bits, RGB of 16, 24 or 32 bits, and
// the block-compressed formats.
bool SupportedFormat(const DDPIXELFORMAT& f) {
    if (f.dwSize != kDDPixelFormatSize) return false;
    if (f.dwFlags & DDPF_FOURCC) return DxtBlockBytes(f.dwFourCC) != 0;
    if (!(f.dwFlags & DDPF_RGB)) return false;
    switch (f.dwRGBBitCount) {
    case 8: return true;
    case 16:
    case 24:
    case 32: return MasksFit(f);
    default: return false;
    }
}

// Caps of display surfaces that exist only as parts of the primary.
constexpr DWORD kDisplayCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX;

// The one depth layout: 16 bits of depth (the bit count's place), depth mask 0xFFFF (the
// green mask's place), no stencil.
bool SupportedDepthFormat(const DDPIXELFORMAT& f) {
    return f.dwSize == kDDPixelFormatSize && f.dwFlags == DDPF_ZBUFFER && f.dwRGBBitCount == 16 && f.dwRBitMask == 0 &&
           f.dwGBitMask == 0xFFFF && f.dwBBitMask == 0;
}

}  // namespace

IDirectDraw7::IDirectDraw7() : desktopFormat_(DefaultDesktopFormat()) {}

HRESULT IDirectDraw7::QueryInterface(REFIID iid, void** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    if (iid == IID_IDirectDraw7) {
        AddRef();
        *out = this;
        return DD_OK;
    }
    if (iid == IID_IDirectDraw) return QueryFirstInterface(out);
    *out = nullptr;
    return E_NOINTERFACE;
}

ULONG IDirectDraw7::AddRef() { return ++references_; }

ULONG IDirectDraw7::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectDraw7::CreateSurface(DDSURFACEDESC2* desc, IDirectDrawSurface7** out, void* outer) {
    if (!desc || !out || outer || desc->dwSize != kDDSurfaceDesc2Size) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    const DWORD caps = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps : DDSCAPS_OFFSCREENPLAIN;
    if (caps & DDSCAPS_PRIMARYSURFACE) return CreatePrimarySurface(*desc, out);
    if (caps & kDisplayCaps) return DDERR_UNSUPPORTED;
    if ((desc->dwFlags & DDSD_BACKBUFFERCOUNT) && desc->dwBackBufferCount != 0) return DDERR_UNSUPPORTED;
    if ((caps & DDSCAPS_SYSTEMMEMORY) && (caps & DDSCAPS_VIDEOMEMORY)) return DDERR_INVALIDCAPS;
    if ((desc->dwFlags & (DDSD_WIDTH | DDSD_HEIGHT)) != (DDSD_WIDTH | DDSD_HEIGHT)) return DDERR_INVALIDPARAMS;
    const DWORD width = desc->dwWidth, height = desc->dwHeight;
    if (width == 0 || height == 0) return DDERR_INVALIDPARAMS;
    if (width > static_cast<DWORD>(kMaxSurfaceSide) || height > static_cast<DWORD>(kMaxSurfaceSide)) {
        return DDERR_TOOBIGSIZE;
    }
    const DDPIXELFORMAT format = (desc->dwFlags & DDSD_PIXELFORMAT) ? desc->ddpfPixelFormat : desktopFormat_;
    const bool depth = (caps & DDSCAPS_ZBUFFER) != 0;
    if (depth ? !(desc->dwFlags & DDSD_PIXELFORMAT) || !SupportedDepthFormat(format) : !SupportedFormat(format)) {
        return DDERR_INVALIDPIXELFORMAT;
    }

    // Sides of at most 16384 keep every product below in 64 bits.
    size_t pitch, bytes;
    if (format.dwFlags & DDPF_FOURCC) {
        pitch = ((width + 3) / 4) * static_cast<size_t>(DxtBlockBytes(format.dwFourCC));
        bytes = pitch * ((height + 3) / 4);
    } else {
        pitch = (static_cast<size_t>(width) * (format.dwRGBBitCount / 8) + 3) & ~size_t{3};
        bytes = pitch * height;
    }
    if (bytes > kMaxSurfaceBytes) return DDERR_TOOBIGSIZE;
    // The first row starts on a cache line (and so does every row whose pitch is whole lines,
    // as the usual widths' are): the row kernels' 32-byte stores then never straddle two lines,
    // which costs a fill or a keyed copy about a tenth of its speed. calloc's block, taken a
    // line larger, leaves the pages of a large surface that nothing writes unused.
    void* block = std::calloc(bytes + kPixelAlignment - 1, 1);
    if (!block) return DDERR_OUTOFMEMORY;
    const uintptr_t aligned = (reinterpret_cast<uintptr_t>(block) + kPixelAlignment - 1) & ~(kPixelAlignment - 1);
    std::unique_ptr<uint8_t, IDirectDrawSurface7::FreeDeleter> pixels(reinterpret_cast<uint8_t*>(aligned),
                                                                      IDirectDrawSurface7::FreeDeleter{block});
#if defined(__SANITIZE_ADDRESS__)
    // The block's bytes around the pixels stay out of bounds for the address sanitizer, so a
    // read or write past a surface's first or last pixel is still caught.
    ASAN_POISON_MEMORY_REGION(block, aligned - reinterpret_cast<uintptr_t>(block));
    ASAN_POISON_MEMORY_REGION(pixels.get() + bytes, reinterpret_cast<uintptr_t>(block) + kPixelAlignment - 1 - aligned);
#endif

    DDSURFACEDESC2 kept;
    kept.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT |
                   ((format.dwFlags & DDPF_FOURCC) ? DDSD_LINEARSIZE : DDSD_PITCH);
    kept.dwWidth = width;
    kept.dwHeight = height;
    kept.ddpfPixelFormat = format;
    kept.ddsCaps.dwCaps = caps;
    kept.ddsCaps.dwCaps2 = (desc->dwFlags & DDSD_CAPS) ? desc->ddsCaps.dwCaps2 : 0;
    *out = new IDirectDrawSurface7(this, kept, pitch, bytes, std::move(pixels));
    if (depth) (*out)->ClearDepth();
    return DD_OK;
}
