#pragma once
// The picture the CPRO command fades in over the scene. Its fades and loading are not
// there yet: a new picture is only remembered, nothing is drawn.

#include <cstdint>
#include <string>
#include <string_view>

#include "media/image_surface.h"

class PictureLayer {
public:
    // The current picture fades out; the named one (none when empty) is shown next.
    void SetPicture(std::string_view picture) {
        step = -1;
        name.assign(picture);
    }
    void Prepare(const DDPIXELFORMAT&) {}
    void Draw(Surface&) {}

    ImageSurface picture;
    int32_t step = 0;
    std::string name;
};
