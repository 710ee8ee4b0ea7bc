#pragma once
// Surfaces as PAM files: 15-, 16-, 24- and 32-bit surfaces as 8-bit RGB_ALPHA (channels
// widened by shifting; alpha the stored byte or bit 15 times 255 where the layout has an
// alpha channel, 255 otherwise), 8-bit surfaces as GRAYSCALE (the stored bytes).

#include <string>

#include "media/surface.h"

// False for other layouts or when the surface cannot be locked.
bool BuildRgbaPam(Surface& surface, std::string& pam);
bool BuildGrayPam(Surface& surface, std::string& pam);
// Writes the file whole or not at all; false on failure.
bool WritePamFile(const std::string& programPath, const std::string& pam);
