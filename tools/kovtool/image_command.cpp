// kovtool image: decodes a picture as the game does and writes it as a PAM file.

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "media/color.h"
#include "media/image_surface.h"
#include "media/pixel_format.h"
#include "platform/file.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/subcommand.h"

namespace {

constexpr const char* kUsage = "  kovtool image decode FILE OUT.pam [--depth 15|16|24|32]\n";

// One pixel read as 8-bit red, green, blue and alpha (255 where the layout has no alpha).
using ReadRgba = void (*)(const uint8_t* p, bool hasAlpha, uint8_t out[4]);

void Read555(const uint8_t* p, bool hasAlpha, uint8_t out[4]) {
    Color555 c;
    std::memcpy(&c.value, p, 2);
    out[0] = static_cast<uint8_t>(c.GetRed(8));
    out[1] = static_cast<uint8_t>(c.GetGreen(8));
    out[2] = static_cast<uint8_t>(c.GetBlue(8));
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

// The reader for a surface format; null for layouts the tool does not write.
ReadRgba ReaderFor(const DDPIXELFORMAT& f, bool& hasAlpha) {
    const uint32_t inside = f.dwRGBBitCount >= 32 ? 0xFFFFFFFFu : (1u << f.dwRGBBitCount) - 1u;
    hasAlpha = (f.dwRGBAlphaBitMask & inside) != 0;
    switch (f.dwRGBBitCount) {
        case 16:
            if (f.dwRBitMask == 0x7C00) return Read555;
            return f.dwRBitMask == 0xF800 ? Read565 : nullptr;
        case 24: return Read888;
        case 32: return Read8888;
        default: return nullptr;
    }
}

// Block-compressed pictures are written through a 32-bit copy, decompressed by Blt.
bool Decompressed(IDirectDraw7* dd, Surface& surface, Surface& copy) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.dwWidth = surface.Desc().dwWidth;
    desc.dwHeight = surface.Desc().dwHeight;
    desc.ddpfPixelFormat = PixelFormat(32);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    return copy.CreateSurface(dd, &desc) == DD_OK &&
           copy.Blt(nullptr, surface.Interface(), nullptr, DDBLT_WAIT, nullptr) == DD_OK;
}

bool BuildPam(Surface& surface, std::string& pam) {
    if (surface.RefreshDesc() != DD_OK) return false;
    bool hasAlpha = false;
    const ReadRgba read = ReaderFor(surface.Desc().ddpfPixelFormat, hasAlpha);
    if (!read || surface.LockRect(nullptr) != DD_OK) return false;
    const DDSURFACEDESC2& d = surface.Desc();
    const int bytes = static_cast<int>(d.ddpfPixelFormat.dwRGBBitCount / 8);
    char header[128];
    std::snprintf(header, sizeof header, "P7\nWIDTH %u\nHEIGHT %u\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n",
                  d.dwWidth, d.dwHeight);
    pam = header;
    const size_t start = pam.size();
    pam.resize(start + static_cast<size_t>(d.dwWidth) * d.dwHeight * 4);
    auto* out = reinterpret_cast<uint8_t*>(pam.data() + start);
    for (DWORD y = 0; y < d.dwHeight; ++y) {
        const uint8_t* row = static_cast<const uint8_t*>(d.lpSurface) + static_cast<intptr_t>(y) * d.lPitch;
        for (DWORD x = 0; x < d.dwWidth; ++x, out += 4) read(row + x * bytes, hasAlpha, out);
    }
    surface.Unlock();
    return true;
}

int Decode(const std::vector<std::string>& args) {
    if (args.size() != 3 && args.size() != 5) return ReportUsage("image");
    int depth = 0;
    if (args.size() == 5) {
        if (args[3] != "--depth") return ReportUsage("image");
        for (int d : {15, 16, 24, 32}) {
            if (args[4] == std::to_string(d)) depth = d;
        }
        if (depth == 0) return ReportUsage("image");
    }
    const std::string& input = args[1];
    const std::string& output = args[2];
    std::string programPath, outputPath;
    if (!ArgumentToCp932(input, programPath) || !ArgumentToCp932(output, outputPath)) return kExitFailure;

    IDirectDraw7* dd = new IDirectDraw7();
    ImageSurface surface;
    const bool loaded = surface.LoadFromFile(dd, programPath, nullptr);
    bool converted = loaded;
    if (loaded && depth != 0) converted = surface.ConvertSurfaceFormat(PixelFormat(depth));
    const int bits = surface.GetBitDepth();
    ImageSurface copy;
    Surface* pixels = &surface;
    if (converted && (surface.Desc().ddpfPixelFormat.dwFlags & DDPF_FOURCC)) {
        converted = Decompressed(dd, surface, copy);
        pixels = &copy;
    }
    dd->Release();
    if (!loaded) return ReportFailure(input, "cannot decode image");
    if (!converted) return ReportFailure(input, "cannot convert to " + std::to_string(depth) + " bits");

    std::string pam;
    if (!BuildPam(*pixels, pam)) return ReportFailure(input, "pixel layout not supported");
    SafeFileWriter writer;
    if (!writer.Begin(outputPath) || !writer.Write(pam.data(), pam.size()) || !writer.Commit()) {
        return ReportFailure(output, "cannot write file");
    }
    std::printf("%ux%u %d\n", surface.Desc().dwWidth, surface.Desc().dwHeight, bits);
    return kExitOk;
}

int ImageMain(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "decode") return Decode(args);
    return ReportUsage("image");
}

}  // namespace

KOVTOOL_SUBCOMMAND("image", kUsage, ImageMain);
