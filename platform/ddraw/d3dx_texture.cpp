// The D3DX texture helpers: a one-level 32-bit ARGB texture, and its filling from a picture.

#include <cstring>
#include <vector>

#include "platform/ddraw/d3dx.h"
#include "platform/ddraw/device_formats.h"
#include "platform/ddraw/pixel_layout.h"
#include "platform/rect.h"

namespace {

// Requests beyond this are rejected before any surface is created; it matches kMaxSurfaceSide.
constexpr DWORD kLargestTextureSide = 16384;

// Alpha in the top byte, then red, green and blue; D3DXLoadTextureFromSurface accepts only
// textures in this layout.
DDPIXELFORMAT TextureFormat() {
    DDPIXELFORMAT f;
    f.dwFlags = DDPF_RGB | DDPF_ALPHAPIXELS;
    f.dwRGBBitCount = 32;
    f.dwRBitMask = 0xFF0000;
    f.dwGBitMask = 0xFF00;
    f.dwBBitMask = 0xFF;
    f.dwRGBAlphaBitMask = 0xFF000000u;
    return f;
}

// The rectangle, or the whole surface for none; false when it leaves the surface.
bool ResolveRect(const RECT* rect, const DDSURFACEDESC2& desc, RECT& out) {
    const RECT whole{0, 0, static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight)};
    if (!rect) {
        out = whole;
        return true;
    }
    out = *rect;
    // Right and bottom are exclusive; on a 64-wide surface, {0, 0, 65, 10} fails while {0, 0, 64,
    // 10} passes.
    return !RectEmpty(out) && out.left >= 0 && out.top >= 0 && out.right <= whole.right && out.bottom <= whole.bottom;
}

}  // namespace

HRESULT D3DXCreateTexture(IDirect3DDevice7* device, DWORD* flags, DWORD* width, DWORD* height,
                          D3DX_SURFACEFORMAT* format, void* palette, IDirectDrawSurface7** texture, DWORD* mipMaps) {
    if (!texture) return DDERR_INVALIDPARAMS;
    *texture = nullptr;
    // palette must be null, because the format made here has none.
    if (!device || !width || !height || !format || palette) return DDERR_INVALIDPARAMS;
    // D3DX_TEXTURE_NOMIPMAP must be the only flag set; a null pointer, a missing bit or any extra
    // bit is unsupported.
    if (!flags || !(*flags & D3DX_TEXTURE_NOMIPMAP) || (*flags & ~D3DX_TEXTURE_NOMIPMAP)) return DDERR_UNSUPPORTED;
    // D3DX_SF_UNKNOWN is accepted and reported back as D3DX_SF_A8R8G8B8 on success.
    if (*format != D3DX_SF_A8R8G8B8 && *format != D3DX_SF_UNKNOWN) return DDERR_INVALIDPIXELFORMAT;
    if (*width == 0 || *height == 0 || *width > kLargestTextureSide || *height > kLargestTextureSide) {
        return DDERR_INVALIDPARAMS;
    }
    // The texture is created on the DirectDraw object the device belongs to.
    IDirectDraw7* dd = device->DirectDraw();
    if (!dd) return DDERR_INVALIDOBJECT;
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = *width;
    desc.dwHeight = *height;
    desc.ddsCaps.dwCaps = DDSCAPS_TEXTURE;
    desc.ddpfPixelFormat = TextureFormat();
    const HRESULT result = dd->CreateSurface(&desc, texture, nullptr);
    if (FAILED(result)) return result;
    *format = D3DX_SF_A8R8G8B8;
    if (mipMaps) *mipMaps = 1;
    return DD_OK;
}

HRESULT D3DXLoadTextureFromSurface(IDirect3DDevice7* device, IDirectDrawSurface7* texture, DWORD mipLevel,
                                   IDirectDrawSurface7* source, RECT* sourceRect, RECT* destRect, DWORD filter) {
    // One surface cannot be both source and destination: both are locked together, and the scaled
    // copy could read pixels it has already overwritten.
    if (!device || !texture || !source || texture == source) return DDERR_INVALIDPARAMS;
    if (mipLevel != 0) return DDERR_INVALIDPARAMS;
    if (filter != D3DX_FT_POINT) return DDERR_UNSUPPORTED;
    DDSURFACEDESC2 textureDesc, sourceDesc;
    if (FAILED(texture->GetSurfaceDesc(&textureDesc)) || FAILED(source->GetSurfaceDesc(&sourceDesc))) {
        return DDERR_INVALIDPARAMS;
    }
    // A texture from D3DXCreateTexture meets both conditions.
    if (!(textureDesc.ddsCaps.dwCaps & DDSCAPS_TEXTURE) || !IsFormatA8R8G8B8(textureDesc.ddpfPixelFormat)) {
        return DDERR_INVALIDPIXELFORMAT;
    }
    const DDPIXELFORMAT& sourceFormat = sourceDesc.ddpfPixelFormat;
    const DWORD bits = sourceFormat.dwRGBBitCount;
    // Block-compressed and depth surfaces are refused; otherwise only these four bit counts are
    // read.
    if ((sourceFormat.dwFlags & (DDPF_FOURCC | DDPF_ZBUFFER)) ||
        (bits != 8 && bits != 16 && bits != 24 && bits != 32)) {
        return DDERR_INVALIDPIXELFORMAT;
    }
    RECT from, to;
    if (!ResolveRect(sourceRect, sourceDesc, from) || !ResolveRect(destRect, textureDesc, to)) return DDERR_INVALIDRECT;

    const PixelLayout layout = SurfaceLayout(sourceFormat);
    // When the source has no alpha bits, alpha 255 is ORed into every pixel; otherwise the
    // unpacked alpha is kept.
    const uint32_t opaque = layout.alpha.bits == 0 ? 0xFF000000u : 0;
    const int bytes = layout.bytesPerPixel;
    DDSURFACEDESC2 sourceLock, textureLock;
    HRESULT result = source->Lock(&from, &sourceLock, DDLOCK_WAIT, nullptr);
    if (FAILED(result)) return result;
    // If the texture lock fails, the source is unlocked first, so no surface stays locked after an
    // error return.
    result = texture->Lock(&to, &textureLock, DDLOCK_WAIT, nullptr);
    if (FAILED(result)) {
        source->Unlock(&from);
        return result;
    }
    // 64-bit, so x * fromWidth cannot overflow for sides up to 16384.
    const int64_t fromWidth = RectWidth(from), fromHeight = RectHeight(from);
    const int64_t toWidth = RectWidth(to), toHeight = RectHeight(to);
    // Point sampling: destination pixel i takes source pixel i x from / to, truncated.
    std::vector<int64_t> columns(static_cast<size_t>(toWidth));
    // Byte offsets are computed once per column. Example: 100 source columns into 40 with 2-byte
    // pixels maps x = 3 to 300 / 40 = 7, which is offset 14.
    for (int64_t x = 0; x < toWidth; ++x) columns[static_cast<size_t>(x)] = x * fromWidth / toWidth * bytes;
    const auto* sourceBase = static_cast<const uint8_t*>(sourceLock.lpSurface);
    auto* textureBase = static_cast<uint8_t*>(textureLock.lpSurface);
    for (int64_t y = 0; y < toHeight; ++y) {
        // Rows use the same truncating map; each lock returns its rectangle's top-left pixel, so
        // offsets start at 0.
        const uint8_t* row = sourceBase + (y * fromHeight / toHeight) * sourceLock.lPitch;
        uint8_t* out = textureBase + y * textureLock.lPitch;
        for (int64_t x = 0; x < toWidth; ++x, out += 4) {
            const uint32_t argb = layout.UnpackArgb(ReadPixelValue(row + columns[static_cast<size_t>(x)], bytes)) |
                                  opaque;
            // memcpy stores the value in host byte order without needing an aligned 32-bit store.
            std::memcpy(out, &argb, sizeof argb);
        }
    }
    // Unlocked in the reverse order of locking.
    texture->Unlock(&to);
    source->Unlock(&from);
    return DD_OK;
}
