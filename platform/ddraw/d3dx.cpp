/*
 * Creates and tears down D3DX display contexts over the DirectDraw and Direct3D layer.
 * D3DXInitialize raises a shared counter that D3DXCreateContextEx requires to be positive, and a
 * test hook stored in the same state can force initialization to fail. Context creation checks
 * every parameter, makes the DirectDraw object, sets the cooperative level and picks a depth. It
 * then builds windowed or full-screen surfaces, a Z-buffer attached to the back buffer and a
 * device on that back buffer; any failure releases the partly built context. Getters hand out
 * added references, and the destructor releases the pieces in reverse order of creation.
 */
#include "platform/ddraw/d3dx.h"

#include "platform/ddraw/ddraw_screen.h"
#include "platform/ddraw/device_formats.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/sdl_window.h"

namespace {

// Used when width or height is passed as D3DX_DEFAULT.
constexpr DWORD kDefaultWidth = 640;
constexpr DWORD kDefaultHeight = 480;
// Either side above this, or equal to 0, is rejected.
constexpr DWORD kLargestSide = 2048;

// initialized counts D3DXInitialize calls not yet undone; initializeResult is a failure forced by
// the test hook, where DD_OK means none.
struct D3DXState {
    int initialized = 0;
    HRESULT initializeResult = DD_OK;
};

// A function-local static, so the state is built on first use and shared by every function in this
// file.
D3DXState& State() {
    static D3DXState state;
    return state;
}

// True for D3DX_DEFAULT or the one value the context supports; for example, depthBits 24 gives
// false.
bool DefaultOr(DWORD value, DWORD accepted) { return value == D3DX_DEFAULT || value == accepted; }

// The context's depth: 32 bits, or the desktop's for D3DX_DEFAULT; the device renders
// into 5-6-5 and X8R8G8B8 only. 0 when the desktop cannot take it.
DWORD ChooseDepth(IDirectDraw7& dd, DWORD colourBits, bool fullScreen) {
    DDSURFACEDESC2 desktop;
    if (FAILED(dd.GetDisplayMode(&desktop))) return 0;
    const DDPIXELFORMAT& f = desktop.ddpfPixelFormat;
    // Any desktop format other than 5-6-5 or X8R8G8B8 gives 0, as does a failed mode query; the
    // caller turns 0 into D3DXERR_INVALIDCOLORDEPTH.
    const DWORD desktopDepth = IsFormat565(f) ? 16 : IsFormatX8R8G8B8(f) ? 32 : 0;
    // Example: colourBits 32 on a 5-6-5 desktop gives 32 in full screen, where the mode is
    // switched, but 0 in a window.
    if (colourBits == D3DX_DEFAULT) return desktopDepth;
    // A window shows the back buffer without converting it: it takes the desktop's depth.
    return fullScreen || desktopDepth == 32 ? 32 : 0;
}

// The primary surface with the window's clipper, and an off-screen back buffer.
HRESULT CreateWindowSurfaces(IDirectDraw7& dd, HWND window, DWORD width, DWORD height, IDirectDrawSurface7** primary,
                             IDirectDrawSurface7** back) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_3DDEVICE;
    // The surface is written straight into the caller's field, so if a later step fails the
    // context's destructor still releases it.
    HRESULT result = dd.CreateSurface(&desc, primary, nullptr);
    if (FAILED(result)) return result;
    void* first = nullptr;
    // Clippers are made through the first interface version, so that interface is queried here and
    // its extra reference is dropped once the clipper exists.
    result = dd.QueryInterface(IID_IDirectDraw, &first);
    if (FAILED(result)) return result;
    auto* firstVersion = static_cast<IDirectDraw*>(first);
    IDirectDrawClipper* clipper = nullptr;
    result = firstVersion->CreateClipper(0, &clipper, nullptr);
    firstVersion->Release();
    if (FAILED(result)) return result;
    clipper->SetHWnd(0, window);
    (*primary)->SetClipper(clipper);
    clipper->Release();

    DDSURFACEDESC2 backDesc;
    backDesc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    backDesc.dwWidth = width;
    backDesc.dwHeight = height;
    // The back buffer is a plain off-screen surface of the requested size, not tied to the
    // window's size; with no DDSD_PIXELFORMAT it takes the desktop's format.
    backDesc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_3DDEVICE | DDSCAPS_VIDEOMEMORY;
    return dd.CreateSurface(&backDesc, back, nullptr);
}

// The display mode and a primary with one back buffer in a flip chain.
HRESULT CreateFullScreenSurfaces(IDirectDraw7& dd, DWORD width, DWORD height, DWORD depth,
                                 IDirectDrawSurface7** primary, IDirectDrawSurface7** back) {
    // The mode is set before the primary is made, because the primary is created in the current
    // display mode; depth is the value ChooseDepth returned.
    HRESULT result = dd.SetDisplayMode(width, height, depth, 0, 0);
    if (FAILED(result)) return result;
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_BACKBUFFERCOUNT;
    desc.dwBackBufferCount = 1;
    desc.ddsCaps.dwCaps = DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_3DDEVICE;
    result = dd.CreateSurface(&desc, primary, nullptr);
    if (FAILED(result)) return result;
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_BACKBUFFER;
    // The single back buffer of the flip chain is fetched from the primary by its caps.
    return (*primary)->GetAttachedSurface(&caps, back);
}

}  // namespace

void SetTestD3DXInitializeResult(HRESULT result) { State().initializeResult = result; }
// Also zeroes the counter, so a test starts as if D3DXInitialize had never been called.
void ResetD3DXTestHooks() { State() = D3DXState{}; }

HRESULT D3DXInitialize() {
    // A forced failure wins and leaves the counter unchanged.
    if (FAILED(State().initializeResult)) return State().initializeResult;
    if (!EnsureSdlVideo()) return D3DXERR_NODIRECT3DDEVICEAVAILABLE;
    ++State().initialized;
    return DD_OK;
}

HRESULT D3DXUninitialize() {
    // Calls beyond the matching count are ignored, so the counter never goes below zero.
    if (State().initialized > 0) --State().initialized;
    return DD_OK;
}

HRESULT D3DXCreateContextEx(DWORD deviceIndex, DWORD flags, HWND window, HWND, DWORD colourBits, DWORD alphaBits,
                            DWORD depthBits, DWORD stencilBits, DWORD backBuffers, DWORD width, DWORD height, DWORD,
                            ID3DXContext** out) {
    // *out is cleared before the remaining checks, so the caller sees null on every later failure.
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    if (State().initialized <= 0) return D3DXERR_NOTINITIALIZED;
    // Only the default device and only the full-screen flag are accepted, and the window must be
    // one the SDL layer knows.
    if (deviceIndex != D3DX_DEFAULT || (flags & ~D3DX_CONTEXT_FULLSCREEN) || !GetSdlWindow(window)) {
        return DDERR_INVALIDPARAMS;
    }
    // Any unsupported buffer layout reports D3DXERR_INVALIDCOLORDEPTH, even when the odd value is
    // a depth or stencil count.
    if (!DefaultOr(alphaBits, 0) || !DefaultOr(depthBits, 16) || !DefaultOr(stencilBits, 0) ||
        !DefaultOr(backBuffers, 1) || !DefaultOr(colourBits, 32)) {
        return D3DXERR_INVALIDCOLORDEPTH;
    }
    if (width == D3DX_DEFAULT) width = kDefaultWidth;
    if (height == D3DX_DEFAULT) height = kDefaultHeight;
    // Checked after defaults are filled in: 640x480 passes, a width of 4096 or a height of 0
    // fails.
    if (width == 0 || height == 0 || width > kLargestSide || height > kLargestSide) return DDERR_INVALIDPARAMS;
    const bool fullScreen = (flags & D3DX_CONTEXT_FULLSCREEN) != 0;

    void* created = nullptr;
    HRESULT result = DirectDrawCreateEx(nullptr, &created, IID_IDirectDraw7, nullptr);
    if (FAILED(result)) return result;
    // From here on every failure goes through context->Release, which frees whatever was already
    // made.
    auto* context = new ID3DXContext();
    context->dd_ = static_cast<IDirectDraw7*>(created);
    IDirectDraw7& dd = *context->dd_;
    result = dd.SetCooperativeLevel(window, fullScreen ? DDSCL_EXCLUSIVE | DDSCL_FULLSCREEN : DDSCL_NORMAL);
    // Set before any surface is made, so the destructor restores the display mode after a failure
    // that follows SetDisplayMode.
    context->fullScreen_ = fullScreen;
    const DWORD depth = ChooseDepth(dd, colourBits, fullScreen);
    // A zero depth only replaces a success, so an earlier SetCooperativeLevel error is the one
    // returned.
    if (SUCCEEDED(result) && depth == 0) result = D3DXERR_INVALIDCOLORDEPTH;
    if (SUCCEEDED(result)) {
        result = fullScreen
                     ? CreateFullScreenSurfaces(dd, width, height, depth, &context->primary_, &context->backBuffer_)
                     : CreateWindowSurfaces(dd, window, width, height, &context->primary_, &context->backBuffer_);
    }
    // The Z-buffer has the back buffer's size and is attached before the device is created on that
    // back buffer.
    if (SUCCEEDED(result)) result = CreateDepthBuffer(dd, width, height, &context->zBuffer_);
    if (SUCCEEDED(result)) result = context->backBuffer_->AddAttachedSurface(context->zBuffer_);
    if (SUCCEEDED(result)) result = CreateDirect3DDevice(context->backBuffer_, &context->device_);
    if (FAILED(result)) {
        // The count starts at 1, so this Release deletes the context.
        context->Release();
        return result;
    }
    *out = context;
    return DD_OK;
}

// The device goes before the surfaces it renders into, and the Z-buffer is detached before it is
// released. Each surface is null-checked because a failed creation can leave it unset; dd_ is
// always set because a context exists only after DirectDrawCreateEx succeeded.
ID3DXContext::~ID3DXContext() {
    if (device_) device_->Release();
    if (backBuffer_ && zBuffer_) backBuffer_->DeleteAttachedSurface(0, zBuffer_);
    if (zBuffer_) zBuffer_->Release();
    if (backBuffer_) backBuffer_->Release();
    if (primary_) primary_->Release();
    if (fullScreen_) dd_->RestoreDisplayMode();
    dd_->SetCooperativeLevel(nullptr, DDSCL_NORMAL);
    dd_->Release();
}

ULONG ID3DXContext::AddRef() { return ++references_; }

// Deletes the context when the count reaches 0; after a 0 return the pointer must not be used.
ULONG ID3DXContext::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

// The getters assume a context returned by D3DXCreateContextEx, where every field is set.
IDirectDraw7* ID3DXContext::GetDD() {
    dd_->AddRef();
    return dd_;
}

IDirectDrawSurface7* ID3DXContext::GetPrimary() {
    primary_->AddRef();
    return primary_;
}

IDirectDrawSurface7* ID3DXContext::GetBackBuffer(DWORD which) {
    if (which != 0) return nullptr;
    backBuffer_->AddRef();
    return backBuffer_;
}

IDirectDrawSurface7* ID3DXContext::GetZBuffer() {
    zBuffer_->AddRef();
    return zBuffer_;
}

IDirect3DDevice7* ID3DXContext::GetD3DDevice() {
    device_->AddRef();
    return device_;
}

// Stops at the first failing Restore and returns its result; surfaces restored before it stay
// restored.
HRESULT ID3DXContext::RestoreSurfaces() {
    for (IDirectDrawSurface7* surface : {primary_, backBuffer_, zBuffer_}) {
        const HRESULT result = surface->Restore();
        if (FAILED(result)) return result;
    }
    return DD_OK;
}
