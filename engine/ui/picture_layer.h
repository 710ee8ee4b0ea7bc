#pragma once
// The picture the CPRO command fades in over the scene. Its fades and loading are not
// there yet: it holds no picture and draws nothing.

#include "media/image_surface.h"

class PictureLayer {
public:
    void Prepare(const DDPIXELFORMAT&) {}
    void Draw(Surface&) {}

    ImageSurface picture;
};
