// The surfaces the Direct3D device draws into: 16-bit Z-buffers and off-screen render
// targets with one attached.

#include "platform/ddraw/d3d.h"

// A 16-bit video-memory Z-buffer of the given size; the result comes straight from CreateSurface.
HRESULT CreateDepthBuffer(IDirectDraw7& dd, DWORD width, DWORD height, IDirectDrawSurface7** out) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddsCaps.dwCaps = DDSCAPS_ZBUFFER | DDSCAPS_VIDEOMEMORY;
    desc.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
    desc.ddpfPixelFormat.dwRGBBitCount = 16;
    desc.ddpfPixelFormat.dwGBitMask = 0xFFFF;
    return dd.CreateSurface(&desc, out, nullptr);
}

HRESULT CreateRenderTarget(IDirectDraw7& dd, int bits, DWORD width, DWORD height, IDirectDrawSurface7** out) {
    // out is nulled first, so after any later failure the caller holds no surface.
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (bits != 16 && bits != 32) return DDERR_INVALIDPIXELFORMAT;
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    desc.dwWidth = width;
    desc.dwHeight = height;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
    desc.ddpfPixelFormat.dwFlags = DDPF_RGB;
    desc.ddpfPixelFormat.dwRGBBitCount = static_cast<DWORD>(bits);
    // 16 bits get the 5-6-5 masks, and 32 bits get 8-8-8 with no alpha mask.
    desc.ddpfPixelFormat.dwRBitMask = bits == 16 ? 0xF800 : 0xFF0000;
    desc.ddpfPixelFormat.dwGBitMask = bits == 16 ? 0x07E0 : 0xFF00;
    desc.ddpfPixelFormat.dwBBitMask = bits == 16 ? 0x001F : 0xFF;
    IDirectDrawSurface7* target = nullptr;
    HRESULT result = dd.CreateSurface(&desc, &target, nullptr);
    if (FAILED(result)) return result;
    IDirectDrawSurface7* depth = nullptr;
    result = CreateDepthBuffer(dd, width, height, &depth);
    if (SUCCEEDED(result)) {
        // The depth buffer has the same size as the target; the local reference to it is dropped
        // whether or not attaching succeeded.
        result = target->AddAttachedSurface(depth);
        depth->Release();
    }
    // If the depth buffer or the attach fails, the target is released too, so the call yields
    // either both surfaces joined or nothing.
    if (FAILED(result)) {
        target->Release();
        return result;
    }
    *out = target;
    return DD_OK;
}
