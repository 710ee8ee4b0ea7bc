#pragma once
// The map's cloud layer on the Direct3D device: one textured, alpha-blended strip over the
// whole screen, a diamond that shows half the texture each way and drifts by one texture
// width every 8192 frames, drawn at depth 0.75 so the depth masks keep it off the area's
// outline and the portrait.

#include <cstdint>

#include "platform/ddraw/d3d.h"

inline constexpr uint32_t kCloudDriftFrames = 8192;

// The filters every frame; then, only when the level is above 0 and a texture exists, the
// blend and depth states and the strip, with the level (held to 255) as the vertices'
// alpha. False when the device refused a state or the strip.
bool DrawCloudLayer(IDirect3DDevice7& device, IDirectDrawSurface7* texture, int32_t level, uint32_t frame);
