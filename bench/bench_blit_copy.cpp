// Converting copies and picture decoding at 640x480, each as a ratio to a memcpy of the
// same bytes measured in the same run (the "ratio" counter).

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstring>
#include <string>
#include <vector>

#include "media/blit/blt_params.h"
#include "media/image_surface.h"
#include "media/pixel_format.h"
#include "platform/little_endian.h"

namespace {

constexpr int kWidth = 640, kHeight = 480;

// Nanoseconds of one memcpy of n bytes, measured once per size.
double MemcpyNanoseconds(size_t n) {
    std::vector<char> a(n, 1), b(n);
    const int rounds = 200;
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    for (int i = 0; i < rounds; ++i) {
        std::memcpy(b.data(), a.data(), n);
        benchmark::DoNotOptimize(b.data());
        benchmark::ClobberMemory();
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double ns = static_cast<double>(end.tv_sec - start.tv_sec) * 1e9 + static_cast<double>(end.tv_nsec - start.tv_nsec);
    return ns / rounds;
}

void MakeSurface(Surface& s, IDirectDraw7* dd, int depth) {
    DDSURFACEDESC2 desc;
    desc.dwFlags = DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT;
    desc.dwWidth = kWidth;
    desc.dwHeight = kHeight;
    desc.ddpfPixelFormat = PixelFormat(depth);
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    s.CreateSurface(dd, &desc);
}

// ratio = time of one call / time of one memcpy of bytes.
void ReportRatio(benchmark::State& state, size_t bytes) {
    state.counters["ratio"] = benchmark::Counter(MemcpyNanoseconds(bytes) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void ConvertingCopy(benchmark::State& state, int sourceDepth, int destDepth) {
    IDirectDraw7* dd = new IDirectDraw7();
    {
        Surface source, dest;
        MakeSurface(source, dd, sourceDepth);
        MakeSurface(dest, dd, destDepth);
        BltParams params;
        params.op = BltOpConvertCopy;
        RECT zero = MakeRect(0, 0, 0, 0);
        for (auto _ : state) benchmark::DoNotOptimize(dest.BltDispatch(&params, &zero, &source, nullptr, nullptr));
        ReportRatio(state, static_cast<size_t>(kWidth) * kHeight * (sourceDepth / 8));
    }
    dd->Release();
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

void Decode(benchmark::State& state, const std::string& bytes, const char* name) {
    IDirectDraw7* dd = new IDirectDraw7();
    for (auto _ : state) {
        ImageSurface s;
        benchmark::DoNotOptimize(s.LoadFromMemory(dd, bytes, name, nullptr));
    }
    ReportRatio(state, static_cast<size_t>(kWidth) * kHeight * 3);
    dd->Release();
}

void BM_Copy32To16(benchmark::State& state) { ConvertingCopy(state, 32, 16); }
void BM_Copy24To32(benchmark::State& state) { ConvertingCopy(state, 24, 32); }
void BM_DecodeTga24(benchmark::State& state) { Decode(state, Tga24(), "x.tga"); }
void BM_DecodeBmp24(benchmark::State& state) { Decode(state, Bmp24(), "x.bmp"); }

}  // namespace

BENCHMARK(BM_Copy32To16);
BENCHMARK(BM_Copy24To32);
BENCHMARK(BM_DecodeTga24);
BENCHMARK(BM_DecodeBmp24);
BENCHMARK_MAIN();
