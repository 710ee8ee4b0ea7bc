// The map's clouds: the texture picture for the phase and weather, the mask pictures of
// the area and the portrait, and the depth masks made from them on the Direct3D path.

#include "game/map/cloud_masks.h"
#include "game/map/cloud_pass.h"
#include "game/map/map_module.h"
#include "game/map/map_names.h"
#include "platform/ddraw/d3dx.h"

namespace {

// The portrait stands at (220, 0), so its mask starts at that depth column.
constexpr int32_t kPortraitMaskLeft = 220;

}  // namespace

void MapModule::ChooseCloudTexture(int32_t override) {
    int32_t texture = CloudTextureOf(CurrentWeatherIndex());
    if (override >= 0 && texture == 2) texture = override;
    OnWtexTag(texture);
}

// The picture is kept as loaded: the Direct3D path makes its texture from it. A name that
// is not found leaves no texture.
bool MapModule::OnWtexTag(int32_t n) {
    cloudTexture_.Release();
    cloudTexture_.LoadNamedImage(DirectDraw(), MainArchive(), FormatText("TX_CLOUD%d", n), nullptr);
    MakeCloudLayerTexture();
    return true;
}

void MapModule::MakeCloudLayerTexture() {
    cloudLayerTexture_.Release();
    IDirect3DDevice7* device = Device();
    DDSURFACEDESC2 picture;
    if (!device || FAILED(cloudTexture_.GetSurfaceDesc(&picture))) return;
    DWORD flags = D3DX_TEXTURE_NOMIPMAP, width = picture.dwWidth, height = picture.dwHeight;
    D3DX_SURFACEFORMAT format = D3DX_SF_A8R8G8B8;
    IDirectDrawSurface7* texture = nullptr;
    if (FAILED(D3DXCreateTexture(device, &flags, &width, &height, &format, nullptr, &texture, nullptr))) return;
    cloudLayerTexture_.AttachSurface(texture);
    cloudLayerTexture_.RefreshDesc();
    if (FAILED(D3DXLoadTextureFromSurface(device, texture, 0, cloudTexture_.Interface(), nullptr, nullptr,
                                          D3DX_FT_POINT))) {
        cloudLayerTexture_.Release();
    }
}

void MapModule::LoadCloudMask(ImageSurface& mask, std::string_view name) {
    mask.LoadNamedImage(DirectDraw(), MainArchive(), name, nullptr);
}

void MapModule::RebuildCloudMasks(bool withPortrait) {
    if (!IsD3DX()) return;
    BuildCloudMask(ZBuffer(), cloudMask_);
    if (withPortrait) BuildPortraitMask(ZBuffer(), portraitMask_, kPortraitMaskLeft);
}

bool MapModule::RestoreCloudMasks() {
    RebuildCloudMasks(true);
    return true;
}

// The frame calls this inside the device's scene; false when the device refused the layer.
bool MapModule::Draw3D() {
    ++cloudPassFrames_;
    IDirect3DDevice7* device = Device();
    return !device || DrawCloudLayer(*device, cloudLayerTexture_.Interface(), cloud_.level, cloudPassFrames_);
}
