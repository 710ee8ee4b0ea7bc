// The map's clouds: the texture picture for the phase and weather, the mask pictures of
// the area and the portrait, and the depth masks made from them on the Direct3D path.

#include "game/map/cloud_masks.h"
#include "game/map/map_module.h"
#include "game/map/map_names.h"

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
    return true;
}

void MapModule::LoadCloudMask(ImageSurface& mask, std::string_view name) {
    mask.LoadNamedImage(DirectDraw(), MainArchive(), name, nullptr);
}

void MapModule::RebuildCloudMasks(bool withPortrait) {
    if (!IsD3DX()) return;
    BuildCloudMask(ZBuffer(), cloudMask_);
    if (withPortrait) BuildPortraitMask(ZBuffer(), portraitMask_, kPortraitMaskLeft);
}

// The clouds are drawn by the Direct3D pass only, which this display does not have: the
// frame never calls this, and it draws nothing.
bool MapModule::Draw3D() { return true; }
