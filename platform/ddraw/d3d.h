#pragma once
// A Direct3D 7 device over the memory surfaces, limited to one kind of drawing: a triangle
// strip of pre-transformed vertices (D3DTLVERTEX), textured from one 32-bit ARGB texture
// with bilinear filtering and wrapped coordinates, modulated by the vertices' alpha,
// alpha-blended (source alpha, inverse source alpha) and depth-tested (LESSEQUAL, no depth
// writes) onto a 5-6-5 or X8R8G8B8 render target with a 16-bit Z-buffer.
//
// The device starts in Direct3D's default states. A state set to a value the device cannot
// honour fails (DDERR_UNSUPPORTED for an unknown state, DDERR_INVALIDPARAMS for a value),
// and DrawPrimitive fails with D3DERR_CONFLICTINGRENDERSTATE unless every state is one it
// draws, so the device never reports success while drawing something else or nothing.
// Vertices of one strip share z, rhw and the diffuse colour, whose red, green and blue are
// white; the specular colour is not used (specular lighting stays off). Culling removes
// counter-clockwise triangles as the default D3DCULL_CCW does; pixel centres lie at integer
// coordinates and edges follow the top-left rule, positions snapped to 1/16 pixel.

#include <cstdint>
#include <memory>

#include "platform/ddraw/ddraw.h"

inline constexpr HRESULT D3DERR_INVALIDPRIMITIVETYPE = MakeDirectDrawResult(721);
inline constexpr HRESULT D3DERR_INVALIDVERTEXTYPE = MakeDirectDrawResult(722);
inline constexpr HRESULT D3DERR_SCENE_IN_SCENE = MakeDirectDrawResult(770);
inline constexpr HRESULT D3DERR_SCENE_NOT_IN_SCENE = MakeDirectDrawResult(771);
inline constexpr HRESULT D3DERR_INVALIDVERTEXFORMAT = MakeDirectDrawResult(2048);
inline constexpr HRESULT D3DERR_CONFLICTINGRENDERSTATE = MakeDirectDrawResult(2081);
inline constexpr HRESULT D3DERR_NOTEXTURE = MakeDirectDrawResult(2082);

enum D3DRENDERSTATETYPE : DWORD {
    D3DRENDERSTATE_ZENABLE = 7,
    D3DRENDERSTATE_ZWRITEENABLE = 14,
    D3DRENDERSTATE_SRCBLEND = 19,
    D3DRENDERSTATE_DESTBLEND = 20,
    D3DRENDERSTATE_CULLMODE = 22,
    D3DRENDERSTATE_ZFUNC = 23,
    D3DRENDERSTATE_DITHERENABLE = 26,
    D3DRENDERSTATE_ALPHABLENDENABLE = 27,
    D3DRENDERSTATE_SPECULARENABLE = 29,
    D3DRENDERSTATE_LIGHTING = 137,
};

enum D3DTEXTURESTAGESTATETYPE : DWORD {
    D3DTSS_COLOROP = 1,
    D3DTSS_COLORARG1 = 2,
    D3DTSS_COLORARG2 = 3,
    D3DTSS_ALPHAOP = 4,
    D3DTSS_ALPHAARG1 = 5,
    D3DTSS_ALPHAARG2 = 6,
    D3DTSS_ADDRESS = 12,
    D3DTSS_ADDRESSU = 13,
    D3DTSS_ADDRESSV = 14,
    D3DTSS_MAGFILTER = 16,
    D3DTSS_MINFILTER = 17,
    D3DTSS_MIPFILTER = 18,
};

enum D3DPRIMITIVETYPE : DWORD {
    D3DPT_POINTLIST = 1,
    D3DPT_LINELIST = 2,
    D3DPT_LINESTRIP = 3,
    D3DPT_TRIANGLELIST = 4,
    D3DPT_TRIANGLESTRIP = 5,
    D3DPT_TRIANGLEFAN = 6,
};

// Values of the states.
inline constexpr DWORD D3DZB_FALSE = 0;
inline constexpr DWORD D3DZB_TRUE = 1;
inline constexpr DWORD D3DBLEND_ZERO = 1;
inline constexpr DWORD D3DBLEND_ONE = 2;
inline constexpr DWORD D3DBLEND_SRCALPHA = 5;
inline constexpr DWORD D3DBLEND_INVSRCALPHA = 6;
inline constexpr DWORD D3DCULL_CCW = 3;
inline constexpr DWORD D3DCMP_LESSEQUAL = 4;
inline constexpr DWORD D3DTOP_DISABLE = 1;
inline constexpr DWORD D3DTOP_SELECTARG1 = 2;
inline constexpr DWORD D3DTOP_MODULATE = 4;
inline constexpr DWORD D3DTA_DIFFUSE = 0;
inline constexpr DWORD D3DTA_CURRENT = 1;
inline constexpr DWORD D3DTA_TEXTURE = 2;
inline constexpr DWORD D3DTADDRESS_WRAP = 1;
inline constexpr DWORD D3DTFG_POINT = 1;
inline constexpr DWORD D3DTFG_LINEAR = 2;
inline constexpr DWORD D3DTFN_POINT = 1;
inline constexpr DWORD D3DTFN_LINEAR = 2;
inline constexpr DWORD D3DTFP_NONE = 1;
inline constexpr DWORD D3DTFP_POINT = 2;
inline constexpr DWORD D3DTFP_LINEAR = 3;

// Vertex formats and DrawPrimitive flags.
inline constexpr DWORD D3DFVF_XYZRHW = 0x004;
inline constexpr DWORD D3DFVF_DIFFUSE = 0x040;
inline constexpr DWORD D3DFVF_SPECULAR = 0x080;
inline constexpr DWORD D3DFVF_TEX1 = 0x100;
inline constexpr DWORD D3DFVF_TLVERTEX = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1;
inline constexpr DWORD D3DDP_WAIT = 0x1;

// A pre-transformed, lit vertex: screen position, depth 0..1, reciprocal of w, diffuse and
// specular colours (0xAARRGGBB) and one texture coordinate pair.
struct D3DTLVERTEX {
    float sx = 0, sy = 0, sz = 0, rhw = 0;
    DWORD color = 0, specular = 0;
    float tu = 0, tv = 0;
};

class StripRasterizer;

class IDirect3DDevice7 {
public:
    IDirect3DDevice7(const IDirect3DDevice7&) = delete;
    IDirect3DDevice7& operator=(const IDirect3DDevice7&) = delete;

    ULONG AddRef();
    ULONG Release();

    HRESULT BeginScene();
    HRESULT EndScene();
    HRESULT SetRenderState(D3DRENDERSTATETYPE state, DWORD value);
    HRESULT SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value);
    // Stage 0 only; a texture is a DDSCAPS_TEXTURE surface of 32 bits with alpha 0xFF000000,
    // red 0xFF0000, green 0xFF00, blue 0xFF. Null unbinds.
    HRESULT SetTexture(DWORD stage, IDirectDrawSurface7* texture);
    // D3DPT_TRIANGLESTRIP of D3DFVF_TLVERTEX vertices (at least three), inside a scene.
    HRESULT DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, void* vertices, DWORD count, DWORD flags);

    // The render target and the DirectDraw object it belongs to (no reference added).
    IDirectDrawSurface7* RenderTarget() const { return target_; }
    IDirectDraw7* DirectDraw() const;

private:
    friend HRESULT CreateDirect3DDevice(IDirectDrawSurface7* target, IDirect3DDevice7** out);
    IDirect3DDevice7(IDirectDrawSurface7* target, IDirectDrawSurface7* depth);
    ~IDirect3DDevice7();

    // The states whose defaults the device does not draw with; every other state accepts
    // only values that draw the same as its default.
    struct States {
        DWORD zWrite = 1;
        DWORD alphaBlend = 0;
        DWORD sourceBlend = D3DBLEND_ONE;
        DWORD destBlend = D3DBLEND_ZERO;
        DWORD alphaOp = D3DTOP_SELECTARG1;
        DWORD magFilter = D3DTFG_POINT;
        DWORD minFilter = D3DTFN_POINT;
    };
    bool Drawable() const;

    ULONG references_ = 1;
    IDirectDrawSurface7* target_;
    IDirectDrawSurface7* depth_;
    IDirectDrawSurface7* texture_ = nullptr;
    States states_;
    bool inScene_ = false;
    std::unique_ptr<StripRasterizer> rasterizer_;
};

// A 16-bit Z-buffer of the size, every depth at the far plane.
HRESULT CreateDepthBuffer(IDirectDraw7& dd, DWORD width, DWORD height, IDirectDrawSurface7** out);
// An off-screen render target of 16 (5-6-5) or 32 (X8R8G8B8) bits with such a Z-buffer
// attached, for a device of its own.
HRESULT CreateRenderTarget(IDirectDraw7& dd, int bits, DWORD width, DWORD height, IDirectDrawSurface7** out);

// The device drawing into a render target (a surface made with DDSCAPS_3DDEVICE, 5-6-5 or
// X8R8G8B8) with the Z-buffer attached to it. Both get a reference for the device's life.
HRESULT CreateDirect3DDevice(IDirectDrawSurface7* target, IDirect3DDevice7** out);
