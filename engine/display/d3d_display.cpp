/*
 * Runs the display through a D3DX context when the Direct3D path is on, and otherwise hands each
 * call to the plain DirectDraw display it extends. CreateDisplay initialises D3DX, makes the
 * context (32 bits first when asked, then the default depth) and adopts its DirectDraw object,
 * primary, back buffer, Z-buffer and device. Any failure there uninitialises D3DX, clears d3dx_
 * and creates the plain display instead. While d3dx_ is set, the mode, surface and display-change
 * hooks answer true without work, because the context holds those surfaces.
 */
#include "engine/display/d3d_display.h"

namespace {

constexpr DWORD kFullScreenStyle = WS_POPUP | WS_VISIBLE;

}  // namespace

D3DDisplay::~D3DDisplay() {
    // The redraw runs before the early return, so it happens whether or not a context was ever
    // made.
    RedrawWindow(nullptr, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_FRAME);
    // A context made once is released once, also when the path stopped since.
    if (!context_) return;
    if (device_) device_->Release();
    device_ = nullptr;
    context_->Release();
    context_ = nullptr;
    // Pairs with the D3DXInitialize that came before a made context; when no context exists,
    // FallBackToDirectDraw has already uninitialised or D3DX was never started.
    D3DXUninitialize();
}

bool D3DDisplay::OnSize(WPARAM, int width, int height) {
    // On the plain path the client rectangle keeps its top-left corner and takes the new size;
    // with the path on, only the lost check runs.
    backBuffer_.IsLost();
    if (!d3dx_) {
        clientRect_.right = clientRect_.left + width;
        clientRect_.bottom = clientRect_.top + height;
    }
    return true;
}

bool D3DDisplay::OnDisplayChange(int width, int height, int bits) {
    return d3dx_ ? true : DDrawDisplay::OnDisplayChange(width, height, bits);
}

bool D3DDisplay::OnSysKeyDown(WPARAM, LPARAM, LPARAM) { return false; }

LRESULT D3DDisplay::OnSysCommand(WPARAM, LPARAM) { return DefaultProc(); }

LRESULT D3DDisplay::OnPowerBroadcast(WPARAM event, LPARAM) {
    if (event == PBT_APMQUERYSUSPEND || event == PBT_APMQUERYSTANDBY) return BROADCAST_QUERY_DENY;
    return DefaultProc();
}

bool D3DDisplay::FallBackToDirectDraw() {
    D3DXUninitialize();
    d3dx_ = false;
    return DDrawDisplay::CreateDisplay();
}

bool D3DDisplay::CreateContext(DWORD colourBits) {
    const DWORD flags = fullScreen_ ? D3DX_CONTEXT_FULLSCREEN : 0;
    return SUCCEEDED(D3DXCreateContextEx(D3DX_DEFAULT, flags, window_, nullptr, colourBits, 0, D3DX_DEFAULT,
                                         D3DX_DEFAULT, D3DX_DEFAULT, static_cast<DWORD>(displayWidth_),
                                         static_cast<DWORD>(displayHeight_), D3DX_DEFAULT, &context_));
}

bool D3DDisplay::CreateDisplay() {
    if (!d3dx_) return DDrawDisplay::CreateDisplay();
    if (FAILED(D3DXInitialize())) return FallBackToDirectDraw();
    if (fullScreen_) {
        SetWindowLongA(window_, GWL_STYLE, static_cast<LONG>(kFullScreenStyle));
        // The context sets the mode and makes the surfaces: both only answer true here.
        SetDisplayMode(displayWidth_, displayHeight_, 0);
        CreateSurfaces();
    }
    // Example: d3dxColourBits_ 32 tries CreateContext(32), then D3DX_DEFAULT if that fails; any
    // other value tries only D3DX_DEFAULT.
    const bool made = (d3dxColourBits_ == 32 && CreateContext(32)) || CreateContext(D3DX_DEFAULT);
    if (!made) return FallBackToDirectDraw();

    // Present tries Flip first when flipChain_ is set, so the context's surfaces are shown by
    // flipping.
    flipChain_ = true;
    // The DirectDraw object made earlier is released, so that only the context's object stays in
    // use.
    if (directDraw_.directDraw) directDraw_.directDraw->Release();
    directDraw_.directDraw = context_->GetDD();
    primary_.AttachSurface(context_->GetPrimary());
    backBuffer_.AttachSurface(context_->GetBackBuffer(0));
    zBuffer_.AttachSurface(context_->GetZBuffer());
    device_ = context_->GetD3DDevice();
    primary_.RefreshDesc();
    backBuffer_.RefreshDesc();
    zBuffer_.RefreshDesc();
    displayFormat_ = primary_.Desc().ddpfPixelFormat;
    return true;
}

bool D3DDisplay::CreateSurfaces() { return d3dx_ ? true : DDrawDisplay::CreateSurfaces(); }

bool D3DDisplay::SetDisplayMode(int width, int height, int bits) {
    if (d3dx_ && fullScreen_) return true;
    return DDrawDisplay::SetDisplayMode(width, height, bits);
}

bool D3DDisplay::RestoreSurfaces() {
    if (!d3dx_) return DDrawDisplay::RestoreSurfaces();
    return SUCCEEDED(context_->RestoreSurfaces());
}

// The display level's pass; the game's frame has its own (GameEngine::Direct3DPass).
bool D3DDisplay::Direct3DPass() {
    // With the path off the pass succeeds without drawing, so callers need not check IsD3DX first.
    if (!d3dx_) return true;
    // A failed BeginScene returns false before EndScene, so no scene is left open.
    if (FAILED(device_->BeginScene())) return false;
    Render3D();
    device_->EndScene();
    return true;
}

bool D3DDisplay::Render3D() { return true; }
