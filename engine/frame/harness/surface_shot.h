#pragma once
// A surface's picture as the screen shows it, written as a 24-bit BMP: each colour field of
// the surface's layout scaled to 8 bits as the presentation to the window does (value x 255
// / the field's largest value, truncated: 5-bit 31 becomes 255, 25 becomes 205).

#include <string>

#include "media/surface.h"

// False when the surface cannot be locked, has no 16-, 24- or 32-bit colour layout, or the
// file cannot be written (a file that was there is then kept).
bool SaveSurfaceShot(Surface& surface, const std::string& hostPath);
