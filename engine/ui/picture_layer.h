#pragma once
// The picture the CPRO command shows at a fixed place over the scene (a character's
// profile): a changed picture first fades the current one out from its present level,
// then the new one is loaded and fades in over 8 frames through the ordered tile copy.

#include <cstdint>
#include <string>
#include <string_view>

#include "media/image_surface.h"

class ArchiveFile;

class PictureLayer {
public:
    static constexpr int32_t kWholeLevel = 8;

    // The current picture fades out; then `name` is loaded (an empty name leaves none).
    void SetPicture(std::string_view newName);
    // Pure green in the display's format as the picture's colour key.
    void Prepare(const DDPIXELFORMAT& format);
    // Each frame: the picture at its level (keyed whole at 8, the tile patterns 0 to
    // level - 1 below, nothing at 0), clipped to the target; the level moves by the step;
    // a fade out that has ended loads the waiting picture by the image-name rule and
    // starts its fade in. A picture that cannot be loaded leaves none.
    void Draw(Surface& target, IDirectDraw7* dd, ArchiveFile& archive, const DDPIXELFORMAT& format);

    ColorKeyedImage picture;
    int32_t level = 0;
    int32_t step = 0;
    POINT place{432, 232};
    std::string name;  // the picture waiting to be shown

private:
    void DrawAtLevel(Surface& target);
};
