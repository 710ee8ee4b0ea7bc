#pragma once
// The D3DX utility library over the DirectDraw and Direct3D stand-ins: a display context
// that owns the DirectDraw object, the primary surface, a back buffer, a 16-bit Z-buffer
// and the limited device of d3d.h, and the texture helpers.
//
// A context in a window renders in the desktop's format (5-6-5 or X8R8G8B8) into an
// off-screen back buffer of the asked size, shown through the window's clipper; in full
// screen it sets the display mode (640x480 at 16 or 32 bits) and makes a flip chain. 32
// colour bits, or D3DX_DEFAULT for the desktop's, are the only depths; anything the
// context cannot make fails with an error and leaves nothing behind.

#include "platform/ddraw/d3d.h"
#include "platform/ddraw/ddraw.h"
#include "platform/win_types.h"

inline constexpr DWORD D3DX_DEFAULT = 0xFFFFFFFFu;
inline constexpr DWORD D3DX_CONTEXT_FULLSCREEN = 0x1;
inline constexpr DWORD D3DX_TEXTURE_NOMIPMAP = 0x100;

enum D3DX_SURFACEFORMAT : DWORD {
    D3DX_SF_UNKNOWN = 0,
    D3DX_SF_A8R8G8B8 = 2,
};

enum D3DX_FILTERTYPE : DWORD {
    D3DX_FT_POINT = 1,
};

inline constexpr HRESULT D3DXERR_NOTINITIALIZED = MakeDirectDrawResult(2100);
inline constexpr HRESULT D3DXERR_INVALIDCOLORDEPTH = MakeDirectDrawResult(2101);
inline constexpr HRESULT D3DXERR_NODIRECT3DDEVICEAVAILABLE = MakeDirectDrawResult(2102);

class ID3DXContext {
public:
    ID3DXContext(const ID3DXContext&) = delete;
    ID3DXContext& operator=(const ID3DXContext&) = delete;

    ULONG AddRef();
    ULONG Release();

    // Each getter adds a reference that the caller releases.
    IDirectDraw7* GetDD();
    IDirectDrawSurface7* GetPrimary();
    // Back buffer 0, the only one; any other is null.
    IDirectDrawSurface7* GetBackBuffer(DWORD which);
    IDirectDrawSurface7* GetZBuffer();
    IDirect3DDevice7* GetD3DDevice();
    // Restores the primary, the back buffer and the Z-buffer (which comes back cleared).
    HRESULT RestoreSurfaces();

private:
    friend HRESULT D3DXCreateContextEx(DWORD, DWORD, HWND, HWND, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD, DWORD,
                                       ID3DXContext**);
    ID3DXContext() = default;
    ~ID3DXContext();

    ULONG references_ = 1;
    IDirectDraw7* dd_ = nullptr;
    IDirectDrawSurface7* primary_ = nullptr;
    IDirectDrawSurface7* backBuffer_ = nullptr;
    IDirectDrawSurface7* zBuffer_ = nullptr;
    IDirect3DDevice7* device_ = nullptr;
    bool fullScreen_ = false;
};

// D3DXCreateContextEx needs D3DXInitialize first; each D3DXInitialize is undone by one
// D3DXUninitialize.
HRESULT D3DXInitialize();
HRESULT D3DXUninitialize();

// deviceIndex D3DX_DEFAULT; flags 0 or D3DX_CONTEXT_FULLSCREEN; colourBits 32 or
// D3DX_DEFAULT; alphaBits 0 or default; depthBits 16 or default; stencilBits 0 or default;
// backBuffers 1 or default; width and height 1 to 2048 (default: 640 x 480).
HRESULT D3DXCreateContextEx(DWORD deviceIndex, DWORD flags, HWND window, HWND focusWindow, DWORD colourBits,
                            DWORD alphaBits, DWORD depthBits, DWORD stencilBits, DWORD backBuffers, DWORD width,
                            DWORD height, DWORD refreshRate, ID3DXContext** out);

// A texture of the device: flags must hold D3DX_TEXTURE_NOMIPMAP (one level); the format
// D3DX_SF_A8R8G8B8 (D3DX_SF_UNKNOWN is taken as it); the size as asked (1 to 16384). Width,
// height and format receive what was made, mipMaps (may be null) the level count, 1.
HRESULT D3DXCreateTexture(IDirect3DDevice7* device, DWORD* flags, DWORD* width, DWORD* height,
                          D3DX_SURFACEFORMAT* format, void* palette, IDirectDrawSurface7** texture, DWORD* mipMaps);

// Fills level 0 of the texture from a rectangle of a picture of 8 (grey), 16, 24 or 32 bits
// (alpha 255 where the picture has none), scaled to the texture's rectangle by point
// sampling (D3DX_FT_POINT). Null rectangles are the whole surfaces.
HRESULT D3DXLoadTextureFromSurface(IDirect3DDevice7* device, IDirectDrawSurface7* texture, DWORD mipLevel,
                                   IDirectDrawSurface7* source, RECT* sourceRect, RECT* destRect, DWORD filter);

// Test hooks: D3DXInitialize fails with this result (DD_OK: it works), undone by
// ResetD3DXTestHooks.
void SetTestD3DXInitializeResult(HRESULT result);
void ResetD3DXTestHooks();
