/*
 * A device object that holds references to its render target, Z-buffer and bound texture. The
 * state setters accept only values that draw as the rasterizer draws. Keep records the seven
 * states whose defaults differ, and Drawable checks them. DrawPrimitive checks the scene,
 * primitive, format, arguments, states and texture in that order before handing the strip to
 * StripRasterizer. A caller therefore sets those seven states and a texture, then brackets draws
 * with BeginScene and EndScene.
 */
#include "platform/ddraw/d3d.h"
#include "platform/ddraw/device_formats.h"
#include "platform/ddraw/strip_rasterizer.h"

namespace {

// Also false when the surface's description cannot be read.
bool IsTexture(IDirectDrawSurface7& surface) {
    DDSURFACEDESC2 desc;
    if (FAILED(surface.GetSurfaceDesc(&desc))) return false;
    return (desc.ddsCaps.dwCaps & DDSCAPS_TEXTURE) && IsFormatA8R8G8B8(desc.ddpfPixelFormat);
}

bool IsRenderTarget(const DDSURFACEDESC2& desc) {
    return (desc.ddsCaps.dwCaps & DDSCAPS_3DDEVICE) &&
           (IsFormat565(desc.ddpfPixelFormat) || IsFormatX8R8G8B8(desc.ddpfPixelFormat));
}

// A state that takes one value; and one whose value the device keeps.
HRESULT Only(DWORD value, DWORD accepted) { return value == accepted ? DD_OK : DDERR_INVALIDPARAMS; }

// Only the one accepted value is stored, so once a state is changed this call cannot set it back
// to its default.
HRESULT Keep(DWORD value, DWORD accepted, DWORD& field) {
    if (value != accepted) return DDERR_INVALIDPARAMS;
    field = value;
    return DD_OK;
}

}  // namespace

// The references taken here are the ones the destructor releases.
IDirect3DDevice7::IDirect3DDevice7(IDirectDrawSurface7* target, IDirectDrawSurface7* depth)
    : target_(target), depth_(depth), rasterizer_(std::make_unique<StripRasterizer>()) {
    target_->AddRef();
    depth_->AddRef();
}

IDirect3DDevice7::~IDirect3DDevice7() {
    if (texture_) texture_->Release();
    depth_->Release();
    target_->Release();
}

ULONG IDirect3DDevice7::AddRef() { return ++references_; }

// Deletes at zero and returns the count after the decrement.
ULONG IDirect3DDevice7::Release() {
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
}

IDirectDraw7* IDirect3DDevice7::DirectDraw() const {
    void* owner = nullptr;
    if (FAILED(target_->GetDDInterface(&owner))) return nullptr;
    auto* dd = static_cast<IDirectDraw7*>(owner);
    // GetDDInterface returned a counted reference; dropping it leaves the count as it was before
    // the call.
    dd->Release();  // the target keeps it alive
    return dd;
}

HRESULT IDirect3DDevice7::BeginScene() {
    // Scenes do not nest; a second BeginScene fails and the open scene stays open.
    if (inScene_) return D3DERR_SCENE_IN_SCENE;
    inScene_ = true;
    return DD_OK;
}

HRESULT IDirect3DDevice7::EndScene() {
    if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
    inScene_ = false;
    return DD_OK;
}

// The Only states accept just the value that draws as their default. The Keep states accept just
// the value Drawable requires. Any other state is DDERR_UNSUPPORTED.
HRESULT IDirect3DDevice7::SetRenderState(D3DRENDERSTATETYPE state, DWORD value) {
    switch (state) {
    case D3DRENDERSTATE_ZENABLE: return Only(value, D3DZB_TRUE);
    case D3DRENDERSTATE_ZFUNC: return Only(value, D3DCMP_LESSEQUAL);
    case D3DRENDERSTATE_CULLMODE: return Only(value, D3DCULL_CCW);
    case D3DRENDERSTATE_DITHERENABLE: return Only(value, 0);
    case D3DRENDERSTATE_SPECULARENABLE: return Only(value, 0);
    // Pre-transformed vertices are never lit, so lighting on and off draw alike.
    case D3DRENDERSTATE_LIGHTING: return value <= 1 ? DD_OK : DDERR_INVALIDPARAMS;
    case D3DRENDERSTATE_ZWRITEENABLE: return Keep(value, 0, states_.zWrite);
    case D3DRENDERSTATE_ALPHABLENDENABLE: return Keep(value, 1, states_.alphaBlend);
    case D3DRENDERSTATE_SRCBLEND: return Keep(value, D3DBLEND_SRCALPHA, states_.sourceBlend);
    case D3DRENDERSTATE_DESTBLEND: return Keep(value, D3DBLEND_INVSRCALPHA, states_.destBlend);
    }
    return DDERR_UNSUPPORTED;
}

HRESULT IDirect3DDevice7::SetTextureStageState(DWORD stage, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    // A stage other than 0 fails before the state is looked at, even for a value stage 0 would
    // accept.
    if (stage != 0) return DDERR_UNSUPPORTED;
    switch (state) {
    case D3DTSS_COLOROP: return Only(value, D3DTOP_MODULATE);
    case D3DTSS_COLORARG1:
    case D3DTSS_ALPHAARG1: return Only(value, D3DTA_TEXTURE);
    // At stage 0 the current colour is the diffuse colour.
    case D3DTSS_COLORARG2:
    case D3DTSS_ALPHAARG2: return value == D3DTA_CURRENT || value == D3DTA_DIFFUSE ? DD_OK : DDERR_INVALIDPARAMS;
    case D3DTSS_ADDRESS:
    case D3DTSS_ADDRESSU:
    case D3DTSS_ADDRESSV: return Only(value, D3DTADDRESS_WRAP);
    // Textures have one level: every mip filter samples that level alike.
    case D3DTSS_MIPFILTER: return value >= D3DTFP_NONE && value <= D3DTFP_LINEAR ? DD_OK : DDERR_INVALIDPARAMS;
    case D3DTSS_ALPHAOP: return Keep(value, D3DTOP_MODULATE, states_.alphaOp);
    case D3DTSS_MAGFILTER: return Keep(value, D3DTFG_LINEAR, states_.magFilter);
    case D3DTSS_MINFILTER: return Keep(value, D3DTFN_LINEAR, states_.minFilter);
    }
    return DDERR_UNSUPPORTED;
}

HRESULT IDirect3DDevice7::SetTexture(DWORD stage, IDirectDrawSurface7* texture) {
    if (stage != 0) return DDERR_UNSUPPORTED;
    if (texture && !IsTexture(*texture)) return DDERR_INVALIDPIXELFORMAT;
    // Rebinding the bound texture changes no reference and leaves the rasterizer untouched; a
    // surface that is not a texture was already turned away, keeping the old binding.
    if (texture == texture_) return DD_OK;
    if (texture) texture->AddRef();
    if (texture_) texture_->Release();
    texture_ = texture;
    // Called on every change of binding, unbinding included.
    rasterizer_->ForgetTexture();
    return DD_OK;
}

// A new device holds zWrite 1, alphaBlend 0 and so on, so this is false and DrawPrimitive fails
// with D3DERR_CONFLICTINGRENDERSTATE until all seven states have been set.
bool IDirect3DDevice7::Drawable() const {
    return states_.zWrite == 0 && states_.alphaBlend == 1 && states_.sourceBlend == D3DBLEND_SRCALPHA &&
           states_.destBlend == D3DBLEND_INVSRCALPHA && states_.alphaOp == D3DTOP_MODULATE &&
           states_.magFilter == D3DTFG_LINEAR && states_.minFilter == D3DTFN_LINEAR;
}

HRESULT IDirect3DDevice7::DrawPrimitive(D3DPRIMITIVETYPE type, DWORD vertexFormat, void* vertices, DWORD count,
                                        DWORD flags) {
    // The order picks the error: a two-vertex strip outside a scene gives
    // D3DERR_SCENE_NOT_IN_SCENE, not DDERR_INVALIDPARAMS. D3DDP_WAIT is the one flag allowed and
    // has no effect here.
    if (!inScene_) return D3DERR_SCENE_NOT_IN_SCENE;
    if (type != D3DPT_TRIANGLESTRIP) return D3DERR_INVALIDPRIMITIVETYPE;
    if (vertexFormat != D3DFVF_TLVERTEX) return D3DERR_INVALIDVERTEXTYPE;
    if (!vertices || count < 3 || (flags & ~D3DDP_WAIT)) return DDERR_INVALIDPARAMS;
    if (!Drawable()) return D3DERR_CONFLICTINGRENDERSTATE;
    if (!texture_) return D3DERR_NOTEXTURE;
    // vertices is read as count D3DTLVERTEX records.
    return rasterizer_->Draw(static_cast<const D3DTLVERTEX*>(vertices), count, *target_, *depth_, *texture_);
}

HRESULT CreateDirect3DDevice(IDirectDrawSurface7* target, IDirect3DDevice7** out) {
    if (!out) return DDERR_INVALIDPARAMS;
    *out = nullptr;
    // out was cleared first, so the caller sees null after any later failure.
    if (!target) return DDERR_INVALIDPARAMS;
    DDSURFACEDESC2 desc;
    if (FAILED(target->GetSurfaceDesc(&desc)) || !IsRenderTarget(desc)) return DDERR_INVALIDCAPS;
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_ZBUFFER;
    IDirectDrawSurface7* depth = nullptr;
    // The render target needs an attached Z-buffer. The reference returned here is dropped below,
    // and the device takes its own in its constructor.
    if (FAILED(target->GetAttachedSurface(&caps, &depth))) return DDERR_INVALIDPARAMS;
    DDSURFACEDESC2 depthDesc;
    depth->GetSurfaceDesc(&depthDesc);
    HRESULT result = DDERR_INVALIDPARAMS;
    // A Z-buffer of another size gives DDERR_INVALIDPARAMS and no device.
    if (depthDesc.dwWidth == desc.dwWidth && depthDesc.dwHeight == desc.dwHeight) {
        *out = new IDirect3DDevice7(target, depth);
        result = DD_OK;
    }
    depth->Release();
    return result;
}
