#pragma once
// A surface's pixels as an 8-bit RGBA PAM file (the 15, 16, 24 and 32-bit layouts).

#include <string>

#include "media/surface.h"

// False for a layout it does not write or a surface it cannot lock.
bool BuildPam(Surface& surface, std::string& pam);
