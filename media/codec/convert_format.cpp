// Surface::ConvertSurfaceFormat: the decoded picture recreated in another pixel format, by
// DirectDraw's blit or, where that cannot convert, row by row in software.

#include "media/surface.h"
#include "platform/ddraw/convert_rows.h"
#include "platform/ddraw/system_memory_surface.h"

namespace {

// The formats the software conversion handles; false for other depths.
bool FormatOf(const DDPIXELFORMAT& f, RowFormat& out) {
    switch (f.dwRGBBitCount) {
    // Any 16-bit red mask other than 0xF800 is treated as 5-5-5.
    case 16: out = f.dwRBitMask == 0xF800 ? RowFormat::Rgb565 : RowFormat::Rgb555; return true;
    case 24: out = RowFormat::Bgr24; return true;
    case 32: out = RowFormat::Bgrx32; return true;
    default: return false;
    }
}

}  // namespace

// Converts every row of source into this surface, which must have the same width and height. It
// returns false, leaving the pixels untouched, when either format is unknown.
bool Surface::ConvertInSoftware(Surface& source) {
    if (LockRect(nullptr) != DD_OK) return false;
    // If the source cannot be locked, this surface's lock is released so neither stays locked.
    if (source.LockRect(nullptr) != DD_OK) {
        Unlock();
        return false;
    }
    RowFormat from, to;
    const bool known = FormatOf(source.desc_.ddpfPixelFormat, from) && FormatOf(desc_.ddpfPixelFormat, to);
    if (known) {
        // The row kernel is chosen once per conversion for the formats and the widest vector unit
        // available.
        const ConvertRowKernel convert = ChooseConvertRow(from, to, WidestVectorUnit());
        auto* dest = static_cast<uint8_t*>(desc_.lpSurface);
        const auto* bits = static_cast<const uint8_t*>(source.desc_.lpSurface);
        const auto width = static_cast<int32_t>(desc_.dwWidth);
        for (DWORD y = 0; y < desc_.dwHeight; ++y) {
            // Each side advances by its own pitch, since the two formats store rows of different
            // byte widths.
            convert(dest + static_cast<intptr_t>(y) * desc_.lPitch,
                    bits + static_cast<intptr_t>(y) * source.desc_.lPitch, width);
        }
    }
    source.Unlock();
    Unlock();
    return known;
}

bool Surface::ConvertSurfaceFormat(const DDPIXELFORMAT& format) {
    if (!surface_) return false;
    void* ddUnknown = nullptr;
    // GetDDInterface returns a reference that is released once IDirectDraw7 is obtained from it.
    if (GetDDInterface(&ddUnknown) != DD_OK || !ddUnknown) return false;
    IDirectDraw7* dd = nullptr;
    static_cast<IDirectDraw7*>(ddUnknown)->QueryInterface(IID_IDirectDraw7, reinterpret_cast<void**>(&dd));
    static_cast<IDirectDraw7*>(ddUnknown)->Release();
    if (!dd) return false;
    if (RefreshDesc() != DD_OK) {
        dd->Release();
        return false;
    }

    Surface old;
    // The old surface is moved into a temporary so the new one can be created under this object.
    old.surface_ = DetachSurface();
    old.RefreshDesc();
    DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(old.desc_.dwWidth, old.desc_.dwHeight, format);
    const HRESULT created = CreateSurface(dd, &desc);
    dd->Release();
    bool done = created == DD_OK && RefreshDesc() == DD_OK;
    // DirectDraw's format-converting blit is tried first, and software conversion only if it
    // fails.
    if (done && Blt(nullptr, old.surface_, nullptr, DDBLT_WAIT, nullptr) != DD_OK) done = ConvertInSoftware(old);
    if (!done) {
        // On failure, the original surface is restored and listeners are told.
        AttachSurface(old.DetachSurface());
        OnSurfaceChanged(RefreshDesc());
        return false;
    }
    return true;
}
