/*
 * Walks the chunks after the RIFF header and reads the six fields of the format chunk as
 * little-endian values. Chunk ends are computed in 64 bits, so a huge written length cannot wrap
 * back inside the image.
 */
#include "engine/sound/wave_chunks.h"

#include <cstring>

#include "platform/little_endian.h"

namespace {

constexpr size_t kHeaderBytes = 8;

// p must have 16 readable bytes; the walk checks this before calling.
WAVEFORMATEX ReadFormat(const uint8_t* p) {
    WAVEFORMATEX f;
    f.wFormatTag = ReadLe16(p);
    f.nChannels = ReadLe16(p + 2);
    f.nSamplesPerSec = ReadLe32(p + 4);
    f.nAvgBytesPerSec = ReadLe32(p + 8);
    f.nBlockAlign = ReadLe16(p + 12);
    f.wBitsPerSample = ReadLe16(p + 14);
    return f;
}

}  // namespace

WaveChunks WalkWaveChunks(const uint8_t* image, size_t size, std::vector<WaveChunkHeader>* headers) {
    WaveChunks found;
    uint64_t pos = kWaveFirstChunk;
    while (pos < size && size - pos >= kHeaderBytes) {
        WaveChunkHeader header;
        std::memcpy(header.id, image + pos, 4);
        header.offset = pos;
        header.length = ReadLe32(image + pos + 4);
        if (headers) headers->push_back(header);
        const uint64_t dataStart = pos + kHeaderBytes;
        // Never negative: the loop condition keeps the 8 header bytes inside the image.
        const uint64_t present = size - dataStart;
        if (std::memcmp(header.id, "fmt ", 4) == 0 && header.length >= kWaveFormatBytes &&
            present >= kWaveFormatBytes) {
            found.hasFormat = true;
            found.format = ReadFormat(image + dataStart);
        } else if (std::memcmp(header.id, "data", 4) == 0) {
            found.hasData = true;
            found.dataOffset = static_cast<size_t>(dataStart);
            // Example: in a 52-byte image whose data header sits at 36 and writes length 100, 8
            // bytes are present. dataLength becomes 8, and the walk stops because next is 144.
            found.dataLength = static_cast<size_t>(header.length < present ? header.length : present);
        }
        const uint64_t next = dataStart + header.length;
        if (next > size) break;
        pos = next;
    }
    return found;
}
