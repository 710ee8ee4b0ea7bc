// kovtool image: decodes a picture as the game does and writes it as a PAM file.

#include <cstdio>
#include <string>
#include <vector>

#include "media/image_surface.h"
#include "media/pixel_format.h"
#include "platform/ddraw/system_memory_surface.h"
#include "platform/file.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/pam_writer.h"
#include "tools/kovtool/subcommand.h"

namespace {

constexpr const char* kUsage = "  kovtool image decode FILE OUT.pam [--depth 15|16|24|32]\n";

// Block-compressed pictures are written through a 32-bit copy, decompressed by Blt.
bool Decompressed(IDirectDraw7* dd, Surface& surface, Surface& copy) {
    DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(surface.Desc().dwWidth, surface.Desc().dwHeight, PixelFormat(32));
    return copy.CreateSurface(dd, &desc) == DD_OK &&
           copy.Blt(nullptr, surface.Interface(), nullptr, DDBLT_WAIT, nullptr) == DD_OK;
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

    if (File file; !file.Open(programPath, File::Mode::Read)) return ReportFailure(input, "cannot read the file");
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
    if (!BuildRgbaPam(*pixels, pam)) return ReportFailure(input, "pixel layout not supported");
    if (!WritePamFile(outputPath, pam)) return ReportFailure(output, "cannot write file");
    std::printf("%ux%u %d\n", surface.Desc().dwWidth, surface.Desc().dwHeight, bits);
    return kExitOk;
}

int ImageMain(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "decode") return Decode(args);
    return ReportUsage("image");
}

}  // namespace

KOVTOOL_SUBCOMMAND("image", kUsage, ImageMain);
