// The map's cloud layer through the Direct3D device against the frame it is part of: the
// full diamond over a 640 x 480 back buffer with a 16-bit depth mask that hides a quarter
// of it, a 256 x 256 texture of soft clouds, at 16 and 32 bits. Prints the pass's time and
// a plain copy of one frame for reference, then "ratio cloud_pass_vs_frame VALUE", the
// slower depth's pass over the default 25 ms frame (aim: at most 0.1).

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/best_seconds.h"
#include "game/map/cloud_pass.h"
#include "platform/ddraw/d3dx.h"

namespace {

constexpr double kFrameSeconds = 0.025;
constexpr LONG kWidth = 640;
constexpr LONG kHeight = 480;
constexpr DWORD kTextureSide = 256;

struct Scene {
    IDirectDraw7* dd = nullptr;
    IDirectDrawSurface7* back = nullptr;
    IDirectDrawSurface7* depth = nullptr;
    IDirectDrawSurface7* texture = nullptr;
    IDirect3DDevice7* device = nullptr;

    ~Scene() {
        for (IDirectDrawSurface7* s : {texture, depth, back}) {
            if (s) s->Release();
        }
        if (device) device->Release();
        if (dd) dd->Release();
    }
};

bool Fail(const char* what) {
    std::fprintf(stderr, "bench_cloud_pass: %s\n", what);
    return false;
}

bool Build(Scene& scene, int bits) {
    scene.dd = new IDirectDraw7();
    if (FAILED(CreateRenderTarget(*scene.dd, bits, kWidth, kHeight, &scene.back))) return Fail("no back buffer");
    DDSCAPS2 caps;
    caps.dwCaps = DDSCAPS_ZBUFFER;
    if (FAILED(scene.back->GetAttachedSurface(&caps, &scene.depth))) return Fail("no Z-buffer");
    if (FAILED(CreateDirect3DDevice(scene.back, &scene.device))) return Fail("no device");

    // The left quarter of the screen is masked, as a portrait would be.
    DDSURFACEDESC2 locked;
    if (FAILED(scene.depth->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr))) return Fail("no depth lock");
    for (LONG y = 0; y < kHeight; ++y)
        std::memset(static_cast<uint8_t*>(locked.lpSurface) + y * locked.lPitch, 0, kWidth / 2);
    scene.depth->Unlock(nullptr);

    DWORD flags = D3DX_TEXTURE_NOMIPMAP, width = kTextureSide, height = kTextureSide;
    D3DX_SURFACEFORMAT format = D3DX_SF_A8R8G8B8;
    if (FAILED(D3DXCreateTexture(scene.device, &flags, &width, &height, &format, nullptr, &scene.texture, nullptr))) {
        return Fail("no texture");
    }
    if (FAILED(scene.texture->Lock(nullptr, &locked, DDLOCK_WAIT, nullptr))) return Fail("no texture lock");
    for (DWORD y = 0; y < kTextureSide; ++y) {
        for (DWORD x = 0; x < kTextureSide; ++x) {
            const double wave = std::sin(x * 0.07) * std::cos(y * 0.05);
            const uint32_t alpha = static_cast<uint32_t>(128 + 127 * wave);
            const uint32_t texel = (alpha << 24) | 0xF8F8F8;
            std::memcpy(static_cast<uint8_t*>(locked.lpSurface) + y * locked.lPitch + x * 4, &texel, 4);
        }
    }
    scene.texture->Unlock(nullptr);
    return true;
}

// The pass as the frame runs it: a scene around the layer, the frame counter moving on.
double PassSeconds(Scene& scene) {
    uint32_t frame = 0;
    bool drawn = true;
    const double seconds = BestSeconds(50, [&] {
        scene.device->BeginScene();
        drawn = DrawCloudLayer(*scene.device, scene.texture, 200, ++frame) && drawn;
        scene.device->EndScene();
    });
    if (!drawn) Fail("the device refused the pass");
    return seconds;
}

}  // namespace

int main() {
    double slowest = 0;
    for (int bits : {16, 32}) {
        Scene scene;
        if (!Build(scene, bits)) return 1;
        const double seconds = PassSeconds(scene);
        std::printf("cloud pass, 640x480 at %d bits: %.3f ms\n", bits, seconds * 1e3);
        slowest = std::max(slowest, seconds);
    }
    std::vector<uint8_t> from(static_cast<size_t>(kWidth * kHeight * 4), 1), to(from.size());
    const double copy = BestSeconds(50, [&] { std::memcpy(to.data(), from.data(), from.size()); });
    std::printf("memcpy of a 32-bit 640x480 frame: %.3f ms\n", copy * 1e3);
    std::printf("ratio cloud_pass_vs_frame %.4f\n", slowest / kFrameSeconds);
    return 0;
}
