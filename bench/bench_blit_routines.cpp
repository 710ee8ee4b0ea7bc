// The blitter's routines at 640x480 against references measured side by side in the same
// run. Prints "ratio NAME VALUE" (our throughput over the reference's, the best of the
// rounds): the per-pixel and the constant-alpha blend against pixman's OVER with the same
// data (aim: at least 1.0), Tile32 at one level and the keyed BltFast against memcpy of
// the frame (aim: at least 0.5), ColorFill of a repeated byte and of a colour against memset
// (aim: at least 0.8), each followed by "kernel NAME UNIT", the kernel that ran; and
// "mpixels NAME VALUE" for the shrink, the antialias and the rotation.

#include <benchmark/benchmark.h>
#include <pixman.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "bench/best_seconds.h"
#include "media/blit/blt_params.h"
#include "media/blit/cpu_features.h"
#include "media/blit/shrink_routines.h"
#include "media/pixel_format.h"
#include "media/surface.h"
#include "platform/ddraw/fill_rows.h"
#include "platform/ddraw/keyed_row_copy.h"
#include "platform/ddraw/system_memory_surface.h"

namespace {

constexpr LONG kWidth = 640, kHeight = 480;
constexpr double kPixels = static_cast<double>(kWidth) * kHeight;

class Surfaces {
public:
    Surfaces() : dd_(new IDirectDraw7()) {}
    ~Surfaces() {
        owned_.clear();
        dd_->Release();
    }
    Surface& Make(int depth, LONG w, LONG h, uint32_t seed) {
        DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(static_cast<DWORD>(w), static_cast<DWORD>(h), PixelFormat(depth));
        owned_.push_back(std::make_unique<Surface>());
        Surface& s = *owned_.back();
        if (s.CreateSurface(dd_, &desc) != DD_OK) std::abort();
        std::mt19937 rng(seed);
        s.LockRect(nullptr);
        auto* bits = static_cast<uint8_t*>(s.Desc().lpSurface);
        const size_t rowBytes = static_cast<size_t>(w) * ((depth + 7) / 8);
        for (LONG y = 0; y < h; ++y)
            for (size_t i = 0; i < rowBytes; ++i)
                bits[y * s.Desc().lPitch + static_cast<LONG>(i)] = static_cast<uint8_t>(rng());
        s.Unlock();
        return s;
    }

private:
    IDirectDraw7* dd_;
    std::vector<std::unique_ptr<Surface>> owned_;
};

void PrintMpixels(const char* name, double pixels, double seconds) {
    std::printf("mpixels %s %.1f\n", name, pixels / seconds * 1e-6);
}

bool Dispatch(Surface& dest, Surface* source, uint32_t op, uint32_t alpha = 0, int level = 0) {
    BltParams p;
    p.op = op;
    p.alpha = alpha;
    p.level = level;
    return dest.BltDispatch(&p, nullptr, source, nullptr, nullptr);
}

}  // namespace

int main() {
    Surfaces surfaces;
    Surface& dest = surfaces.Make(32, kWidth, kHeight, 1);
    Surface& source = surfaces.Make(32, kWidth, kHeight, 2);
    const int calls = 10;

    // pixman over the same data: a8r8g8b8 source over an a8r8g8b8 destination, and the same
    // through a constant a8 mask.
    const auto copyBits = [](Surface& s, std::vector<uint32_t>& out) {
        s.LockRect(nullptr);
        for (LONG y = 0; y < kHeight; ++y) {
            std::memcpy(out.data() + y * kWidth, static_cast<uint8_t*>(s.Desc().lpSurface) + y * s.Desc().lPitch,
                        kWidth * 4);
        }
        s.Unlock();
    };
    std::vector<uint32_t> pSource(static_cast<size_t>(kPixels)), pDest(static_cast<size_t>(kPixels));
    copyBits(source, pSource);
    copyBits(dest, pDest);
    pixman_image_t* ps = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pSource.data(), kWidth * 4);
    pixman_image_t* pd = pixman_image_create_bits(PIXMAN_a8r8g8b8, kWidth, kHeight, pDest.data(), kWidth * 4);
    pixman_color_t half{0x8000, 0x8000, 0x8000, 0x8000};
    pixman_image_t* pm = pixman_image_create_solid_fill(&half);
    PrintRatio(
        "alpha_blend_vs_pixman_over",
        BestThroughputRatio(
            calls, [&] { benchmark::DoNotOptimize(Dispatch(dest, &source, BltOpAlphaBlend)); },
            [&] { pixman_image_composite32(PIXMAN_OP_OVER, ps, nullptr, pd, 0, 0, 0, 0, 0, 0, kWidth, kHeight); }));
    PrintKernel("alpha_blend_vs_pixman_over", VectorUnitName(BestVectorUnit()));
    PrintRatio("const_blend_vs_pixman_over",
               BestThroughputRatio(
                   calls, [&] { benchmark::DoNotOptimize(Dispatch(dest, &source, BltOpConstBlend, 128)); },
                   [&] { pixman_image_composite32(PIXMAN_OP_OVER, ps, pm, pd, 0, 0, 0, 0, 0, 0, kWidth, kHeight); }));
    PrintKernel("const_blend_vs_pixman_over", VectorUnitName(BestVectorUnit()));
    pixman_image_unref(ps);
    pixman_image_unref(pd);
    pixman_image_unref(pm);

    std::vector<uint8_t> frameA(static_cast<size_t>(kPixels) * 4, 1), frameB(frameA.size(), 2);
    const auto copy = [&] {
        std::memcpy(frameB.data(), frameA.data(), frameA.size());
        benchmark::ClobberMemory();
    };
    PrintRatio("tile32_one_level_vs_memcpy",
               BestThroughputRatio(
                   calls, [&] { benchmark::DoNotOptimize(Dispatch(dest, &source, BltOpTile, 0, 3)); }, copy));
    PrintKernel("tile32_one_level_vs_memcpy", "portable");
    source.SetColorKey(0x0000FF00u, 0x0000FF00u, DDCKEY_SRCBLT);
    PrintRatio("keyed_bltfast_vs_memcpy",
               BestThroughputRatio(
                   calls,
                   [&] {
                       benchmark::DoNotOptimize(
                           dest.BltFast(0, 0, source.Interface(), nullptr, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT));
                   },
                   copy));
    PrintKernel("keyed_bltfast_vs_memcpy", VectorUnitName(KeyedRowCopyUnit(4)));
    const auto set = [&] {
        std::memset(frameB.data(), 0x5A, frameB.size());
        benchmark::ClobberMemory();
    };
    PrintRatio("colorfill_vs_memset",
               BestThroughputRatio(
                   calls, [&] { benchmark::DoNotOptimize(dest.ColorFill(0x5A5A5A5Au, nullptr)); }, set));
    // A colour whose bytes differ cannot be a memset: the pixels are stored in their width.
    PrintRatio("colorfill_colour_vs_memset",
               BestThroughputRatio(
                   calls, [&] { benchmark::DoNotOptimize(dest.ColorFill(0x00336699u, nullptr)); }, set));
    PrintKernel("colorfill_vs_memset", "memset");
    PrintKernel("colorfill_colour_vs_memset", VectorUnitName(FillRowsUnit()));

    // Raw rates, in pixels written.
    const int runs = 20;
    Surface& gray = surfaces.Make(8, kWidth * 4, kHeight * 4, 4);
    Surface& gray4 = surfaces.Make(8, kWidth, kHeight, 5);
    PrintMpixels("shrink_8bit_4x4", kPixels,
                 BestSeconds(runs, [&] { benchmark::DoNotOptimize(SmallFineAsm(gray4, 0, 0, gray, nullptr, 4, 4)); }));
    gray.LockRect(nullptr);
    for (LONG y = 0; y < kHeight * 4; ++y) {
        auto* row = static_cast<uint8_t*>(gray.Desc().lpSurface) + y * gray.Desc().lPitch;
        for (LONG x = 0; x < kWidth * 4; ++x) row[x] &= 1;
    }
    gray.Unlock();
    RECT out = MakeRect(0, 0, kWidth, kHeight);
    PrintMpixels("antialias_factor4", kPixels, BestSeconds(runs, [&] {
                     benchmark::DoNotOptimize(AntialiasAsm(dest, 0, 0, gray, &out, 0xFF000000u, 0x00FFFFFFu, 4));
                 }));
    PrintMpixels("rotate_32bit", kPixels, BestSeconds(runs, [&] {
                     BltParams p;
                     p.op = BltOpRotate;
                     p.angle = 0.3f;
                     p.scale = 1.1f;
                     p.centerX = kWidth / 2;
                     p.centerY = kHeight / 2;
                     benchmark::DoNotOptimize(dest.BltDispatch(&p, nullptr, &source, nullptr, nullptr));
                 }));
    return 0;
}
