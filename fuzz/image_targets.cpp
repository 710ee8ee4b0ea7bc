// The picture decoders on an input: decoded in its own format and in a requested one, its
// pixels converted to another depth and copied onto a 32-bit surface, as the game's
// image loads, ConvertSurfaceFormat and the display's copies do. Which depths is chosen
// by the input's length, so every pair is met across inputs.

#include <cstdint>

#include "fuzz/fuzz_target.h"
#include "media/image_surface.h"
#include "media/pixel_format.h"
#include "platform/ddraw/system_memory_surface.h"

namespace {

constexpr int kDepths[] = {15, 16, 24, 32};
// Converting and copying cost time in proportion to the pixels, and a picture may declare
// up to 256 MiB of them in a few bytes: decoding a larger picture is fuzzed, converting it
// is not.
constexpr uint64_t kMaxConvertedPixels = uint64_t{1} << 20;

class DirectDraw {
public:
    DirectDraw() : dd_(new IDirectDraw7()) {}
    ~DirectDraw() { dd_->Release(); }
    DirectDraw(const DirectDraw&) = delete;
    DirectDraw& operator=(const DirectDraw&) = delete;
    IDirectDraw7* Get() const { return dd_; }

private:
    IDirectDraw7* dd_;
};

uint64_t Pixels(Surface& surface) { return static_cast<uint64_t>(surface.Desc().dwWidth) * surface.Desc().dwHeight; }

// A copy of the whole surface onto a new 32-bit one of its size (block-compressed
// pictures are decompressed on the way).
void CopyOnto32(IDirectDraw7* dd, Surface& picture) {
    DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(picture.Desc().dwWidth, picture.Desc().dwHeight, PixelFormat(32));
    Surface copy;
    if (copy.CreateSurface(dd, &desc) != DD_OK) return;
    copy.Blt(nullptr, picture.Interface(), nullptr, DDBLT_WAIT, nullptr);
}

void Decode(std::string_view input, const char* name) {
    DirectDraw dd;
    ImageSurface picture;
    if (!picture.LoadFromMemory(dd.Get(), input, name, nullptr)) return;
    FuzzCheck(picture.RefreshDesc() == DD_OK, "a decoded picture has a surface");
    if (Pixels(picture) > kMaxConvertedPixels) return;
    CopyOnto32(dd.Get(), picture);
    const int depth = kDepths[input.size() % 4];
    if (picture.ConvertSurfaceFormat(PixelFormat(depth))) {
        FuzzCheck(picture.GetBitDepth() == depth, "a converted picture has the depth asked for");
        CopyOnto32(dd.Get(), picture);
    }
    // Decoded straight into a format, as the game loads its pictures for the display.
    const DDPIXELFORMAT requested = PixelFormat(kDepths[input.size() / 4 % 4]);
    ImageSurface inRequestedFormat;
    inRequestedFormat.LoadFromMemory(dd.Get(), input, name, &requested);
}

}  // namespace

void FuzzBmp(std::string_view input) { Decode(input, "INPUT.BMP"); }
void FuzzTga(std::string_view input) { Decode(input, "INPUT.TGA"); }
void FuzzDds(std::string_view input) { Decode(input, "INPUT.DDS"); }
