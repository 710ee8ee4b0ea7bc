/*
 * Turns a surface's pixels into PAM bytes and writes them to a file. BuildRgbaPam picks a
 * per-pixel reader from the pixel format, then walks the locked rows by pitch, each reader
 * widening one stored pixel into four bytes; BuildGrayPam copies 8-bit rows as stored.
 */
#include "tools/kovtool/pam_writer.h"

#include <cstdio>
#include <cstring>

#include "media/color.h"
#include "platform/file.h"

namespace {

// One pixel read as 8-bit red, green, blue and alpha (255 where the layout has no alpha).
using ReadRgba = void (*)(const uint8_t* p, bool hasAlpha, uint8_t out[4]);

void Read555(const uint8_t* p, bool hasAlpha, uint8_t out[4]) {
    Color555 c;
    std::memcpy(&c.value, p, 2);
    out[0] = static_cast<uint8_t>(c.GetRed(8));
    out[1] = static_cast<uint8_t>(c.GetGreen(8));
    out[2] = static_cast<uint8_t>(c.GetBlue(8));
    // Only the one-bit alpha is read: set gives 255, clear gives 0.
    out[3] = hasAlpha ? (c.GetAlpha(1) ? 255 : 0) : 255;
}

void Read565(const uint8_t* p, bool, uint8_t out[4]) {
    Color565 c;
    std::memcpy(&c.value, p, 2);
    out[0] = static_cast<uint8_t>(c.GetRed(8));
    out[1] = static_cast<uint8_t>(c.GetGreen(8));
    out[2] = static_cast<uint8_t>(c.GetBlue(8));
    out[3] = 255;
}

void Read888(const uint8_t* p, bool, uint8_t out[4]) {
    // The three stored bytes are passed in the reverse of their memory order, the
    // highest-addressed byte first.
    const Color888 c(p[2], p[1], p[0]);
    out[0] = static_cast<uint8_t>(c.GetRed(8));
    out[1] = static_cast<uint8_t>(c.GetGreen(8));
    out[2] = static_cast<uint8_t>(c.GetBlue(8));
    out[3] = 255;
}

void Read8888(const uint8_t* p, bool hasAlpha, uint8_t out[4]) {
    const Color8888 c(p[2], p[1], p[0], p[3]);
    out[0] = static_cast<uint8_t>(c.GetRed(8));
    out[1] = static_cast<uint8_t>(c.GetGreen(8));
    out[2] = static_cast<uint8_t>(c.GetBlue(8));
    out[3] = hasAlpha ? static_cast<uint8_t>(c.GetAlpha(8)) : 255;
}

// The reader for a surface format; null for layouts written otherwise or not at all.
ReadRgba ReaderFor(const DDPIXELFORMAT& f, bool& hasAlpha) {
    // A shift by 32 is undefined, so 32-bit pixels take the full mask; for 16 bits it is 0xFFFF,
    // and an alpha mask of 0x8000 sets hasAlpha.
    const uint32_t inside = f.dwRGBBitCount >= 32 ? 0xFFFFFFFFu : (1u << f.dwRGBBitCount) - 1u;
    hasAlpha = (f.dwRGBAlphaBitMask & inside) != 0;
    switch (f.dwRGBBitCount) {
    case 16:
        // Sixteen-bit layouts are told apart by the red mask alone; any other red mask has no
        // reader.
        if (f.dwRBitMask == 0x7C00) return Read555;
        return f.dwRBitMask == 0xF800 ? Read565 : nullptr;
    case 24: return Read888;
    case 32: return Read8888;
    default: return nullptr;
    }
}

std::string Header(DWORD width, DWORD height, int depth, const char* tupleType) {
    char header[160];
    std::snprintf(header, sizeof header, "P7\nWIDTH %u\nHEIGHT %u\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n", width,
                  height, depth, tupleType);
    return header;
}

}  // namespace

bool BuildRgbaPam(Surface& surface, std::string& pam) {
    if (surface.RefreshDesc() != DD_OK) return false;
    bool hasAlpha = false;
    const ReadRgba read = ReaderFor(surface.Desc().ddpfPixelFormat, hasAlpha);
    // The reader is chosen before the lock, so an unsupported layout returns without a lock to
    // undo.
    if (!read || surface.LockRect(nullptr) != DD_OK) return false;
    const DDSURFACEDESC2& d = surface.Desc();
    const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
    pam = Header(d.dwWidth, d.dwHeight, 4, "RGB_ALPHA");
    const size_t start = pam.size();
    // Sized once and filled in place: 640 by 480 adds 1,228,800 bytes after the header.
    pam.resize(start + static_cast<size_t>(d.dwWidth) * d.dwHeight * 4);
    auto* out = reinterpret_cast<uint8_t*>(pam.data() + start);
    for (DWORD y = 0; y < d.dwHeight; ++y) {
        // Rows are stepped by the pitch, not by width times bytes, since a row can hold padding
        // past its last pixel.
        const uint8_t* row = static_cast<const uint8_t*>(d.lpSurface) + static_cast<intptr_t>(y) * d.lPitch;
        for (DWORD x = 0; x < d.dwWidth; ++x, out += 4) read(row + x * bytes, hasAlpha, out);
    }
    surface.Unlock();
    return true;
}

bool BuildGrayPam(Surface& surface, std::string& pam) {
    if (surface.RefreshDesc() != DD_OK || surface.Desc().ddpfPixelFormat.dwRGBBitCount != 8 ||
        surface.LockRect(nullptr) != DD_OK) {
        return false;
    }
    const DDSURFACEDESC2& d = surface.Desc();
    pam = Header(d.dwWidth, d.dwHeight, 1, "GRAYSCALE");
    for (DWORD y = 0; y < d.dwHeight; ++y) {
        const char* row = static_cast<const char*>(d.lpSurface) + static_cast<intptr_t>(y) * d.lPitch;
        // Each row copies just dwWidth bytes, one per pixel, leaving any pitch padding behind.
        pam.append(row, d.dwWidth);
    }
    surface.Unlock();
    return true;
}

bool WritePamFile(const std::string& programPath, const std::string& pam) {
    SafeFileWriter writer;
    // The calls short-circuit, so a failed Begin or Write skips Commit.
    return writer.Begin(programPath) && writer.Write(pam.data(), pam.size()) && writer.Commit();
}
