/*
 * Puts DirectDraw's display side on SDL: creating the object, listing and setting display modes,
 * cooperative levels, clippers, the primary surface with its optional single back buffer, and the
 * path that shows the primary's pixels in a window. A Blt onto the primary goes to BltOntoPrimary,
 * which clips the copy to the primary and to the clipper's client area, copies through CopyRows
 * and then calls PresentPrimary; Flip swaps the primary's and back buffer's pixel buffers and
 * presents. SetCooperativeLevel must come before CreatePrimarySurface, and SetDisplayMode needs
 * the exclusive level. One process-wide hooks struct lets tests set the creation result, the
 * desktop depth and the reported video memory.
 */
#include "platform/ddraw/ddraw_screen.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "platform/ddraw/display_present.h"
#include "platform/rect.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sdl/window.h"

namespace {

constexpr DWORD kModeWidth = 640;
constexpr DWORD kModeHeight = 480;
// GetAvailableVidMem reports this amount, 64 MiB, as both total and free unless a test sets
// another.
constexpr DWORD kDefaultVideoMemory = DWORD{64} << 20;

// Tests of the programs make DirectDraw's creation fail from outside the process by
// setting KOV_TEST_DIRECTDRAW_FAILS (to anything but the empty text).
HRESULT InitialCreateResult() {
    // This runs when the hooks are built, on first use, and again in ResetDisplayTestHooks, which
    // reads the variable afresh.
    const char* fails = std::getenv("KOV_TEST_DIRECTDRAW_FAILS");
    return fails && *fails ? DDERR_GENERIC : DD_OK;
}

struct DisplayTestHooks {
    HRESULT createResult = InitialCreateResult();
    int desktopDepth = 0;
    // A desktopDepth of 0 leaves the depth that SDL reports in place.
    DWORD videoMemory = kDefaultVideoMemory;
};

DisplayTestHooks& Hooks() {
    static DisplayTestHooks hooks;
    return hooks;
}

// The RGB layout DirectDraw reports for a depth; 15 is 16 bits with 5-5-5 masks.
DDPIXELFORMAT FormatForDepth(int depth) {
    DDPIXELFORMAT f;
    f.dwFlags = DDPF_RGB;
    // Any depth other than 8, 15, 16 or 24 gives the 32-bit layout; depth 0, for example, comes
    // out as 32.
    switch (depth) {
    case 8:
        f.dwFlags |= DDPF_PALETTEINDEXED8;
        f.dwRGBBitCount = 8;
        break;
    case 15:
        f.dwRGBBitCount = 16;
        f.dwRBitMask = 0x7C00;
        f.dwGBitMask = 0x03E0;
        f.dwBBitMask = 0x001F;
        break;
    case 16:
        f.dwRGBBitCount = 16;
        f.dwRBitMask = 0xF800;
        f.dwGBitMask = 0x07E0;
        f.dwBBitMask = 0x001F;
        break;
    default:
        f.dwRGBBitCount = depth == 24 ? 24 : 32;
        f.dwRBitMask = 0xFF0000;
        f.dwGBitMask = 0xFF00;
        f.dwBBitMask = 0xFF;
        break;
    }
    return f;
}

struct DesktopMode {
    DWORD width = kModeWidth;
    DWORD height = kModeHeight;
    int depth = 32;
};

DesktopMode Desktop() {
    DesktopMode desktop;
    SDL_DisplayMode mode;
    // Before SDL video starts, or when the query fails, the desktop stays at 640x480 at 32 bits.
    if (SdlVideoStarted() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        desktop.width = static_cast<DWORD>(std::max(mode.w, 1));
        desktop.height = static_cast<DWORD>(std::max(mode.h, 1));
        // Every 2-byte SDL format, 5-5-5 ones included, is reported as 16.
        desktop.depth = SDL_BYTESPERPIXEL(mode.format) == 2 ? 16 : SDL_BYTESPERPIXEL(mode.format) * 8;
    }
    if (Hooks().desktopDepth != 0) desktop.depth = Hooks().desktopDepth;
    return desktop;
}

DDSURFACEDESC2 ModeDesc(DWORD width, DWORD height, const DDPIXELFORMAT& format) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT | DDSD_PITCH | DDSD_REFRESHRATE;
    desc.dwWidth = width;
    desc.dwHeight = height;
    // The pitch is the width times whole bytes per pixel, with no padding: 640 at 24 bits gives
    // 1920.
    desc.lPitch = static_cast<LONG>(width * ((format.dwRGBBitCount + 7) / 8));
    desc.ddpfPixelFormat = format;
    return desc;
}

// 640x480 at 16 and 32 bits, then the desktop's mode (and 640x480 at the desktop's depth
// when that is another one).
std::vector<DDSURFACEDESC2> AvailableModes() {
    // For a 1920x1080 desktop at 24 bits the list is 640x480 at 16, 32 and 24, then 1920x1080 at
    // 24. A 640x480 desktop at 32 bits adds nothing to the first two.
    const DesktopMode desktop = Desktop();
    std::vector<DDSURFACEDESC2> modes{ModeDesc(kModeWidth, kModeHeight, FormatForDepth(16)),
                                      ModeDesc(kModeWidth, kModeHeight, FormatForDepth(32))};
    const DDPIXELFORMAT desktopFormat = FormatForDepth(desktop.depth);
    const bool otherDepth = desktopFormat.dwRGBBitCount != 16 && desktopFormat.dwRGBBitCount != 32;
    if (otherDepth) modes.push_back(ModeDesc(kModeWidth, kModeHeight, desktopFormat));
    if (otherDepth || desktop.width != kModeWidth || desktop.height != kModeHeight) {
        modes.push_back(ModeDesc(desktop.width, desktop.height, desktopFormat));
    }
    return modes;
}

// A filter's width, height and bit count, where it names them.
bool ModeMatches(const DDSURFACEDESC2& mode, const DDSURFACEDESC2* filter) {
    // A null filter matches every mode. Only the bit count is compared, so 5-5-5 and 5-6-5 modes
    // match the same filter.
    if (!filter) return true;
    if ((filter->dwFlags & DDSD_WIDTH) && filter->dwWidth != mode.dwWidth) return false;
    if ((filter->dwFlags & DDSD_HEIGHT) && filter->dwHeight != mode.dwHeight) return false;
    if ((filter->dwFlags & DDSD_PIXELFORMAT) &&
        filter->ddpfPixelFormat.dwRGBBitCount != mode.ddpfPixelFormat.dwRGBBitCount) {
        return false;
    }
    return true;
}

// The client area of a window in screen coordinates; false when it does not exist.
bool ClientRectOnScreen(HWND window, RECT& out) {
    RECT client;
    POINT origin;
    if (!GetClientRect(window, &client) || !ClientToScreen(window, &origin)) return false;
    // The client rectangle's right and bottom are used as its width and height.
    out = RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
    return true;
}

}  // namespace

void SetTestDirectDrawCreateResult(HRESULT result) { Hooks().createResult = result; }
void SetTestDesktopDepth(int bits) { Hooks().desktopDepth = bits; }
void SetTestVideoMemory(DWORD bytes) { Hooks().videoMemory = bytes; }
// All hooks go back to their defaults, and the failure variable is read again.
void ResetDisplayTestHooks() { Hooks() = DisplayTestHooks{}; }

HRESULT DirectDrawCreateEx(GUID* guid, void** out, REFIID iid, void* outer) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // *out is cleared first, so every failure leaves it null. Only IID_IDirectDraw7 is created,
    // with no driver GUID and no outer object.
    if (guid || outer || !(iid == IID_IDirectDraw7)) return DDERR_INVALIDPARAMS;
    // A failure set by a test is returned before SDL video is started.
    if (FAILED(Hooks().createResult)) return Hooks().createResult;
    if (!EnsureSdlVideo()) return DDERR_GENERIC;
    auto* object = new IDirectDraw7();
    // Surfaces made without a pixel format take the desktop's layout as it is now.
    object->SetDesktopPixelFormat(FormatForDepth(Desktop().depth));
    *out = object;
    return DD_OK;
}

ULONG IDirectDrawClipper::AddRef() { return ++references_; }

// The count after the decrement is returned; the object deletes itself when it reaches 0.
ULONG IDirectDrawClipper::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

// The flags are ignored and the window is stored without being checked.
HRESULT IDirectDrawClipper::SetHWnd(DWORD, HWND window) {
    window_ = window;
    return DD_OK;
}

HRESULT IDirectDrawClipper::GetHWnd(HWND* window) {
    if (!window) return DDERR_INVALIDPARAMS;
    *window = window_;
    return DD_OK;
}

// The wrapper holds a reference to the IDirectDraw7 object for its whole life.
IDirectDraw::IDirectDraw(IDirectDraw7* object) : object_(object) { object_->AddRef(); }
IDirectDraw::~IDirectDraw() { object_->Release(); }

ULONG IDirectDraw::AddRef() { return ++references_; }

ULONG IDirectDraw::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

HRESULT IDirectDraw::CreateClipper(DWORD, IDirectDrawClipper** out, void* outer) {
    if (!out || outer) return DDERR_INVALIDPARAMS;
    *out = new IDirectDrawClipper();
    return DD_OK;
}

// Each call makes a new wrapper object.
HRESULT IDirectDraw7::QueryFirstInterface(void** out) {
    *out = new IDirectDraw(this);
    return DD_OK;
}

bool IDirectDraw7::IsExclusive() const { return (cooperativeFlags_ & DDSCL_EXCLUSIVE) != 0; }

HRESULT IDirectDraw7::SetCooperativeLevel(HWND window, DWORD flags) {
    const bool exclusive = (flags & DDSCL_EXCLUSIVE) != 0;
    // Exclusive mode needs DDSCL_FULLSCREEN and a window that SDL knows; otherwise DDSCL_NORMAL
    // must be set.
    if (exclusive && (!(flags & DDSCL_FULLSCREEN) || !GetSdlWindow(window))) return DDERR_INVALIDPARAMS;
    if (!exclusive && !(flags & DDSCL_NORMAL)) return DDERR_INVALIDPARAMS;
    cooperativeWindow_ = window;
    cooperativeFlags_ = flags;
    return DD_OK;
}

HRESULT IDirectDraw7::GetDisplayMode(DDSURFACEDESC2* desc) {
    if (!desc || desc->dwSize != kDDSurfaceDesc2Size) return DDERR_INVALIDPARAMS;
    // After SetDisplayMode, the mode's size is reported with desktopFormat_, which SetDisplayMode
    // set to that mode's format.
    if (modeSet_) {
        *desc = ModeDesc(modeWidth_, modeHeight_, desktopFormat_);
    } else {
        const DesktopMode desktop = Desktop();
        *desc = ModeDesc(desktop.width, desktop.height, FormatForDepth(desktop.depth));
    }
    return DD_OK;
}

HRESULT IDirectDraw7::EnumDisplayModes(DWORD, DDSURFACEDESC2* desc, void* context, LPDDENUMMODESCALLBACK2 callback) {
    if (!callback || (desc && desc->dwSize != kDDSurfaceDesc2Size)) return DDERR_INVALIDPARAMS;
    // The callback gets a pointer to a copy, so changes it makes do not reach the list;
    // DDENUMRET_CANCEL ends the walk.
    for (DDSURFACEDESC2 mode : AvailableModes()) {
        if (ModeMatches(mode, desc) && callback(&mode, context) == DDENUMRET_CANCEL) break;
    }
    return DD_OK;
}

// The refresh rate and flags are ignored. The mode must be on the list, and SDL's desktop
// fullscreen keeps the screen's real resolution: asking for 640x480 at 16 on a 1920x1080 desktop
// only records that size and layout, which the primary surface then takes.
HRESULT IDirectDraw7::SetDisplayMode(DWORD width, DWORD height, DWORD bits, DWORD, DWORD) {
    if (!IsExclusive()) return DDERR_NOEXCLUSIVEMODE;
    SDL_Window* sdl = GetSdlWindow(cooperativeWindow_);
    if (!sdl) return DDERR_NOEXCLUSIVEMODE;
    DDSURFACEDESC2 wanted;
    wanted.dwFlags = DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    wanted.dwWidth = width;
    wanted.dwHeight = height;
    // Only the bit count is filled in, because ModeMatches compares nothing else of the format.
    wanted.ddpfPixelFormat.dwRGBBitCount = bits;
    const std::vector<DDSURFACEDESC2> modes = AvailableModes();
    const auto mode =
        std::find_if(modes.begin(), modes.end(), [&](const DDSURFACEDESC2& m) { return ModeMatches(m, &wanted); });
    if (mode == modes.end()) return DDERR_INVALIDMODE;
    // When SDL fails, no mode is recorded.
    if (SDL_SetWindowFullscreen(sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return DDERR_GENERIC;
    modeSet_ = true;
    modeWidth_ = width;
    modeHeight_ = height;
    desktopFormat_ = mode->ddpfPixelFormat;
    return DD_OK;
}

HRESULT IDirectDraw7::RestoreDisplayMode() {
    // With no mode set there is nothing to undo.
    if (!modeSet_) return DD_OK;
    if (SDL_Window* sdl = GetSdlWindow(cooperativeWindow_)) SDL_SetWindowFullscreen(sdl, 0);
    modeSet_ = false;
    desktopFormat_ = FormatForDepth(Desktop().depth);
    return DD_OK;
}

HRESULT IDirectDraw7::GetAvailableVidMem(DDSCAPS2* caps, DWORD* total, DWORD* free) {
    if (!caps) return DDERR_INVALIDPARAMS;
    if (total) *total = Hooks().videoMemory;
    if (free) *free = Hooks().videoMemory;
    return DD_OK;
}

// Nothing is drawn here, so there is nothing to switch back from.
HRESULT IDirectDraw7::FlipToGDISurface() { return DD_OK; }

HRESULT IDirectDraw7::CreatePrimarySurface(const DDSURFACEDESC2& desc, IDirectDrawSurface7** out) {
    // A primary surface needs a cooperative level. A flip chain also needs DDSCAPS_COMPLEX,
    // exactly one back buffer and exclusive mode.
    if (cooperativeFlags_ == 0) return DDERR_NOCOOPERATIVELEVELSET;
    const DWORD caps = desc.ddsCaps.dwCaps;
    const bool flipChain = (caps & DDSCAPS_FLIP) != 0;
    if (flipChain) {
        if (!(caps & DDSCAPS_COMPLEX) || !(desc.dwFlags & DDSD_BACKBUFFERCOUNT) || desc.dwBackBufferCount != 1) {
            return DDERR_INVALIDCAPS;
        }
        if (!IsExclusive()) return DDERR_NOEXCLUSIVEMODE;
    }
    DDSURFACEDESC2 mode;
    GetDisplayMode(&mode);
    // The desktop may have changed its depth since: the primary and the surfaces made after
    // it take the desktop's format as it is now.
    desktopFormat_ = mode.ddpfPixelFormat;
    DDSURFACEDESC2 plain;
    plain.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT | DDSD_PIXELFORMAT;
    plain.dwWidth = mode.dwWidth;
    plain.dwHeight = mode.dwHeight;
    plain.ddpfPixelFormat = mode.ddpfPixelFormat;
    plain.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN;

    IDirectDrawSurface7* primary = nullptr;
    // Requesting DDSCAPS_OFFSCREENPLAIN keeps CreateSurface from calling this function again; the
    // caller's caps replace it afterwards.
    HRESULT result = CreateSurface(&plain, &primary, nullptr);
    if (FAILED(result)) return result;
    primary->desc_.ddsCaps.dwCaps = caps | DDSCAPS_VIDEOMEMORY;
    if (flipChain) {
        IDirectDrawSurface7* back = nullptr;
        result = CreateSurface(&plain, &back, nullptr);
        if (FAILED(result)) {
            // The primary is released, so no half-built chain is handed back.
            primary->Release();
            return result;
        }
        back->desc_.ddsCaps.dwCaps = DDSCAPS_BACKBUFFER | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_VIDEOMEMORY |
                                     (caps & DDSCAPS_3DDEVICE);
        primary->AddAttachedSurface(back);
        // The reference from CreateSurface is dropped; GetAttachedSurface and Flip find the back
        // buffer in attached_.
        back->Release();
    }
    *out = primary;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::SetClipper(IDirectDrawClipper* clipper) {
    // AddRef comes before Release, so setting the same clipper again never drops it to zero; null
    // detaches the clipper.
    if (clipper) clipper->AddRef();
    if (clipper_) clipper_->Release();
    clipper_ = clipper;
    return DD_OK;
}

HRESULT IDirectDrawSurface7::GetAttachedSurface(DDSCAPS2* caps, IDirectDrawSurface7** out) {
    if (!caps || !out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    for (IDirectDrawSurface7* surface : attached_) {
        // The first attached surface whose caps hold every requested bit is returned, with a
        // reference added for the caller: DDSCAPS_BACKBUFFER finds the back buffer.
        if ((surface->desc_.ddsCaps.dwCaps & caps->dwCaps) == caps->dwCaps) {
            surface->AddRef();
            *out = surface;
            return DD_OK;
        }
    }
    return DDERR_NOTFOUND;
}

HRESULT IDirectDrawSurface7::Flip(IDirectDrawSurface7* target, DWORD) {
    if (!IsPrimary() || !(desc_.ddsCaps.dwCaps & DDSCAPS_FLIP)) return DDERR_NOTFLIPPABLE;
    if (lost_) return DDERR_SURFACELOST;
    const auto back = std::find_if(attached_.begin(), attached_.end(), [](IDirectDrawSurface7* s) {
        return (s->desc_.ddsCaps.dwCaps & DDSCAPS_BACKBUFFER) != 0;
    });
    // The target must be null or the back buffer itself.
    if (back == attached_.end() || (target && target != *back)) return DDERR_NOTFLIPPABLE;
    IDirectDrawSurface7& backBuffer = **back;
    if (backBuffer.lost_) return DDERR_SURFACELOST;
    if (IsBusy() || backBuffer.IsBusy()) return DDERR_SURFACEBUSY;
    // Only the buffer pointers are swapped. Both surfaces are then marked fully written, so row
    // tracking and the present start over, and the present always counts as changed.
    std::swap(pixels_, backBuffer.pixels_);
    MarkAllWritten();
    backBuffer.MarkAllWritten();
    Touch();
    backBuffer.Touch();
    return PresentPrimary(true);
}

HRESULT IDirectDrawSurface7::BltOntoPrimary(RECT* destRect, IDirectDrawSurface7& source, RECT* sourceRect) {
    if (source.lost_) return DDERR_SURFACELOST;
    if (source.IsBusy()) return DDERR_SURFACEBUSY;
    RECT src;
    if (!source.ResolveRect(sourceRect, src)) return DDERR_INVALIDRECT;
    // The copy keeps the source's size at the destination's corner, cut to the primary
    // and to the clipper's window.
    const LONG left = destRect ? destRect->left : 0;
    const LONG top = destRect ? destRect->top : 0;
    // A 100x50 source placed at (600,10) on a 640x480 primary gives placed {600,10,700,60},
    // visible {600,10,640,60}, and from covering the source's first 40 columns.
    const RECT placed{left, top, left + RectWidth(src), top + RectHeight(src)};
    RECT visible =
        RectIntersection(placed, RECT{0, 0, static_cast<LONG>(desc_.dwWidth), static_cast<LONG>(desc_.dwHeight)});
    HWND window = nullptr;
    if (clipper_) clipper_->GetHWnd(&window);
    RECT client;
    if (window && ClientRectOnScreen(window, client)) visible = RectIntersection(visible, client);
    bool changed = false;
    if (!RectEmpty(visible)) {
        const RECT from{src.left + visible.left - left, src.top + visible.top - top, src.left + visible.right - left,
                        src.top + visible.bottom - top};
        // When the last copy was this one and the window shows it, only the rows the
        // source has written since can differ.
        const bool sameCopy = presented_ && lastSource_ == &source && RectsEqual(lastFrom_, from) &&
                              RectsEqual(lastVisible_, visible);
        // When the copy repeats the last one, only the source's stale columns are copied.
        const HRESULT copied = CopyRows(visible, source, from, false, sameCopy, changed);
        if (FAILED(copied)) return copied;
        // The copied source rows are cleared of stale columns, so the next repeat copies only what
        // is drawn into the source after this.
        for (LONG row = from.top; row < from.bottom; ++row) source.shownStale_[static_cast<size_t>(row)] = ColumnSpan{};
        lastSource_ = &source;
        lastFrom_ = from;
        lastVisible_ = visible;
    }
    // The present runs even when nothing was visible, so a window that lost its contents is drawn
    // again.
    return PresentPrimary(changed);
}

HRESULT IDirectDrawSurface7::PresentPrimary(bool pixelsChanged) {
    // In full screen the exclusive window shows the whole primary; in a window, the
    // clipper's window shows its client area's part of the desktop.
    const RECT whole{0, 0, static_cast<LONG>(desc_.dwWidth), static_cast<LONG>(desc_.dwHeight)};
    HWND window = nullptr;
    RECT shown = whole;
    if (owner_->IsExclusive()) {
        window = owner_->CooperativeWindow();
    } else {
        if (clipper_) clipper_->GetHWnd(&window);
        RECT client;
        // In a window, a clipper whose window has a client area is required.
        if (!window || !ClientRectOnScreen(window, client)) return DDERR_NOCLIPPERATTACHED;
        shown = RectIntersection(whole, client);
    }
    if (RectEmpty(shown)) return DD_OK;
    // Nothing is drawn when no pixels changed, the last present succeeded and the window kept its
    // contents.
    if (!pixelsChanged && presented_ && !WindowContentsLost(window)) return DD_OK;
    const uint8_t* first = PixelAt(shown.left, shown.top);
    // The pointer to the shown area's corner together with the surface pitch lets PresentToWindow
    // walk just that sub-rectangle; presented_ records whether the present succeeded.
    presented_ = PresentToWindow(window, PresentedPixels{first, static_cast<int>(pitch_), RectWidth(shown),
                                                         RectHeight(shown), desc_.ddpfPixelFormat});
    return presented_ ? DD_OK : DDERR_GENERIC;
}
