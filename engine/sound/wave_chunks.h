#pragma once
// The chunk walk of a WAV image (RIFF, little-endian): after the 12-byte RIFF header (not
// checked) come chunks of an id, a 32-bit length and the data, each following the last
// directly (no pad byte after an odd length). Only "fmt " and "data" are used; a later one
// replaces an earlier one. The walk never reads past the image: it stops at a header that
// does not fit or a next position past the end, a "fmt " chunk needs its 16 format bytes,
// and a "data" chunk is cut to the bytes present.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/audio/dsound.h"

struct WaveChunkHeader {
    char id[4];
    uint64_t offset;  // of the header
    uint32_t length;  // as written
};

struct WaveChunks {
    bool hasFormat = false;
    WAVEFORMATEX format;  // the six fields of the file, extra size 0
    bool hasData = false;
    size_t dataOffset = 0;
    size_t dataLength = 0;
};

inline constexpr size_t kWaveFirstChunk = 12;
inline constexpr size_t kWaveFormatBytes = 16;

// Walks the chunks; every header read is added to headers when given.
WaveChunks WalkWaveChunks(const uint8_t* image, size_t size, std::vector<WaveChunkHeader>* headers = nullptr);
