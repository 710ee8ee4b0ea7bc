/*
 * Draws the map's cloud layer with Direct3D 7's fixed pipeline as one pre-transformed triangle
 * strip. The two Set overloads turn a texture-stage or render-state call into a success flag, so
 * DrawCloudLayer chains them with && and stops at the first state the device refuses.
 */
#include "game/map/cloud_pass.h"

#include <algorithm>

namespace {

constexpr float kCloudDepth = 0.75f;
constexpr float kCloudRhw = 0.75f;
constexpr DWORD kWhite = 0xFFFFFFu;
constexpr DWORD kSpecular = 0xFFFFFFFFu;

// Texture-stage states go to stage 0, the one stage the layer textures with.
bool Set(IDirect3DDevice7& device, D3DTEXTURESTAGESTATETYPE state, DWORD value) {
    return SUCCEEDED(device.SetTextureStageState(0, state, value));
}

bool Set(IDirect3DDevice7& device, D3DRENDERSTATETYPE state, DWORD value) {
    return SUCCEEDED(device.SetRenderState(state, value));
}

}  // namespace

bool DrawCloudLayer(IDirect3DDevice7& device, IDirectDrawSurface7* texture, int32_t level, uint32_t frame) {
    bool accepted = Set(device, D3DTSS_MAGFILTER, D3DTFG_LINEAR) && Set(device, D3DTSS_MINFILTER, D3DTFN_LINEAR) &&
                    Set(device, D3DTSS_MIPFILTER, D3DTFP_LINEAR);
    // A level of 0 or less shows no clouds: nothing is drawn (the blend states of an
    // earlier frame are not relied on).
    if (level <= 0 || !texture) return accepted;
    // Depth test LESSEQUAL with writes off: the strip shows only where the buffer holds 0.75 or
    // more, and it leaves no depth of its own to block later draws. Stage 0 multiplies texture
    // colour and alpha by the vertex diffuse.
    accepted = accepted && Set(device, D3DRENDERSTATE_LIGHTING, 0) && SUCCEEDED(device.SetTexture(0, texture)) &&
               Set(device, D3DRENDERSTATE_ALPHABLENDENABLE, 1) &&
               Set(device, D3DRENDERSTATE_SRCBLEND, D3DBLEND_SRCALPHA) &&
               Set(device, D3DRENDERSTATE_DESTBLEND, D3DBLEND_INVSRCALPHA) &&
               Set(device, D3DRENDERSTATE_ZENABLE, D3DZB_TRUE) && Set(device, D3DRENDERSTATE_ZWRITEENABLE, 0) &&
               Set(device, D3DRENDERSTATE_ZFUNC, D3DCMP_LESSEQUAL) && Set(device, D3DTSS_COLOROP, D3DTOP_MODULATE) &&
               Set(device, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    if (!accepted) return false;
    // The level is above 0 here. A level of 300 gives alpha 255; a level of 128 gives a diffuse of
    // 0x80FFFFFF.
    const uint32_t alpha = static_cast<uint32_t>(std::min(level, 255));
    const DWORD diffuse = (alpha << 24) | kWhite;
    // Frame 4096 gives u0 = 0.5; frame 8192 wraps back to 0.
    const float u0 = static_cast<float>(frame % kCloudDriftFrames) / static_cast<float>(kCloudDriftFrames);
    // The strip runs top, right, left, bottom, so its two triangles share the right-left diagonal
    // through (320, 240). Each side spans half the texture, starting from u0.
    D3DTLVERTEX strip[4] = {
        {320.0f, -160.0f, kCloudDepth, kCloudRhw, diffuse, kSpecular, u0, 0.0f},
        {1120.0f, 240.0f, kCloudDepth, kCloudRhw, diffuse, kSpecular, u0 + 0.5f, 0.0f},
        {-480.0f, 240.0f, kCloudDepth, kCloudRhw, diffuse, kSpecular, u0, 0.5f},
        {320.0f, 640.0f, kCloudDepth, kCloudRhw, diffuse, kSpecular, u0 + 0.5f, 0.5f},
    };
    return SUCCEEDED(device.DrawPrimitive(D3DPT_TRIANGLESTRIP, D3DFVF_TLVERTEX, strip, 4, 0));
}
