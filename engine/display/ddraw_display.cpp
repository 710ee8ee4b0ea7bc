/*
 * Creates and keeps the DirectDraw display: the DirectDraw object, a primary with either an
 * attached flip back buffer or a separate back buffer, a window clipper and an optional 16-bit
 * Z-buffer. It then flips or copies the back buffer to the screen each frame. CreateDisplay makes
 * the DirectDraw object and, in a window, checks the desktop depth. In full screen it picks a mode
 * through SetDisplayMode, and if the mode or the surfaces fail it falls back to a window of the
 * display size. SetDisplayMode and the activation and display-change hooks all lead to
 * CreateSurfaces, which rebuilds every surface and ends in RestoreSurfaces. Run updates the frame,
 * counts it and presents it.
 */
#include "engine/display/ddraw_display.h"

#include <cstdio>

#include "engine/window/help_page.h"
#include "media/blit/cpu_features.h"
#include "platform/ddraw/ddraw_screen.h"
#include "platform/rect.h"
#include "platform/sdl/message_box.h"

namespace {

constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE;
constexpr DWORD kWindowStyle = WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX;
constexpr DWORD kPrimaryFlipCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
constexpr DWORD kPrimaryCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE;
constexpr DWORD kBackBufferCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE;
constexpr int kFramesForFlipChain = 2;

const char kOldDirectXMessage[] = "DirectDraw4 Create Error. Required DirectX 6.0\n";
const char kCreateErrorMessage[] = "DirectDraw Create Error.\n";
const char kWindowDepthMessage[] = "ウィンドウモードは16bppか32bppで実行してください。";

}  // namespace

// MMX support is read once here for the status text; the back buffer and Z-buffer start in system
// memory.
DDrawDisplay::DDrawDisplay()
    : backBufferMemory_(DDSCAPS_SYSTEMMEMORY), zBufferMemory_(DDSCAPS_SYSTEMMEMORY), mmx_(CpuFeatures() > 0) {}

DDrawDisplay::~DDrawDisplay() {
    // Attachments are detached and exclusive mode dropped before the surfaces go; the DirectDraw
    // object is released last, after everything made from it.
    backBuffer_.DeleteAttachedSurface(0, nullptr);
    if (IDirectDraw7* dd = directDraw_.directDraw) dd->SetCooperativeLevel(window_, DDSCL_NORMAL);
    zBuffer_.Release();
    backBuffer_.Release();
    if (clipper_) clipper_->Release();
    clipper_ = nullptr;
    primary_.Release();
    if (directDraw_.directDraw) directDraw_.directDraw->Release();
    directDraw_.directDraw = nullptr;
}

bool DDrawDisplay::CreateDisplay(int width, int height) {
    displayWidth_ = width;
    displayHeight_ = height;
    return CreateDisplay();
}

void DDrawDisplay::ShowMessage(const char* text, const char* caption, UINT type) {
    // In full screen the GDI surface is brought to the front first, so the message box can be
    // seen.
    if (fullScreen_ && directDraw_.directDraw) directDraw_.directDraw->FlipToGDISurface();
    MessageBoxA(window_, text, caption, type);
}

bool DDrawDisplay::OnMove(int, int) {
    RECT client;
    POINT origin;
    GetClientRect(window_, &client);
    ClientToScreen(window_, &origin);
    clientRect_ =
        RECT{client.left + origin.x, client.top + origin.y, client.right + origin.x, client.bottom + origin.y};
    return true;
}

bool DDrawDisplay::OnPaint(WPARAM) {
    // With nothing to repaint the answer is false; presenting waits until OnInit has set ready_.
    if (GetUpdateRect(window_, nullptr, FALSE) != TRUE) return false;
    PAINTSTRUCT paint;
    BeginPaint(window_, &paint);
    if (ready_) PresentChecked();
    EndPaint(window_, &paint);
    return true;
}

bool DDrawDisplay::OnActivateApp(WPARAM active, LPARAM) {
    backBuffer_.IsLost();
    active_ = active != 0;
    // Surfaces are rebuilt only when a ready full-screen display gains focus; losing focus returns
    // false and kills the frame timers.
    const bool result = active_ && fullScreen_ && ready_ ? CreateSurfaces() : false;
    SetFrameTimers(active_);
    return result;
}

bool DDrawDisplay::OnDisplayChange(int, int, int) {
    backBuffer_.IsLost();
    return ready_ ? CreateSurfaces() : false;
}

bool DDrawDisplay::OnHelp(LPARAM) {
    OpenHelpPage();
    return true;
}

bool DDrawDisplay::OnDestroy() {
    if (directDraw_.directDraw) directDraw_.directDraw->RestoreDisplayMode();
    return true;
}

void DDrawDisplay::OnTimer() { Run(); }

bool DDrawDisplay::OnClose() { return true; }

void DDrawDisplay::SetFrameTimers(bool on) {
    // Timer ids 1 to kFrameTimers are set or killed together, so on and off always act on the same
    // set.
    for (UINT_PTR id = 1; id <= kFrameTimers; ++id) {
        if (on) {
            SetTimer(window_, id, kFrameTimerPeriodMs, nullptr);
        } else {
            KillTimer(window_, id);
        }
    }
}

bool DDrawDisplay::CreateDisplay() {
    // Any earlier object is dropped, so a repeated call starts afresh. A failed creation shows its
    // message and carries on with dd null, which the window and mode checks below turn into false.
    if (directDraw_.directDraw) directDraw_.directDraw->Release();
    directDraw_.directDraw = nullptr;
    void* created = nullptr;
    const HRESULT result = DirectDrawCreateEx(nullptr, &created, IID_IDirectDraw7, nullptr);
    if (FAILED(result)) {
        // E_INVALIDARG selects the message that asks for a newer DirectX.
        ShowMessage(result == E_INVALIDARG ? kOldDirectXMessage : kCreateErrorMessage, nullptr, MB_OK);
    } else {
        directDraw_.directDraw = static_cast<IDirectDraw7*>(created);
        directDraw_.directDraw->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    }
    IDirectDraw7* dd = directDraw_.directDraw;

    if (!fullScreen_) {
        DDSURFACEDESC2 desktop;
        if (!dd || FAILED(dd->GetDisplayMode(&desktop))) return false;
        const DWORD bits = desktop.ddpfPixelFormat.dwRGBBitCount;
        // Example: a 24-bit desktop stops here with the message; 16 and 32 go on.
        if (bits != 16 && bits != 32) {
            ShowMessage(kWindowDepthMessage, nullptr, MB_OK);
            return false;
        }
        // A display whose surfaces cannot be made is no display.
        return CreateSurfaces();
    }

    SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(kFullScreenStyle));
    // Full screen uses fullScreenWidth_ and fullScreenHeight_, while the window fallback below
    // sizes itself from displayWidth_ and displayHeight_.
    if (SetDisplayMode(fullScreenWidth_, fullScreenHeight_, 0) && CreateSurfaces()) return true;

    // Full screen failed: the same display in a window, reported by its surfaces' creation.
    SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(kWindowStyle));
    fullScreen_ = false;
    SetWindowLongA(window_, GWL_EXSTYLE, static_cast<LONG>(WS_EX_TOPMOST));
    UpdateClientOffset();
    RECT outer{0, 0, displayWidth_, displayHeight_};
    // The display-sized rectangle is grown by the caption and frame of the current style, so the
    // client area comes out at the display size.
    AdjustWindowRect(&outer, static_cast<DWORD>(GetWindowLongA(window_, GWL_STYLE)), FALSE);
    SetWindowPos(nullptr, 0, 0, RectWidth(outer), RectHeight(outer), SWP_NOMOVE | SWP_NOZORDER);
    return CreateSurfaces();
}

bool DDrawDisplay::SetDisplayMode(int width, int height, int bits) {
    if (!fullScreen_) return false;
    IDirectDraw7* dd = directDraw_.directDraw;
    if (!dd) return false;
    dd->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    int depth = bits;
    // A depth of zero or less means choose one. Example: with colour32Wanted_ and CPU features the
    // order is 32, 24, 16, 15; first a mode holding kFramesForFlipChain frames in video memory is
    // sought. Failing that, the first mode that exists in the same order is taken, and
    // flipAllowed_ is cleared for the surfaces made afterwards.
    if (depth <= 0) {
        static const uint8_t kDeepFirst[] = {32, 24, 16, 15, 0};
        static const uint8_t kShallowFirst[] = {15, 16, 32, 24, 0};
        const uint8_t* order = colour32Wanted_ && CpuFeatures() > 0 ? kDeepFirst : kShallowFirst;
        depth = directDraw_.FindModeWithinVideoMemory(width, height, order, kFramesForFlipChain, 0, 0);
        if (depth <= 0) {
            depth = 0;
            for (const uint8_t* d = order; *d != 0; ++d) {
                if (directDraw_.ModeExists(width, height, *d)) {
                    depth = *d;
                    flipAllowed_ = false;
                    break;
                }
            }
        }
    }
    if (depth <= 0) {
        // No usable mode: exclusive mode is dropped again and the caller gets false.
        dd->SetCooperativeLevel(window_, DDSCL_NORMAL);
        return false;
    }
    // 15 is requested from the device as 16.
    if (depth == 15) depth = 16;
    UpdateClientOffset();
    RECT outer, client;
    GetWindowRect(window_, &outer);
    GetClientRect(window_, &client);
    // The window grows by the gap between its outer and client rectangles added to the mode's
    // size.
    SetWindowPos(nullptr, 0, 0, (outer.right - client.right) + width, (outer.bottom - client.bottom) + height,
                 SWP_NOZORDER);
    dd->SetCooperativeLevel(window_, DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN);
    dd->SetDisplayMode(static_cast<DWORD>(width), static_cast<DWORD>(height), static_cast<DWORD>(depth), 0, 0);
    return CreateSurfaces();
}

bool DDrawDisplay::CreateSurfaces() {
    IDirectDraw7* dd = directDraw_.directDraw;
    // The clipper is detached, and the old back buffer and its attachments are released before any
    // new surface is made.
    if (IDirectDrawSurface7* primary = primary_.Interface()) primary->SetClipper(nullptr);
    backBuffer_.DeleteAttachedSurface(0, nullptr);
    backBuffer_.Release();

    bool chained = false;
    // The first choice is a complex flipping primary with one attached back buffer. When
    // flipAllowed_ is false or either step fails, a lone primary and an off-screen back buffer of
    // the display size are made instead.
    if (flipAllowed_) {
        primary_.Release();
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
        desc.dwBackBufferCount = 1;
        desc.ddsCaps.dwCaps = kPrimaryFlipCaps;
        if (SUCCEEDED(primary_.CreateSurface(dd, &desc))) {
            DDSCAPS2 caps;
            caps.dwCaps = DDSCAPS_BACKBUFFER;
            IDirectDrawSurface7* attached = nullptr;
            // The attached surface comes with the reference the back buffer keeps.
            if (SUCCEEDED(primary_.Interface()->GetAttachedSurface(&caps, &attached))) {
                backBuffer_.AttachSurface(attached);
                primary_.RefreshDesc();
                backBuffer_.RefreshDesc();
                displayFormat_ = primary_.Desc().ddpfPixelFormat;
                chained = true;
            }
        }
    }
    // Records which route Present may take: Flip with a chain, otherwise Blt.
    flipChain_ = chained;
    if (!chained) {
        primary_.Release();
        DDSURFACEDESC2 desc;
        desc.dwFlags = DDSD_CAPS;
        desc.ddsCaps.dwCaps = kPrimaryCaps;
        if (FAILED(primary_.CreateSurface(dd, &desc))) return false;
        primary_.RefreshDesc();
        displayFormat_ = primary_.Desc().ddpfPixelFormat;
        DDSURFACEDESC2 back;
        back.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
        back.dwWidth = static_cast<DWORD>(displayWidth_);
        back.dwHeight = static_cast<DWORD>(displayHeight_);
        back.ddsCaps.dwCaps = backBufferMemory_ | kBackBufferCaps;
        if (FAILED(backBuffer_.CreateSurface(dd, &back))) {
            // A back buffer that cannot be made in the chosen memory moves to system memory for
            // good, and creation is tried again there.
            backBufferMemory_ = DDSCAPS_SYSTEMMEMORY;
            RecreateBackBuffer();
        }
        backBuffer_.RefreshDesc();
    }
    CreateClipper();
    CreateZBuffer();
    // Every path that builds surfaces ends in a restore, and its answer becomes the result.
    return RestoreSurfaces();
}

bool DDrawDisplay::RecreateBackBuffer() {
    DDSURFACEDESC2 back;
    back.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH;
    back.dwWidth = static_cast<DWORD>(displayWidth_);
    back.dwHeight = static_cast<DWORD>(displayHeight_);
    back.ddsCaps.dwCaps = DDSCAPS_SYSTEMMEMORY | kBackBufferCaps;
    return SUCCEEDED(backBuffer_.CreateSurface(directDraw_.directDraw, &back));
}

bool DDrawDisplay::CreateClipper() {
    // Full screen has no clipper; only a window needs clipping against the windows over it.
    if (fullScreen_) return true;
    if (clipper_) clipper_->Release();
    clipper_ = nullptr;
    IDirectDraw7* dd = directDraw_.directDraw;
    void* first = nullptr;
    // The clipper is made through the first DirectDraw interface. If that interface cannot be had,
    // the display goes on unclipped and still answers true.
    if (!dd || FAILED(dd->QueryInterface(IID_IDirectDraw, &first))) return true;
    auto* firstVersion = static_cast<IDirectDraw*>(first);
    if (SUCCEEDED(firstVersion->CreateClipper(0, &clipper_, nullptr))) {
        clipper_->SetHWnd(0, window_);
        if (IDirectDrawSurface7* primary = primary_.Interface()) primary->SetClipper(clipper_);
    }
    firstVersion->Release();
    return true;
}

bool DDrawDisplay::CreateZBuffer() {
    if (!zBufferWanted_) return true;
    DDSURFACEDESC2 back;
    // The Z-buffer takes the back buffer's current size, so it must be made after the back buffer.
    backBuffer_.GetSurfaceDesc(&back);
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.dwWidth = back.dwWidth;
    desc.dwHeight = back.dwHeight;
    desc.ddsCaps.dwCaps = zBufferMemory_ | DDSCAPS_ZBUFFER;
    desc.ddpfPixelFormat.dwFlags = DDPF_ZBUFFER;
    desc.ddpfPixelFormat.dwRGBBitCount = 16;   // the Z-buffer depth
    desc.ddpfPixelFormat.dwGBitMask = 0xFFFF;  // the Z mask
    // The old Z-buffer is detached from the back buffer before release, so the new one can be
    // attached in its place.
    if (zBuffer_.Interface()) backBuffer_.DeleteAttachedSurface(0, zBuffer_.Interface());
    zBuffer_.Release();
    if (FAILED(zBuffer_.CreateSurface(directDraw_.directDraw, &desc))) return false;
    if (IDirectDrawSurface7* backSurface = backBuffer_.Interface())
        backSurface->AddAttachedSurface(zBuffer_.Interface());
    return true;
}

std::string DDrawDisplay::GetStatusText() {
    char text[64];
    // Example: frame 120 on an MMX machine gives "120 MMX".
    std::snprintf(text, sizeof text, "%u%s", frameCounter_, mmx_ ? " MMX" : "");
    return text;
}

Surface* DDrawDisplay::GetBackBuffer() { return &backBuffer_; }

// The overlay needs the text renderer, which the display does not have; the game never
// turns it on.
bool DDrawDisplay::DrawStatusText(Surface*) { return false; }

bool DDrawDisplay::DrawStatus() { return DrawStatusText(GetBackBuffer()); }

bool DDrawDisplay::PresentChecked() {
    // The lost test runs once every lostTestPeriod_ presents, not every frame: when the countdown
    // reaches zero it is reset, and a lost primary is restored before presenting.
    if (--lostTestCountdown_ <= 0) {
        lostTestCountdown_ = lostTestPeriod_;
        if (primary_.IsLost() != 0) RestoreSurfaces();
    }
    return Present();
}

bool DDrawDisplay::Present() {
    // A back buffer in another depth than the screen (15 and 16 told apart by the red mask)
    // is not shown: the present never converts pixels.
    if (primary_.GetBitDepth() != backBuffer_.GetBitDepth()) return true;
    IDirectDrawSurface7* primary = primary_.Interface();
    if (!primary) return true;
    // Flip is tried only with a chain. Otherwise, or when Flip fails, the back buffer is blitted
    // to the client rectangle asynchronously, and then once more waiting; the answer is true
    // either way.
    if (flipChain_ && SUCCEEDED(primary->Flip(nullptr, DDFLIP_WAIT))) return true;
    if (SUCCEEDED(primary_.Blt(&clientRect_, backBuffer_.Interface(), nullptr, DDBLT_ASYNC, nullptr))) return true;
    primary_.Blt(&clientRect_, backBuffer_.Interface(), nullptr, DDBLT_WAIT, nullptr);
    return true;
}

bool DDrawDisplay::OnInit() {
    // Painting presents only after this point, so WM_PAINT before initialisation draws nothing.
    ready_ = true;
    return true;
}

bool DDrawDisplay::Run() {
    Update();
    // The counter feeds the status text and counts frames whether or not anything was shown.
    ++frameCounter_;
    return Present();
}

bool DDrawDisplay::Update() { return true; }

void DDrawDisplay::RestoreDisplaySurfaces() {
    primary_.Restore();
    backBuffer_.Restore();
    zBuffer_.Restore();
}

// At this level a restore always reports success; the Direct3D display overrides it with the
// context's own answer.
bool DDrawDisplay::RestoreSurfaces() {
    RestoreDisplaySurfaces();
    return true;
}

bool DDrawDisplay::Direct3DPass() { return true; }

bool DDrawDisplay::Render3D() { return true; }
