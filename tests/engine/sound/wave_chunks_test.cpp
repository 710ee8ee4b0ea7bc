// The WAV chunk walk on hand-made images: odd lengths without pad bytes, data before fmt,
// later chunks replacing earlier ones, and hostile lengths that must neither hang the walk
// nor read past the image.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/sound/wave_chunks.h"

namespace {

// Four bytes, least significant first.
std::string Le32(uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
}

// The declared length is written as given and need not match the bytes that follow, which the
// hostile cases rely on.
std::string Chunk(const char* id, uint32_t length, const std::string& data) {
    return std::string(id, 4) + Le32(length) + data;
}

// 16 format bytes: PCM, 2 channels, 22050 Hz, 88200 bytes/s, align 4, 16 bits.
const std::string kFormat = std::string("\x01\x00\x02\x00", 4) + Le32(22050) + Le32(88200) +
                            std::string("\x04\x00\x10\x00", 4);

// The 12-byte header's size counts "WAVE" plus the chunks, so the first chunk header is at offset
// 12.
std::string Riff(const std::string& chunks) {
    return "RIFF" + Le32(static_cast<uint32_t>(chunks.size() + 4)) + "WAVE" + chunks;
}

WaveChunks Walk(const std::string& image, std::vector<WaveChunkHeader>* headers = nullptr) {
    return WalkWaveChunks(reinterpret_cast<const uint8_t*>(image.data()), image.size(), headers);
}

TEST(WaveChunks, TableOfImages) {
    struct Case {
        const char* what;
        std::string image;
        bool format;
        bool data;
        size_t dataOffset;
        size_t dataLength;
    };
    // Offsets add up without padding. In "plain", 12 + 8 + 16 + 8 = 44. In "odd chunk", 12 + 11 +
    // 24 + 8 = 55. In "the later data wins", 21 + 24 + 8 = 53. Data running past the image keeps
    // only the bytes present, 4 here. In the wrap case, JUNK at 36 plus 8 plus 0xFFFFFFF8 comes
    // back to 36 in 32 bits, so a walk that wrapped would reread JUNK forever.
    const Case cases[] = {
        {"plain", Riff(Chunk("fmt ", 16, kFormat) + Chunk("data", 4, "abcd")), true, true, 44, 4},
        {"data before fmt", Riff(Chunk("data", 3, "abc") + Chunk("fmt ", 16, kFormat)), true, true, 20, 3},
        {"odd chunk, no pad byte", Riff(Chunk("LIST", 3, "xyz") + Chunk("fmt ", 16, kFormat) + Chunk("data", 2, "ab")),
         true, true, 55, 2},
        {"a longer fmt", Riff(Chunk("fmt ", 18, kFormat + std::string(2, '\0')) + Chunk("data", 1, "a")), true, true,
         46, 1},
        {"the later data wins", Riff(Chunk("data", 1, "a") + Chunk("fmt ", 16, kFormat) + Chunk("data", 2, "bc")), true,
         true, 53, 2},
        {"fmt shorter than 16", Riff(Chunk("fmt ", 14, kFormat.substr(0, 14)) + Chunk("data", 1, "a")), false, true, 42,
         1},
        {"fmt cut by the end", Riff(Chunk("data", 1, "a") + Chunk("fmt ", 16, kFormat.substr(0, 10))), false, true, 20,
         1},
        {"data longer than the image", Riff(Chunk("fmt ", 16, kFormat) + Chunk("data", 1000, "abcd")), true, true, 44,
         4},
        {"header cut by the end", Riff(Chunk("fmt ", 16, kFormat) + "dat"), true, false, 0, 0},
        {"no data", Riff(Chunk("fmt ", 16, kFormat)), true, false, 0, 0},
        {"no fmt", Riff(Chunk("data", 2, "ab")), false, true, 20, 2},
        {"too short for a header", std::string("RIFF"), false, false, 0, 0},
        {"a length that would wrap 32 bits", Riff(Chunk("fmt ", 16, kFormat) + Chunk("JUNK", 0xFFFFFFF8u, "") + "data"),
         true, false, 0, 0},
        {"a length to the very end", Riff(Chunk("fmt ", 16, kFormat) + Chunk("data", 0xFFFFFFFFu, "ab")), true, true,
         44, 2},
    };
    for (const Case& c : cases) {
        const WaveChunks w = Walk(c.image);
        EXPECT_EQ(w.hasFormat, c.format) << c.what;
        EXPECT_EQ(w.hasData, c.data) << c.what;
        if (c.data) {
            EXPECT_EQ(w.dataOffset, c.dataOffset) << c.what;
            EXPECT_EQ(w.dataLength, c.dataLength) << c.what;
        }
        if (c.format) {
            EXPECT_EQ(w.format.nChannels, 2) << c.what;
            EXPECT_EQ(w.format.nSamplesPerSec, 22050u) << c.what;
            EXPECT_EQ(w.format.wBitsPerSample, 16) << c.what;
        }
    }
}

TEST(WaveChunks, EveryHeaderReadIsReported) {
    std::vector<WaveChunkHeader> headers;
    Walk(Riff(Chunk("LIST", 3, "xyz") + Chunk("fmt ", 16, kFormat) + Chunk("data", 99, "ab")), &headers);
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_EQ(std::string(headers[0].id, 4), "LIST");
    // Offsets are those of the chunk headers: 12 + 8 + 3 = 23 and 23 + 8 + 16 = 47.
    EXPECT_EQ(headers[1].offset, 23u);
    EXPECT_EQ(headers[2].offset, 47u);
    // The reported length is the declared 99, not the two bytes actually present.
    EXPECT_EQ(headers[2].length, 99u);
}

}  // namespace
