// Surface::ConvertSurfaceFormat: the decoded picture recreated in another pixel format, by
// DirectDraw's blit or, where that cannot convert, pixel by pixel in software.

#include <cstring>

#include "media/color.h"
#include "media/surface.h"
#include "platform/ddraw/system_memory_surface.h"

namespace {

enum Layout { L555, L565, L24, L32 };

// The layouts the software conversion handles; false for other depths.
bool LayoutOf(const DDPIXELFORMAT& f, Layout& out) {
    switch (f.dwRGBBitCount) {
        case 16: out = f.dwRBitMask == 0xF800 ? L565 : L555; return true;
        case 24: out = L24; return true;
        case 32: out = L32; return true;
        default: return false;
    }
}

constexpr int BytesOf(Layout l) { return l == L24 ? 3 : (l == L32 ? 4 : 2); }

struct Rgb8 {
    uint32_t r, g, b;
};

template <Layout L>
Rgb8 ReadPixel(const uint8_t* p) {
    if constexpr (L == L555) {
        Color555 c;
        std::memcpy(&c.value, p, 2);
        return {c.GetRed(8), c.GetGreen(8), c.GetBlue(8)};
    } else if constexpr (L == L565) {
        Color565 c;
        std::memcpy(&c.value, p, 2);
        return {c.GetRed(8), c.GetGreen(8), c.GetBlue(8)};
    } else {
        const Color888 c(p[2], p[1], p[0]);
        return {c.GetRed(8), c.GetGreen(8), c.GetBlue(8)};
    }
}

template <Layout L>
void WritePixel(uint8_t* p, const Rgb8& c) {
    if constexpr (L == L555) {
        Color555 v;
        v.Set(c.r >> 3, c.g >> 3, c.b >> 3, 0);
        std::memcpy(p, &v.value, 2);
    } else if constexpr (L == L565) {
        Color565 v;
        v.Set(c.r >> 3, c.g >> 2, c.b >> 3, 0);
        std::memcpy(p, &v.value, 2);
    } else if constexpr (L == L24) {
        const Color888 v(c.r, c.g, c.b);
        std::memcpy(p, &v, 3);
    } else {
        const Color8888 v(c.r, c.g, c.b, 0);
        std::memcpy(p, &v, 4);
    }
}

struct Rows {
    uint8_t* dest;
    LONG destPitch;
    const uint8_t* source;
    LONG sourcePitch;
    LONG width, height;
};

template <Layout S, Layout D>
void ConvertRows(const Rows& r) {
    for (LONG y = 0; y < r.height; ++y) {
        uint8_t* d = r.dest + static_cast<intptr_t>(y) * r.destPitch;
        const uint8_t* s = r.source + static_cast<intptr_t>(y) * r.sourcePitch;
        if constexpr (S == D) {
            std::memcpy(d, s, static_cast<size_t>(r.width) * BytesOf(S));
        } else {
            for (LONG x = 0; x < r.width; ++x) WritePixel<D>(d + x * BytesOf(D), ReadPixel<S>(s + x * BytesOf(S)));
        }
    }
}

template <Layout S>
void ConvertFrom(Layout dest, const Rows& r) {
    switch (dest) {
        case L555: ConvertRows<S, L555>(r); break;
        case L565: ConvertRows<S, L565>(r); break;
        case L24: ConvertRows<S, L24>(r); break;
        case L32: ConvertRows<S, L32>(r); break;
    }
}

void Convert(Layout source, Layout dest, const Rows& r) {
    switch (source) {
        case L555: ConvertFrom<L555>(dest, r); break;
        case L565: ConvertFrom<L565>(dest, r); break;
        case L24: ConvertFrom<L24>(dest, r); break;
        case L32: ConvertFrom<L32>(dest, r); break;
    }
}

}  // namespace

bool Surface::ConvertInSoftware(Surface& source) {
    if (LockRect(nullptr) != DD_OK) return false;
    if (source.LockRect(nullptr) != DD_OK) {
        Unlock();
        return false;
    }
    Layout from, to;
    const bool known = LayoutOf(source.desc_.ddpfPixelFormat, from) && LayoutOf(desc_.ddpfPixelFormat, to);
    if (known) {
        const Rows rows{static_cast<uint8_t*>(desc_.lpSurface), desc_.lPitch,
                        static_cast<const uint8_t*>(source.desc_.lpSurface), source.desc_.lPitch,
                        static_cast<LONG>(desc_.dwWidth), static_cast<LONG>(desc_.dwHeight)};
        Convert(from, to, rows);
    }
    source.Unlock();
    Unlock();
    return known;
}

bool Surface::ConvertSurfaceFormat(const DDPIXELFORMAT& format) {
    if (!surface_) return false;
    void* ddUnknown = nullptr;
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
    old.surface_ = DetachSurface();
    old.RefreshDesc();
    DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(old.desc_.dwWidth, old.desc_.dwHeight, format);
    const HRESULT created = CreateSurface(dd, &desc);
    dd->Release();
    bool done = created == DD_OK && RefreshDesc() == DD_OK;
    if (done && Blt(nullptr, old.surface_, nullptr, DDBLT_WAIT, nullptr) != DD_OK) done = ConvertInSoftware(old);
    if (!done) {
        AttachSurface(old.DetachSurface());
        OnSurfaceChanged(RefreshDesc());
        return false;
    }
    return true;
}
