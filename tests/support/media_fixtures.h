#pragma once
// Helpers of the media tests: pictures made by ImageMagick, a DirectDraw object, surfaces
// filled with known pixels, and the PAM files kovtool writes.

#include <cstdint>
#include <string>
#include <vector>

#include "media/surface.h"

class ArchiveFile;

// Runs the system's ImageMagick (/usr/bin/convert, never another convert on PATH).
void RunConvert(const std::vector<std::string>& args);
// Draws a picture with ImageMagick's arguments into the file (a TGA when the entry ends in
// ".TGA", else a BMP) and adds its bytes to the archive as the entry.
void AddDrawnPicture(ArchiveFile& archive, const std::string& entry, const std::string& file,
                     std::vector<std::string> drawing);
// A picture's pixels as ImageMagick decodes and shows them (orientation applied): 8-bit
// R, G, B, A per pixel.
std::string ConvertToRgba(const std::string& file);

struct Pam {
    int width = 0, height = 0;
    std::string rgba;
};
bool ReadPam(const std::string& bytes, Pam& out);

// A DirectDraw object released at the end of the scope.
class TestDirectDraw {
public:
    TestDirectDraw() : dd_(new IDirectDraw7()) {}
    ~TestDirectDraw() { dd_->Release(); }
    TestDirectDraw(const TestDirectDraw&) = delete;
    TestDirectDraw& operator=(const TestDirectDraw&) = delete;
    IDirectDraw7* get() const { return dd_; }

private:
    IDirectDraw7* dd_;
};

// Creates an off-screen system-memory surface of the standard format of depth.
bool MakeSurface(Surface& s, IDirectDraw7* dd, int width, int height, int depth);
// Fills every byte of the surface from a small generator seeded with seed.
void FillPattern(Surface& s, uint32_t seed);
// The surface's pixel bytes, row by row without padding.
std::string PixelBytes(Surface& s);
