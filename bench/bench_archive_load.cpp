// Whole-archive load time against a plain zlib inflate of the same streams, side by side in
// one run. Prints "ratio archive_load_vs_inflate VALUE", the load's time over the inflate's
// (aim: at most 1.3). Both are timed by the thread's CPU time: a round of either takes a
// quarter of a second, so on a busy machine every round of both is cut into the scheduler's
// slices and a wall-clock ratio would measure the processor share each got, not the work.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/best_seconds.h"
#include "media/archive/archive_file.h"

namespace {

constexpr int kEntries = 50;
constexpr size_t kEntrySize = 1 << 20;

// Text-like data: words from a small vocabulary with varying separators.
std::string CompressibleData(unsigned seed) {
    static const char* words[] = {"moon", "whistle", "calendar", "lesson", "map", "event", "night", "garden"};
    std::mt19937 rng(seed);
    std::string data;
    data.reserve(kEntrySize);
    while (data.size() < kEntrySize) {
        data += words[rng() % 8];
        data += " ,.\n"[rng() % 4];
        if (rng() % 16 == 0) data += std::to_string(rng() % 100000);
    }
    data.resize(kEntrySize);
    return data;
}

}  // namespace

int main() {
    char dirTemplate[] = "/tmp/kovbench.XXXXXX";
    if (!mkdtemp(dirTemplate)) return 1;
    const std::string path = std::string(dirTemplate) + "/bench.tda";

    std::vector<std::string> streams;
    {
        ArchiveFile archive;
        for (int i = 0; i < kEntries; ++i) {
            const std::string data = CompressibleData(static_cast<unsigned>(i));
            archive.WriteString("ENTRY" + std::to_string(i), data);
            uLongf size = compressBound(data.size());
            std::string stream(size, '\0');
            compress(reinterpret_cast<Bytef*>(stream.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
                     data.size());
            stream.resize(size);
            streams.push_back(stream);
        }
        if (archive.Save(path) != ArchiveOk) return 1;
    }

    const auto load = [&] {
        ArchiveFile archive;
        benchmark::DoNotOptimize(archive.Load(path));
    };
    std::string out(kEntrySize, '\0');
    const auto inflate = [&] {
        for (const std::string& stream : streams) {
            uLongf size = out.size();
            uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(stream.data()),
                       stream.size());
            benchmark::DoNotOptimize(out.data());
        }
    };
    std::printf("archive load: %.1f ms for %d MiB; plain inflate: %.1f ms (wall clock)\n", BestSeconds(1, load) * 1e3,
                static_cast<int>(kEntries * kEntrySize >> 20), BestSeconds(1, inflate) * 1e3);
    // A time ratio: the load's CPU time over the inflate's, from the best round of each.
    PrintRatio("archive_load_vs_inflate", 1.0 / BestThroughputRatio(1, load, inflate, BenchClock::ThreadCpu));
    PrintKernel("archive_load_vs_inflate", (std::string("zlib ") + zlibVersion()).c_str());
    std::remove(path.c_str());
    rmdir(dirTemplate);
    return 0;
}
