/*
 * Makes off-screen surfaces from a system-memory description: CreateOffscreenSurface builds one of
 * a given size and pixel format, and CopyToNewSurface uses it to copy a rectangle of an existing
 * surface into a fresh surface.
 */
#include "engine/ui/offscreen_surface.h"

#include "platform/ddraw/system_memory_surface.h"

HRESULT CreateOffscreenSurface(Surface& surface, IDirectDraw7* dd, LONG width, LONG height,
                               const DDPIXELFORMAT& format) {
    // A rejected request still releases whatever the surface held.
    if (!dd || width < 1 || height < 1) {
        surface.Release();
        return DDERR_INVALIDPARAMS;
    }
    DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(static_cast<DWORD>(width), static_cast<DWORD>(height), format);
    const HRESULT result = surface.CreateSurface(dd, &desc);
    if (FAILED(result)) {
        surface.Release();
        return result;
    }
    return surface.RefreshDesc();
}

bool CopyToNewSurface(Surface& copy, Surface& source, const RECT* rect) {
    if (FAILED(source.RefreshDesc())) return false;
    RECT part;
    source.GetRect(&part);
    if (rect) part = *rect;
    IDirectDraw7* dd = nullptr;
    // GetDDInterface adds a COM reference, which is released once the copy has been made.
    if (FAILED(source.GetDDInterface(reinterpret_cast<void**>(&dd))) || !dd) return false;
    const HRESULT made =
        CreateOffscreenSurface(copy, dd, part.right - part.left, part.bottom - part.top, source.Desc().ddpfPixelFormat);
    dd->Release();
    if (FAILED(made)) return false;
    return copy.BltFast(0, 0, source.Interface(), &part, DDBLTFAST_WAIT) == DD_OK;
}
