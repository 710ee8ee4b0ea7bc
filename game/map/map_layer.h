#pragma once
// A picture of the map screen that is not drawn every frame: when it gets a new picture it
// is dissolved into both copies of the engine's background picture, one of eight dither
// patterns a step, as its fade record says.

#include <cstdint>
#include <string_view>

#include "media/image_surface.h"

class ArchiveFile;

// Where a dissolve stands: the next pattern to copy (below 0 a delay, 0..7 a pattern, 8
// done), the direction (+1 dissolving, 0 done, -1 counting down unseen), and the frames
// between steps (a step when counter is below 1, then counter := delay).
struct LayerFade {
    int32_t level = 0;
    int32_t step = 0;
    int32_t counter = 0;
    int32_t delay = 0;
};

class MapLayer : public ColorKeyedImage {
public:
    static constexpr uint32_t kOperationBlend = 4;
    static constexpr uint32_t kOperationTile = 0x800;

    // The picture by the image-name rule, keyed pure green in the display's format. A name
    // that is not found keeps the picture the layer had; false then.
    bool LoadPicture(IDirectDraw7* dd, ArchiveFile& archive, std::string_view name, const DDPIXELFORMAT& format);
    // A new fade from level, in direction step, with delay frames between its steps.
    void StartFade(int32_t level, int32_t step, int32_t delay);
    // The fade at rest where it is.
    void StopFade();
    // The fade from its first pattern at once.
    void RestartFade();
    // Positioned at (x, y) and faded (level, +1, delay) with the given operation: how most
    // pictures of the map arrive.
    void Arrive(POINT at, int32_t level, int32_t delay, uint32_t operation);

    // The frame's fade step: one pattern into both copies of background when due.
    void FadeStep(RestorableImage& background);
    // The whole picture put at a point onto both copies of background with its colour key.
    void PutOnto(RestorableImage& background, POINT at);

    uint32_t Operation() const { return static_cast<uint32_t>(userMode); }
    void SetOperation(uint32_t operation) { userMode = static_cast<int32_t>(operation); }

    LayerFade fade;
    POINT position{0, 0};

private:
    // One dither pattern of the picture at its position onto target.
    void TileOnto(Surface& target, int32_t level);
};
