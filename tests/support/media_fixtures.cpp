/*
 * Makes and reads the test data of the media tests. ImageMagick draws or decodes pictures
 * (RunConvert, AddDrawnPicture, ConvertToRgba), ReadPam checks a PAM's header and pixel size, and
 * the surface helpers create system-memory surfaces, fill them with seeded bytes and read those
 * bytes back for comparison. The surface helpers lock and unlock the surface around each access.
 */
#include "tests/support/media_fixtures.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>

#include "media/archive/archive_file.h"
#include "media/pixel_format.h"
#include "platform/ddraw/system_memory_surface.h"
#include "tests/support/test_support.h"

void RunConvert(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {"/usr/bin/convert"};
    argv.insert(argv.end(), args.begin(), args.end());
    const ProgramResult r = RunProgram(argv);
    if (r.exitCode != 0) throw std::runtime_error("convert failed: " + r.err);
}

void AddDrawnPicture(ArchiveFile& archive, const std::string& entry, const std::string& file,
                     std::vector<std::string> drawing) {
    // The suffix check is case-sensitive: ".tga" gives a BMP.
    const bool tga = entry.size() >= 4 && entry.compare(entry.size() - 4, 4, ".TGA") == 0;
    drawing.push_back((tga ? "TGA:" : "BMP3:") + file);
    RunConvert(drawing);
    std::string bytes;
    // ASSERT_TRUE returns from this function on failure, so nothing is added to the archive.
    ASSERT_TRUE(ReadFileBytes(file, bytes));
    archive.WriteBytes(entry, bytes.data(), static_cast<int32_t>(bytes.size()));
}

std::string ConvertToRgba(const std::string& file) {
    const ProgramResult r = RunProgram({"/usr/bin/convert", file, "-auto-orient", "-depth", "8", "rgba:-"});
    if (r.exitCode != 0) throw std::runtime_error("convert failed: " + r.err);
    return r.out;
}

bool ReadPam(const std::string& bytes, Pam& out) {
    const size_t end = bytes.find("ENDHDR\n");
    // The header must start the bytes and end at "ENDHDR\n"; the pixels begin 7 bytes after its
    // start.
    if (bytes.rfind("P7\n", 0) != 0 || end == std::string::npos) return false;
    const std::string header = bytes.substr(0, end);
    if (header.find("TUPLTYPE RGB_ALPHA") == std::string::npos || header.find("MAXVAL 255") == std::string::npos ||
        header.find("DEPTH 4") == std::string::npos) {
        return false;
    }
    if (std::sscanf(header.c_str() + header.find("WIDTH"), "WIDTH %d", &out.width) != 1) return false;
    if (std::sscanf(header.c_str() + header.find("HEIGHT"), "HEIGHT %d", &out.height) != 1) return false;
    out.rgba = bytes.substr(end + 7);
    // Example: a 2 x 3 picture must carry exactly 24 bytes.
    return out.rgba.size() == static_cast<size_t>(out.width) * static_cast<size_t>(out.height) * 4;
}

bool MakeSurface(Surface& s, IDirectDraw7* dd, int width, int height, int depth) {
    DDSURFACEDESC2 desc =
        SystemMemorySurfaceDesc(static_cast<DWORD>(width), static_cast<DWORD>(height), PixelFormat(depth));
    return s.CreateSurface(dd, &desc) == DD_OK && s.RefreshDesc() == DD_OK;
}

void FillPattern(Surface& s, uint32_t seed) {
    ASSERT_EQ(s.LockRect(nullptr), DD_OK);
    const DDSURFACEDESC2& d = s.Desc();
    // Bytes per pixel round up, so 24 bits gives 3 and 16 gives 2. Padding beyond the width in the
    // pitch is left untouched.
    const size_t rowBytes = d.dwWidth * ((d.ddpfPixelFormat.dwRGBBitCount + 7) / 8);
    // Each byte is bits 16 to 23 of the state after one multiply-add step. The same seed always
    // gives the same bytes, so a test can refill or compare.
    uint32_t x = seed * 2654435761u + 1;
    for (DWORD y = 0; y < d.dwHeight; ++y) {
        uint8_t* row = static_cast<uint8_t*>(d.lpSurface) + static_cast<size_t>(y) * d.lPitch;
        for (size_t i = 0; i < rowBytes; ++i) {
            x = x * 1103515245u + 12345u;
            row[i] = static_cast<uint8_t>(x >> 16);
        }
    }
    s.Unlock();
}

std::string PixelBytes(Surface& s) {
    std::string out;
    // A lock failure returns an empty string.
    if (s.LockRect(nullptr) != DD_OK) return out;
    const DDSURFACEDESC2& d = s.Desc();
    const size_t rowBytes = d.dwWidth * ((d.ddpfPixelFormat.dwRGBBitCount + 7) / 8);
    for (DWORD y = 0; y < d.dwHeight; ++y) {
        out.append(static_cast<const char*>(d.lpSurface) + static_cast<size_t>(y) * d.lPitch, rowBytes);
    }
    s.Unlock();
    return out;
}
