#pragma once
// The depth masks that keep the map's clouds off the picture: the clouds are drawn at
// depth 0.75 and only where the stored depth is not below it, so the depth buffer is set
// low under every pixel of a mask picture whose alpha is not 0. The depth surface has 1,
// 2, 3 or 4 bytes a pixel (its bit depth shares the place of the RGB bit count).

#include <cstdint>

#include "media/surface.h"

// The area's mask from (0, 0) over the common width and height: covered pixels low (1
// byte 0x7F, 2 and 4 bytes 0, 3 bytes FF FF 7F), the others of 2- and 4-byte depths open
// again (0xFFFF, 0xFFFFFF00). False, nothing written, unless the picture has 32 bits a
// pixel and both surfaces lock.
bool BuildCloudMask(Surface& depth, Surface& picture);

// The portrait's mask from depth column left (up to the depth's right edge): covered
// pixels low (1 byte 0x7F, the others 0), nothing else changed. False as above.
bool BuildPortraitMask(Surface& depth, Surface& picture, int32_t left);
