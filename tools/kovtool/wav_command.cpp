// kovtool wav: the sound bank's chunk walk on a WAV file, header by header.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/sound/wave_chunks.h"
#include "platform/file.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/subcommand.h"

namespace {

// The only form accepted is "wav info FILE"; WavMain sends anything else to the usage text.
constexpr const char* kUsage = "  kovtool wav info FILE\n";

// Turns a four-byte chunk id into text for the listing: each byte below 0x20 or from 0x7F up
// becomes '?', so the bytes 'd', 'a', 0x00, 'a' print as "da?a".
std::string PrintableId(const char id[4]) {
    std::string out;
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = static_cast<unsigned char>(id[i]);
        out += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '?';
    }
    return out;
}

bool HasRiffWaveHeader(const std::string& image) {
    // Bytes 0-3 must read RIFF and bytes 8-11 WAVE; bytes 4-7, the RIFF size, are not checked
    // here.
    return image.size() >= kWaveFirstChunk && image.compare(0, 4, "RIFF") == 0 && image.compare(8, 4, "WAVE") == 0;
}

// The length the last "data" chunk says it has (the walk keeps the last one).
uint32_t WrittenDataLength(const std::vector<WaveChunkHeader>& headers) {
    // Zero when no header is named "data"; with two data headers of lengths 100 and 40, the result
    // is 40.
    uint32_t length = 0;
    for (const WaveChunkHeader& h : headers) {
        if (std::string(h.id, 4) == "data") length = h.length;
    }
    return length;
}

// What keeps the game from playing the sound, each on a line of its own; the exit code.
int ReportUnplayable(const std::string& path, const WaveChunks& chunks, uint32_t writtenLength) {
    // Every check runs even after an earlier one failed, so each problem gets its own message; rc
    // holds what the last failing check's ReportFailure returned.
    int rc = kExitOk;
    if (const char* problem = WaveFormatProblem(chunks.format)) {
        const WAVEFORMATEX& f = chunks.format;
        rc = ReportFailure(path, std::string(problem) + " (format tag " + std::to_string(f.wFormatTag) + ", " +
                                     std::to_string(f.wBitsPerSample) + " bits, " + std::to_string(f.nChannels) +
                                     (f.nChannels == 1 ? " channel" : " channels") +
                                     "): the game plays PCM of 8 or 16 bits, mono or stereo");
    }
    // A found length below the written one means the file ends early: a header saying 1000 with
    // 600 found prints "600 of its 1000 bytes are there".
    if (chunks.dataLength < writtenLength) {
        rc = ReportFailure(path, "the \"data\" chunk is cut short: " + std::to_string(chunks.dataLength) + " of its " +
                                     std::to_string(writtenLength) + " bytes are there");
    }
    // DSBSIZE_MIN is DirectSound's smallest buffer size.
    if (chunks.dataLength < DSBSIZE_MIN) {
        rc = ReportFailure(
            path, "the \"data\" chunk holds fewer than " + std::to_string(DSBSIZE_MIN) + " bytes, too few for a sound");
    }
    return rc;
}

int Info(const std::string& path) {
    std::string programPath;
    // The file is opened through its CP932 form; the original argument is kept for the messages.
    if (!ArgumentToCp932(path, programPath)) return kExitFailure;
    std::string image;
    if (!ReadWholeFile(programPath, image)) return ReportFailure(path, "cannot be read");
    if (!HasRiffWaveHeader(image)) return ReportFailure(path, "not a WAV file (no RIFF/WAVE header)");
    std::vector<WaveChunkHeader> headers;
    // The walk fills headers with each chunk header it passes, and they are printed before the fmt
    // and data checks, so a broken file still shows its chunk layout.
    const WaveChunks chunks = WalkWaveChunks(reinterpret_cast<const uint8_t*>(image.data()), image.size(), &headers);
    for (const WaveChunkHeader& h : headers) {
        std::printf("chunk\t%s\t%llu\t%u\n", PrintableId(h.id).c_str(), static_cast<unsigned long long>(h.offset),
                    h.length);
    }
    if (!chunks.hasFormat) return ReportFailure(path, "no \"fmt \" chunk");
    if (!chunks.hasData) return ReportFailure(path, "no \"data\" chunk");
    const WAVEFORMATEX& f = chunks.format;
    std::printf("fmt\t%u\t%u\t%u\t%u\t%u\t%u\n", f.wFormatTag, f.nChannels, f.nSamplesPerSec, f.nAvgBytesPerSec,
                f.nBlockAlign, f.wBitsPerSample);
    std::printf("data\t%zu\t%zu\n", chunks.dataOffset, chunks.dataLength);
    // Flushes the listing before the checks below report anything.
    std::fflush(stdout);
    return ReportUnplayable(path, chunks, WrittenDataLength(headers));
}

int WavMain(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "info") return Info(args[1]);
    return ReportUsage("wav");
}

}  // namespace

KOVTOOL_SUBCOMMAND("wav", kUsage, WavMain);
