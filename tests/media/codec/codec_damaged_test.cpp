// Damaged, truncated and hostile pictures: every decoder fails or succeeds, never reads
// outside its input (the sanitizer build checks), and the faults of the formats' headers
// are handled as the decoders promise.

#include <gtest/gtest.h>

#include <string>

#include "media/image_surface.h"
#include "platform/ddraw/dib.h"
#include "platform/little_endian.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_support.h"

namespace {

std::string MakeFixture(TempDir& dir, const std::string& name, const std::vector<std::string>& options) {
    RunConvert({"-size", "19x13", "-seed", "3", "plasma:fractal", "-depth", "8", dir.File("src.png")});
    std::vector<std::string> args = {dir.File("src.png")};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back(dir.File(name));
    RunConvert(args);
    std::string bytes;
    if (!ReadFileBytes(dir.File(name), bytes)) throw std::runtime_error("no fixture");
    return bytes;
}

TEST(CodecDamaged, TruncatedAndFlippedInputsNeverCrash) {
    TempDir dir;
    const std::vector<std::pair<std::string, std::vector<std::string>>> files = {
        {"a.bmp", {"-type", "TrueColor"}},
        {"b.bmp", {"-type", "Palette"}},
        {"c.bmp", {"-define", "bmp:subtype=RGB565"}},
        {"d.tga", {"-compress", "RLE"}},
        {"e.tga", {"-type", "Palette", "-compress", "RLE"}},
        {"f.tga", {"-depth", "5"}},
        {"g.dds", {"-define", "dds:compression=dxt5"}},
        {"h.dds", {"-define", "dds:compression=none"}},
    };
    TestDirectDraw dd;
    for (const auto& [name, options] : files) {
        SCOPED_TRACE(name);
        const std::string whole = MakeFixture(dir, name, options);
        ImageSurface full;
        ASSERT_TRUE(full.LoadFromMemory(dd.get(), whole, name, nullptr));
        for (size_t cut = 0; cut < whole.size(); cut += (cut < 200 ? 1 : 37)) {
            ImageSurface s;
            s.LoadFromMemory(dd.get(), whole.substr(0, cut), name, nullptr);
        }
        uint32_t x = 12345;
        for (int trial = 0; trial < 300; ++trial) {
            std::string damaged = whole;
            for (int k = 0; k < 4; ++k) {
                x = x * 1103515245u + 12345u;
                const size_t at = (x >> 8) % std::min<size_t>(damaged.size(), 160);
                damaged[at] = static_cast<char>(x >> 24);
            }
            ImageSurface s;
            s.LoadFromMemory(dd.get(), damaged, name, nullptr);
        }
    }
}

// A hand-made BMP: 2x2 pixels, 16 bits, with the given compression and the three values
// after the header.
std::string Bmp16(uint32_t compression, uint32_t v0, uint32_t v1, uint32_t v2) {
    std::string b = "BM";
    AppendLe32(b, 0);
    AppendLe32(b, 0);
    AppendLe32(b, 66);
    AppendLe32(b, 40);
    AppendLe32(b, 2);
    AppendLe32(b, 2);
    AppendLe16(b, 1);
    AppendLe16(b, 16);
    AppendLe32(b, compression);
    for (int i = 0; i < 5; ++i) AppendLe32(b, 0);
    AppendLe32(b, v0);
    AppendLe32(b, v1);
    AppendLe32(b, v2);
    for (uint16_t px : {uint16_t{0x7C00}, uint16_t{0x03E0}, uint16_t{0x001F}, uint16_t{0xFFFF}}) AppendLe16(b, px);
    return b;
}

TEST(CodecDamaged, BmpMasksCountOnlyWithBitfields) {
    TestDirectDraw dd;
    // BI_RGB: the values after the header are pixel data or anything else, not masks.
    ImageSurface plain;
    ASSERT_TRUE(plain.LoadFromMemory(dd.get(), Bmp16(BI_RGB, 0x12345678, 0xF800, 0x1F), "x.bmp", nullptr));
    EXPECT_EQ(plain.Desc().ddpfPixelFormat.dwRBitMask, 0x7C00u);
    EXPECT_EQ(plain.Desc().ddpfPixelFormat.dwRGBAlphaBitMask, 0x8000u);
    EXPECT_EQ(plain.GetBitDepth(), 15);
    ImageSurface fields;
    ASSERT_TRUE(fields.LoadFromMemory(dd.get(), Bmp16(BI_BITFIELDS, 0xF800, 0x07E0, 0x1F), "x.bmp", nullptr));
    EXPECT_EQ(fields.Desc().ddpfPixelFormat.dwRBitMask, 0xF800u);
    EXPECT_EQ(fields.GetBitDepth(), 16);
}

TEST(CodecDamaged, BmpRejectsWhatItCannotDraw) {
    TestDirectDraw dd;
    for (uint32_t compression : {BI_JPEG, BI_PNG, 7u}) {
        ImageSurface s;
        EXPECT_FALSE(s.LoadFromMemory(dd.get(), Bmp16(compression, 0, 0, 0), "x.bmp", nullptr)) << compression;
    }
    std::string twoBit = Bmp16(BI_RGB, 0, 0, 0);
    WriteLe16(reinterpret_cast<uint8_t*>(twoBit.data()) + 28, 2);
    ImageSurface s;
    EXPECT_FALSE(s.LoadFromMemory(dd.get(), twoBit, "x.bmp", nullptr));
    // Rows past the end of the input: false before drawing.
    const std::string whole = Bmp16(BI_RGB, 0, 0, 0);
    ImageSurface cut;
    EXPECT_FALSE(cut.LoadFromMemory(dd.get(), whole.substr(0, whole.size() - 1), "x.bmp", nullptr));
    // A pixel offset past the end.
    std::string far = whole;
    WriteLe32(reinterpret_cast<uint8_t*>(far.data()) + 10, 0x7FFFFFF0);
    EXPECT_FALSE(cut.LoadFromMemory(dd.get(), far, "x.bmp", nullptr));
    // A huge size never reaches an allocation.
    std::string huge = whole;
    WriteLe32(reinterpret_cast<uint8_t*>(huge.data()) + 18, 100000);
    WriteLe32(reinterpret_cast<uint8_t*>(huge.data()) + 22, 100000);
    EXPECT_FALSE(cut.LoadFromMemory(dd.get(), huge, "x.bmp", nullptr));
}

TEST(CodecDamaged, BmpWithoutSignatureDecodes) {
    TestDirectDraw dd;
    std::string b = Bmp16(BI_RGB, 0, 0, 0);
    b[0] = 'X';
    b[1] = 'Y';
    ImageSurface s;
    EXPECT_TRUE(s.LoadFromMemory(dd.get(), b, "x.bmp", nullptr));
}

// A colour-mapped TGA (type 1) of 4x1 pixels with a 2-entry 24-bit map.
std::string MappedTga(uint16_t mapLength, const std::string& map, const std::string& indices) {
    std::string t(18, '\0');
    t[1] = 1;
    t[2] = 1;
    WriteLe16(reinterpret_cast<uint8_t*>(t.data()) + 5, mapLength);
    t[7] = 24;
    WriteLe16(reinterpret_cast<uint8_t*>(t.data()) + 12, 4);
    WriteLe16(reinterpret_cast<uint8_t*>(t.data()) + 14, 1);
    t[16] = 8;
    return t + map + indices;
}

TEST(CodecDamaged, TgaIndexPastTheMapGivesZero) {
    TestDirectDraw dd;
    const std::string map = "\x10\x20\x30\x40\x50\x60";
    ImageSurface s;
    ASSERT_TRUE(s.LoadFromMemory(dd.get(), MappedTga(2, map, std::string("\x00\x01\x02\xFF", 4)), "x.tga", nullptr));
    EXPECT_EQ(PixelBytes(s), std::string("\x10\x20\x30\x40\x50\x60", 6) + std::string(6, '\0'));
}

TEST(CodecDamaged, TgaColorMapMustFit) {
    TestDirectDraw dd;
    ImageSurface s;
    EXPECT_FALSE(s.LoadFromMemory(dd.get(), MappedTga(300, "\x10\x20\x30", ""), "x.tga", nullptr));
    EXPECT_EQ(s.Interface(), nullptr);
}

// A DDS of 4x4 32-bit pixels whose description also asks for a primary surface with a
// flip chain and holds a surface address: only size, format and texture caps count.
TEST(CodecDamaged, DdsIgnoresStoredDisplayFields) {
    std::string d = "DDS ";
    std::string desc(124, '\0');
    auto* p = reinterpret_cast<uint8_t*>(desc.data());
    WriteLe32(p, 124);
    WriteLe32(p + 4, DDSD_CAPS | DDSD_HEIGHT | DDSD_WIDTH | DDSD_PIXELFORMAT | DDSD_PITCH | DDSD_BACKBUFFERCOUNT);
    WriteLe32(p + 8, 4);
    WriteLe32(p + 12, 4);
    WriteLe32(p + 16, 16);
    WriteLe32(p + 20, 3);           // back buffers
    WriteLe32(p + 36, 0xDEADBEEF);  // a surface address
    WriteLe32(p + 72, 32);
    WriteLe32(p + 76, DDPF_RGB | DDPF_ALPHAPIXELS);
    WriteLe32(p + 84, 32);
    WriteLe32(p + 88, 0xFF0000);
    WriteLe32(p + 92, 0xFF00);
    WriteLe32(p + 96, 0xFF);
    WriteLe32(p + 100, 0xFF000000);
    WriteLe32(p + 104, DDSCAPS_PRIMARYSURFACE | DDSCAPS_FLIP | DDSCAPS_COMPLEX | DDSCAPS_TEXTURE);
    d += desc;
    std::string pixels(64, '\0');
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<char>(i * 3);
    TestDirectDraw dd;
    ImageSurface s;
    ASSERT_EQ(s.LoadDdsImage(dd.get(), d + pixels), DD_OK);
    EXPECT_EQ(s.Desc().ddsCaps.dwCaps, DDSCAPS_TEXTURE);
    EXPECT_EQ(PixelBytes(s), pixels);
    ImageSurface shortOne;
    EXPECT_EQ(shortOne.LoadDdsImage(dd.get(), d + pixels.substr(0, 63)), E_FAIL);
    EXPECT_EQ(shortOne.LoadDdsImage(dd.get(), (d + pixels).substr(0, 127)), E_FAIL);
}

}  // namespace

namespace {

// A 4x2 run-length 4-bit BMP: the bottom row a run of indices 1, 2, 1, 2; the top row the
// literal indices 3, 4, 5, 6. Palette entry i is (blue, green, red) = (i, 16 i, 32 i).
TEST(CodecDamaged, RunLengthFourBitBmpDecodesWhole) {
    const std::string stream("\x04\x12\x00\x00\x00\x04\x34\x56\x00\x01", 10);
    std::string b = "BM";
    AppendLe32(b, 0);
    AppendLe32(b, 0);
    AppendLe32(b, 54 + 64);
    AppendLe32(b, 40);
    AppendLe32(b, 4);
    AppendLe32(b, 2);
    AppendLe16(b, 1);
    AppendLe16(b, 4);
    AppendLe32(b, BI_RLE4);
    AppendLe32(b, static_cast<uint32_t>(stream.size()));
    AppendLe32(b, 0);
    AppendLe32(b, 0);
    AppendLe32(b, 16);
    AppendLe32(b, 0);
    for (uint32_t i = 0; i < 16; ++i) AppendLe32(b, i | (i * 16) << 8 | (i * 32 % 256) << 16);
    b += stream;
    TestDirectDraw dd;
    ImageSurface s;
    ASSERT_TRUE(s.LoadFromMemory(dd.get(), b, "r.bmp", nullptr));
    ASSERT_EQ(s.GetBitDepth(), 24);
    const std::string px = PixelBytes(s);
    auto color = [](uint32_t i) {
        return std::string{static_cast<char>(i), static_cast<char>(i * 16), static_cast<char>(i * 32 % 256)};
    };
    EXPECT_EQ(px, color(3) + color(4) + color(5) + color(6) + color(1) + color(2) + color(1) + color(2));
    // The same stream cut short: what it holds is drawn, nothing is read past it.
    std::string cut = b.substr(0, b.size() - 4);
    WriteLe32(reinterpret_cast<uint8_t*>(cut.data()) + 34, 6);
    ImageSurface t;
    EXPECT_TRUE(t.LoadFromMemory(dd.get(), cut, "r.bmp", nullptr));
    std::string tooLong = b;
    WriteLe32(reinterpret_cast<uint8_t*>(tooLong.data()) + 34, 11);
    EXPECT_FALSE(t.LoadFromMemory(dd.get(), tooLong, "r.bmp", nullptr));
}

}  // namespace
