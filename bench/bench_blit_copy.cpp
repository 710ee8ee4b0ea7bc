// Converting copies and picture decoding at 640x480 against a memcpy of the source's bytes,
// side by side in one run. Prints "ratio NAME VALUE", our throughput over memcpy's (the
// best of the rounds; aims: at least 0.4, the BMP decoding 0.5), and "kernel NAME UNIT",
// the row kernel that ran.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/best_seconds.h"
#include "media/blit/blt_params.h"
#include "media/blit/cpu_features.h"
#include "media/image_surface.h"
#include "media/pixel_format.h"
#include "platform/ddraw/convert_rows.h"
#include "platform/ddraw/system_memory_surface.h"
#include "platform/little_endian.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;
constexpr int kCalls = 10;

void MakeSurface(Surface& s, IDirectDraw7* dd, int depth) {
    DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(kWidth, kHeight, PixelFormat(depth));
    s.CreateSurface(dd, &desc);
}

// Our throughput against a memcpy of the given number of bytes.
template <typename Ours>
void PrintRatioToMemcpy(const char* name, size_t bytes, Ours&& ours) {
    std::vector<char> a(bytes, 1), b(bytes);
    PrintRatio(name, BestThroughputRatio(kCalls, ours, [&] {
                   std::memcpy(b.data(), a.data(), bytes);
                   benchmark::DoNotOptimize(b.data());
                   benchmark::ClobberMemory();
               }));
}

void ConvertingCopy(IDirectDraw7* dd, const char* name, int sourceDepth, int destDepth, RowFormat from, RowFormat to) {
    Surface source, dest;
    MakeSurface(source, dd, sourceDepth);
    MakeSurface(dest, dd, destDepth);
    BltParams params;
    params.op = BltOpConvertCopy;
    RECT zero = MakeRect(0, 0, 0, 0);
    PrintRatioToMemcpy(name, static_cast<size_t>(kWidth) * kHeight * (sourceDepth / 8),
                       [&] { benchmark::DoNotOptimize(dest.BltDispatch(&params, &zero, &source, nullptr, nullptr)); });
    VectorUnit unit;
    ChooseConvertRow(from, to, BestVectorUnit(), &unit);
    PrintKernel(name, VectorUnitName(unit));
}

std::string Tga24() {
    std::string t(18, '\0');
    t[2] = 2;
    WriteLe16(reinterpret_cast<uint8_t*>(t.data()) + 12, kWidth);
    WriteLe16(reinterpret_cast<uint8_t*>(t.data()) + 14, kHeight);
    t[16] = 24;
    for (int i = 0; i < kWidth * kHeight * 3; ++i) t.push_back(static_cast<char>(i * 7));
    return t;
}

std::string Bmp24() {
    const uint32_t image = kWidth * kHeight * 3;
    std::string b = "BM";
    AppendLe32(b, 54 + image);
    AppendLe32(b, 0);
    AppendLe32(b, 54);
    AppendLe32(b, 40);
    AppendLe32(b, kWidth);
    AppendLe32(b, kHeight);
    AppendLe16(b, 1);
    AppendLe16(b, 24);
    AppendLe32(b, 0);
    AppendLe32(b, image);
    for (int i = 0; i < 4; ++i) AppendLe32(b, 0);
    for (uint32_t i = 0; i < image; ++i) b.push_back(static_cast<char>(i * 7));
    return b;
}

void Decode(IDirectDraw7* dd, const char* ratioName, const std::string& bytes, const char* name) {
    PrintRatioToMemcpy(ratioName, static_cast<size_t>(kWidth) * kHeight * 3, [&] {
        ImageSurface s;
        benchmark::DoNotOptimize(s.LoadFromMemory(dd, bytes, name, nullptr));
    });
}

}  // namespace

int main() {
    IDirectDraw7* dd = new IDirectDraw7();
    ConvertingCopy(dd, "copy_32_to_16_vs_memcpy", 32, 16, RowFormat::Bgrx32, RowFormat::Rgb565);
    ConvertingCopy(dd, "copy_24_to_32_vs_memcpy", 24, 32, RowFormat::Bgr24, RowFormat::Bgrx32);
    // 24-bit pictures decode into 24-bit surfaces: their rows are copied as they are.
    Decode(dd, "decode_tga24_vs_memcpy", Tga24(), "x.tga");
    PrintKernel("decode_tga24_vs_memcpy", "memcpy");
    Decode(dd, "decode_bmp24_vs_memcpy", Bmp24(), "x.bmp");
    PrintKernel("decode_bmp24_vs_memcpy", "memcpy");
    dd->Release();
    return 0;
}
