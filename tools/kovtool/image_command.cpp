// kovtool image: decodes a picture as the game does and writes it as a PAM file.

#include <cctype>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "media/image_surface.h"
#include "media/pixel_format.h"
#include "platform/ddraw/system_memory_surface.h"
#include "platform/file.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/pam_writer.h"
#include "tools/kovtool/subcommand.h"

namespace {

// Decode accepts only these four depth values; any other value, or a flag other than --depth,
// prints this usage.
constexpr const char* kUsage = "  kovtool image decode FILE OUT.pam [--depth 15|16|24|32]\n";

// What a file's first bytes show it to be, for saying why a picture cannot be decoded.
std::string KindOf(std::string_view head) {
    // Checked first so an empty file is named as such rather than falling through to the unknown
    // case.
    if (head.empty()) return "an empty file";
    constexpr std::pair<std::string_view, const char*> kSignatures[] = {
        {"\x89PNG", "a PNG picture"}, {"\xff\xd8\xff", "a JPEG picture"},
        {"GIF8", "a GIF picture"},    {"BM", "a BMP picture"},
        {"DDS ", "a DDS picture"},    {"RIFF", "a RIFF file"},
        {"OggS", "an Ogg file"},      {"fLaC", "a FLAC file"},
        {"ID3", "an MP3 file"},       {"PK\x03\x04", "a ZIP file"},
    };
    // Signatures are tried in table order. substr on a head shorter than the signature yields the
    // whole head, which cannot equal the longer signature, so a short file falls through to the
    // unknown case.
    for (const auto& [signature, kind] : kSignatures) {
        if (head.substr(0, signature.size()) == signature) return kind;
    }
    return "an unknown kind of file";
}

// Why the decoder the name chooses (TGA, DDS, else BMP) does not take the bytes: they are
// another kind of file, or one of its kind the game does not read.
std::string DecodeProblem(std::string_view path, std::string_view bytes) {
    const size_t dot = path.rfind('.');
    // With no dot the extension is empty and the BMP branch below is taken.
    std::string extension(dot == std::string_view::npos ? "" : path.substr(dot + 1));
    // Upper-casing makes "a.tga" and "a.TGA" choose the same decoder.
    for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // Reads past the end as 0, so short files can be tested without bounds checks at each use.
    const auto byteAt = [&](size_t i) -> unsigned char {
        return i < bytes.size() ? static_cast<unsigned char>(bytes[i]) : 0;
    };
    bool ownKind = false;
    std::string kind = "BMP";
    if (extension == "TGA") {
        kind = "TGA";
        const unsigned char type = byteAt(2);
        // Looks like a TGA when there is a full 18-byte header, byte 0 is zero (no ID field) and
        // the image type at byte 2 is 1, 2, 9 or 10 (colour-mapped or true-colour, plain or
        // run-length).
        ownKind = bytes.size() >= 18 && byteAt(0) == 0 && (type == 1 || type == 2 || type == 9 || type == 10);
    } else if (extension == "DDS") {
        kind = "DDS";
        ownKind = bytes.substr(0, 4) == "DDS ";
    } else {
        ownKind = bytes.substr(0, 2) == "BM";
    }
    // The bytes match the chosen decoder's kind, so the trouble is in their content rather than a
    // misnamed file.
    if (ownKind)
        return "cannot decode it: a " + kind + " the game does not read (damaged, or of a layout it does not take)";
    return "cannot decode it: not a " + kind + " (the decoder its name chooses): it is " + KindOf(bytes);
}

// Block-compressed pictures are written through a 32-bit copy, decompressed by Blt.
bool Decompressed(IDirectDraw7* dd, Surface& surface, Surface& copy) {
    // The copy takes the source's width and height with a 32-bit pixel format, so Blt does the
    // decompression.
    DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(surface.Desc().dwWidth, surface.Desc().dwHeight, PixelFormat(32));
    return copy.CreateSurface(dd, &desc) == DD_OK &&
           copy.Blt(nullptr, surface.Interface(), nullptr, DDBLT_WAIT, nullptr) == DD_OK;
}

// args[0] is the verb "decode", args[1] the picture, args[2] the output, and optionally args[3]
// and args[4] the depth flag and its value.
int Decode(const std::vector<std::string>& args) {
    if (args.size() != 3 && args.size() != 5) return ReportUsage("image");
    int depth = 0;
    if (args.size() == 5) {
        if (args[3] != "--depth") return ReportUsage("image");
        // The value is compared as text with each allowed depth, so a word such as "016" matches
        // none and leaves depth at 0, which means usage.
        for (int d : {15, 16, 24, 32}) {
            if (args[4] == std::to_string(d)) depth = d;
        }
        if (depth == 0) return ReportUsage("image");
    }
    const std::string& input = args[1];
    const std::string& output = args[2];
    std::string programPath, outputPath;
    // Both paths are converted before anything is read; ArgumentToCp932 has already printed the
    // message on failure.
    if (!ArgumentToCp932(input, programPath) || !ArgumentToCp932(output, outputPath)) return kExitFailure;

    std::string bytes;
    if (!ReadWholeFile(programPath, bytes)) return ReportFailure(input, "cannot read the file");
    IDirectDraw7* dd = new IDirectDraw7();
    ImageSurface surface;
    const bool loaded = surface.LoadFromMemory(dd, bytes, programPath, nullptr);
    // Starts as the load result, so with no depth requested the conversion check simply repeats
    // the load check.
    bool converted = loaded;
    if (loaded && depth != 0) converted = surface.ConvertSurfaceFormat(PixelFormat(depth));
    // Taken before any 32-bit copy is made, so the printed depth is the decoded surface's own
    // rather than the copy's.
    const int bits = surface.GetBitDepth();
    ImageSurface copy;
    Surface* pixels = &surface;
    // A FOURCC format means block-compressed pixels, which BuildRgbaPam is given only through the
    // 32-bit copy.
    if (converted && (surface.Desc().ddpfPixelFormat.dwFlags & DDPF_FOURCC)) {
        converted = Decompressed(dd, surface, copy);
        pixels = &copy;
    }
    // Released once decoding and copying are done and before any failure return below, so every
    // path past this point releases it exactly once.
    dd->Release();
    // A failed load is reported first, with the reason worked out from the name and bytes;
    // conversion failures come second.
    if (!loaded) return ReportFailure(input, DecodeProblem(input, bytes));
    if (!converted) return ReportFailure(input, "cannot convert to " + std::to_string(depth) + " bits");

    std::string pam;
    if (!BuildRgbaPam(*pixels, pam)) return ReportFailure(input, "pixel layout not supported");
    if (!WritePamFile(outputPath, pam)) return ReportFailure(output, "cannot write file");
    // Prints the decoded surface's size and bit depth, for example "640x480 16".
    std::printf("%ux%u %d\n", surface.Desc().dwWidth, surface.Desc().dwHeight, bits);
    return kExitOk;
}

int ImageMain(const std::vector<std::string>& args) {
    // Decode receives the whole argument list, verb included, which is why it counts 3 or 5 words.
    if (!args.empty() && args[0] == "decode") return Decode(args);
    return ReportUsage("image");
}

}  // namespace

// Registers the group during static initialisation, before main looks it up.
KOVTOOL_SUBCOMMAND("image", kUsage, ImageMain);
