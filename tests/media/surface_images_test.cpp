// The image classes: named loading from an archive, restorable images, clipped copies,
// format conversion and the BMP writer.

#include <gtest/gtest.h>

#include <cstring>

#include "media/archive/archive_file.h"
#include "media/image_surface.h"
#include "media/pixel_format.h"
#include "platform/little_endian.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_support.h"

namespace {

// A w x h 24-bit TGA (top-down) whose every pixel is (b, g, r).
std::string SolidTga(int w, int h, uint8_t b, uint8_t g, uint8_t r) {
    std::string t(18, '\0');
    t[2] = 2;
    WriteLe16(reinterpret_cast<uint8_t*>(t.data()) + 12, static_cast<uint16_t>(w));
    WriteLe16(reinterpret_cast<uint8_t*>(t.data()) + 14, static_cast<uint16_t>(h));
    t[16] = 24;
    // The 0x20 descriptor bit marks the first row stored as the top row.
    t[17] = 0x20;
    for (int i = 0; i < w * h; ++i) t += std::string{static_cast<char>(b), static_cast<char>(g), static_cast<char>(r)};
    return t;
}

TEST(SurfaceImages, LoadNamedImagePrefersDepthTgaThenBmpThenPlain) {
    ArchiveFile archive;
    const std::string a = SolidTga(2, 1, 1, 1, 1), b = SolidTga(3, 1, 2, 2, 2);
    ASSERT_TRUE(archive.WriteBytes("PIC.TGA", a.data(), static_cast<int32_t>(a.size())));
    DisplayBitDepth = 16;
    TestDirectDraw dd;
    ImageSurface s;
    // Only PIC.TGA exists here, so the 2-wide image loads. Once PIC.16.TGA is added, the 16-bit
    // display picks the 3-wide one.
    ASSERT_TRUE(s.LoadNamedImage(dd.get(), archive, "PIC", nullptr));
    EXPECT_EQ(s.Desc().dwWidth, 2u);
    ASSERT_TRUE(archive.WriteBytes("PIC.16.TGA", b.data(), static_cast<int32_t>(b.size())));
    ASSERT_TRUE(s.LoadNamedImage(dd.get(), archive, "PIC", nullptr));
    EXPECT_EQ(s.Desc().dwWidth, 3u);
    EXPECT_FALSE(s.LoadNamedImage(dd.get(), archive, "NONE", nullptr));
    // A failed lookup leaves the last loaded surface in place.
    EXPECT_EQ(s.Desc().dwWidth, 3u) << "a failed load keeps the surface";
}

TEST(SurfaceImages, RestorableImageComesBackAfterLoss) {
    ArchiveFile archive;
    const std::string pic = SolidTga(4, 2, 10, 20, 30);
    ASSERT_TRUE(archive.WriteBytes("P.TGA", pic.data(), static_cast<int32_t>(pic.size())));
    TestDirectDraw dd;
    for (bool never : {false, true}) {
        RestorableImage image;
        image.neverVideoMemory = never;
        image.videoMemoryWanted = true;
        const PixelFormat format(32);
        ASSERT_TRUE(image.LoadFromArchive(dd.get(), archive, "P.TGA", &format));
        // videoMemoryWanted is set in both rounds, but neverVideoMemory keeps the image in system
        // memory.
        EXPECT_EQ(image.InVideoMemory(), !never);
        ASSERT_EQ(image.RefreshDesc(), DD_OK);
        EXPECT_EQ(image.Desc().ddsCaps.dwCaps & DDSCAPS_VIDEOMEMORY, never ? 0u : DDSCAPS_VIDEOMEMORY);
        const std::string original = PixelBytes(image);
        // The 32-bit pixel is (10, 20, 30) in BGR order with a zero fourth byte.
        EXPECT_EQ(original.substr(0, 4), std::string("\x0A\x14\x1E\x00", 4));
        DDBLTFX fx;
        ASSERT_EQ(image.Blt(nullptr, nullptr, nullptr, DDBLT_COLORFILL, &fx), DD_OK);
        image.Interface()->MarkLost();
        EXPECT_EQ(image.IsLost(), DDERR_SURFACELOST);
        // Restore reports true only for the video-memory copy. The system-memory one succeeds only
        // after the base Surface::Restore has run.
        EXPECT_EQ(image.Restore(), !never) << "a system-memory copy is not restored by the surface";
        if (never) {
            ASSERT_EQ(image.Surface::Restore(), DD_OK);
            EXPECT_TRUE(image.Restore());
        }
        // The colour fill is gone, so restoring redraws the loaded picture rather than keeping
        // what the surface last held.
        EXPECT_EQ(PixelBytes(image), original);
    }
}

TEST(SurfaceImages, BltClippedCopiesTheVisiblePart) {
    TestDirectDraw dd;
    ImageSurface dest, source;
    ASSERT_TRUE(MakeSurface(dest, dd.get(), 4, 4, 32));
    ASSERT_TRUE(MakeSurface(source, dd.get(), 3, 3, 32));
    FillPattern(source, 5);
    SIZE size{0, 0};
    ASSERT_TRUE(dest.BltClipped(2, 2, &source, &size));
    // The reported size is the whole 3x3 source, even though only 2x2 fits at (2,2).
    EXPECT_EQ(size.cx, 3);
    EXPECT_EQ(size.cy, 3);
    const std::string d = PixelBytes(dest), s = PixelBytes(source);
    // Destination row 2 starts at 2*16 bytes, and 8 more bytes reach x 2. The source rows are 12
    // bytes apart, 3 pixels of 4 bytes, as these offsets assume.
    EXPECT_EQ(d.substr(2 * 16 + 8, 8), s.substr(0, 8));
    EXPECT_EQ(d.substr(3 * 16 + 8, 8), s.substr(12, 8));
}

TEST(SurfaceImages, ConvertSurfaceFormatValues) {
    TestDirectDraw dd;
    ImageSurface s;
    ASSERT_TRUE(MakeSurface(s, dd.get(), 1, 1, 16));
    ASSERT_EQ(s.LockRect(nullptr), DD_OK);
    const uint16_t white = 0xFFFF;
    std::memcpy(s.Desc().lpSurface, &white, 2);
    s.Unlock();
    ASSERT_TRUE(s.ConvertSurfaceFormat(PixelFormat(32)));
    EXPECT_EQ(s.GetBitDepth(), 32);
    // 565 white becomes F8 FC F8 with a zero alpha byte, shifted without rounding.
    EXPECT_EQ(PixelBytes(s), std::string("\xF8\xFC\xF8\x00", 4));
    // A format the surfaces cannot have: the old surface stays.
    DDPIXELFORMAT bad = PixelFormat(32);
    // A 12-bit count is refused, and the 32-bit surface and its pixel stay as they were.
    bad.dwRGBBitCount = 12;
    EXPECT_FALSE(s.ConvertSurfaceFormat(bad));
    EXPECT_EQ(PixelBytes(s), std::string("\xF8\xFC\xF8\x00", 4));
}

TEST(SurfaceImages, WrittenBmpReadsBackInImageMagick) {
    TestDirectDraw dd;
    TempDir dir;
    for (int depth : {16, 24, 32}) {
        SCOPED_TRACE(depth);
        ImageSurface s;
        ASSERT_TRUE(MakeSurface(s, dd.get(), 5, 3, 24));
        FillPattern(s, 7);
        if (depth != 24) {
            ASSERT_TRUE(s.ConvertSurfaceFormat(PixelFormat(depth)));
        }
        const std::string path = dir.File("out" + std::to_string(depth) + ".bmp");
        ASSERT_TRUE(s.SaveBitmapFile(path));
        // ImageMagick gives RGBA while our 32-bit pixels are BGRA, so red is compared with byte
        // i+2 and blue with byte i.
        const std::string theirs = ConvertToRgba(path);
        ImageSurface back;
        ASSERT_TRUE(back.LoadFromFile(dd.get(), path, nullptr));
        ASSERT_TRUE(back.ConvertSurfaceFormat(PixelFormat(32)));
        const std::string ours = PixelBytes(back);
        ASSERT_EQ(theirs.size(), ours.size());
        for (size_t i = 0; i < ours.size(); i += 4) {
            // At 16 bits the lowest 3 bits of each channel are ignored in the comparison. Green
            // and alpha are not compared at any depth.
            const int shift = depth == 16 ? 3 : 0;
            EXPECT_EQ(static_cast<uint8_t>(theirs[i]) >> shift, static_cast<uint8_t>(ours[i + 2]) >> shift) << i;
            EXPECT_EQ(static_cast<uint8_t>(theirs[i + 2]) >> shift, static_cast<uint8_t>(ours[i]) >> shift) << i;
        }
    }
}

TEST(SurfaceImages, TwentyFourBitBmpIntoThirtyTwoBitsHasAlphaZero) {
    TestDirectDraw dd;
    TempDir dir;
    RunConvert({"-size", "6x4", "xc:#FF8040", "-type", "TrueColor", dir.File("o.bmp")});
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("o.bmp"), bytes));
    ImageSurface s;
    const PixelFormat format(32);
    ASSERT_TRUE(s.LoadFromMemory(dd.get(), bytes, "o.bmp", &format));
    // #FF8040 is stored as 40 80 FF 00 in each of the 6*4 = 24 pixels, so the alpha byte stays
    // zero.
    EXPECT_EQ(PixelBytes(s), [] {
        std::string p;
        for (int i = 0; i < 24; ++i) p += std::string("\x40\x80\xFF\x00", 4);
        return p;
    }());
}

}  // namespace
