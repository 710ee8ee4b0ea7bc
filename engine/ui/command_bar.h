#pragma once
// The command bar at the bottom of the screen, with its button faces from the picture
// "CMD". Its buttons and their animation are not there yet: the bar rests closed, takes no
// input and draws nothing.

#include "engine/input/mouse_record.h"
#include "media/image_surface.h"

class ArchiveFile;

class CommandBar {
public:
    // Loads the faces "CMD" by the image-name rule in the display's format; false when
    // there is no such picture (the bar then has no faces).
    bool Init(IDirectDraw7* dd, ArchiveFile& archive, const DDPIXELFORMAT& format) {
        return faces.LoadNamedImage(dd, archive, "CMD", &format);
    }
    // At rest: closed, nothing to update or draw.
    void Update(MouseRecord&) {}
    void Draw(Surface&) {}

    ImageSurface faces;
};
