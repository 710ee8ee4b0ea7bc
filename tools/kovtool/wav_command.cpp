// kovtool wav: the sound bank's chunk walk on a WAV file, header by header.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/sound/wave_chunks.h"
#include "platform/file.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/subcommand.h"

namespace {

constexpr const char* kUsage = "  kovtool wav info FILE\n";

std::string PrintableId(const char id[4]) {
    std::string out;
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = static_cast<unsigned char>(id[i]);
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return out;
}

int Info(const std::string& path) {
    std::string programPath;
    if (!ArgumentToCp932(path, programPath)) return kExitFailure;
    std::string image;
    if (!ReadWholeFile(programPath, image)) return ReportFailure(path, "cannot be read");
    std::vector<WaveChunkHeader> headers;
    const WaveChunks chunks = WalkWaveChunks(reinterpret_cast<const uint8_t*>(image.data()), image.size(), &headers);
    for (const WaveChunkHeader& h : headers) {
        std::printf("chunk\t%s\t%llu\t%u\n", PrintableId(h.id).c_str(), static_cast<unsigned long long>(h.offset), h.length);
    }
    if (!chunks.hasFormat) return ReportFailure(path, "no \"fmt \" chunk");
    if (!chunks.hasData) return ReportFailure(path, "no \"data\" chunk");
    const WAVEFORMATEX& f = chunks.format;
    std::printf("fmt\t%u\t%u\t%u\t%u\t%u\t%u\n", f.wFormatTag, f.nChannels, f.nSamplesPerSec, f.nAvgBytesPerSec,
                f.nBlockAlign, f.wBitsPerSample);
    std::printf("data\t%zu\t%zu\n", chunks.dataOffset, chunks.dataLength);
    return kExitOk;
}

int WavMain(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "info") return Info(args[1]);
    return ReportUsage("wav");
}

}  // namespace

KOVTOOL_SUBCOMMAND("wav", kUsage, WavMain);
