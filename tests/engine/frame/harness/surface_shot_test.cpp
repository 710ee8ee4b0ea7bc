// Shots of surfaces as 24-bit BMP files: read back by ImageMagick, they hold the colours
// SDL's own conversion gives the window for every layout the display may have.

#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/frame/harness/surface_shot.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_support.h"

namespace {

// Gives the SDL layout that the surface bytes are read as for each test depth: 15 as RGB555, 16 as
// RGB565, 24 as BGR24, and any other depth (32 here) as the four-byte RGB888.
Uint32 SdlFormatOfDepth(int depth) {
    switch (depth) {
    case 15: return SDL_PIXELFORMAT_RGB555;
    case 16: return SDL_PIXELFORMAT_RGB565;
    case 24: return SDL_PIXELFORMAT_BGR24;
    default: return SDL_PIXELFORMAT_RGB888;
    }
}

// Bytes per pixel for the source pitch: a 15-bit pixel still takes 2 bytes; otherwise depth / 8,
// so 24 gives 3 and 32 gives 4.
int BytesOfDepth(int depth) { return depth == 15 ? 2 : depth / 8; }

}  // namespace

TEST(SurfaceShot, EveryDisplayLayoutIsShotAsTheWindowShowsIt) {
    TestDirectDraw dd;
    TempDir dir;
    constexpr int kWidth = 13, kHeight = 7;  // odd sizes: padded BMP rows
    for (int depth : {15, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        Surface surface;
        ASSERT_TRUE(MakeSurface(surface, dd.get(), kWidth, kHeight, depth));
        FillPattern(surface, static_cast<uint32_t>(depth));
        const std::string shot = dir.File("shot" + std::to_string(depth) + ".bmp");
        ASSERT_TRUE(SaveSurfaceShot(surface, shot));
        std::string file;
        ASSERT_TRUE(ReadFileBytes(shot, file));
        // A 13-pixel row is 13 × 3 = 39 bytes and is padded to a multiple of four, 40; with the
        // 54-byte header and 7 rows the file is 54 + 280 = 334 bytes.
        ASSERT_EQ(file.size(), 54u + 40 * kHeight) << "rows of 39 bytes padded to 40";
        EXPECT_EQ(file[28], 24) << "bits per pixel";

        const std::string pixels = PixelBytes(surface);
        // The reference is SDL's conversion of the surface's own bytes into packed RGB rows of
        // kWidth × 3 bytes with no padding, the colours the window would show.
        std::string expected(static_cast<size_t>(kWidth * kHeight * 3), '\0');
        ASSERT_EQ(SDL_ConvertPixels(kWidth, kHeight, SdlFormatOfDepth(depth), pixels.data(),
                                    kWidth * BytesOfDepth(depth), SDL_PIXELFORMAT_RGB24, expected.data(), kWidth * 3),
                  0)
            << SDL_GetError();
        // ImageMagick reads the shot back as RGBA; the loop keeps the first three bytes of every
        // four, dropping alpha, so the result lines up with the packed RGB reference.
        const std::string rgba = ConvertToRgba(shot);
        ASSERT_EQ(rgba.size(), static_cast<size_t>(kWidth * kHeight * 4));
        std::string rgb;
        for (size_t i = 0; i < rgba.size(); i += 4) rgb.append(rgba, i, 3);
        EXPECT_EQ(rgb, expected);
    }
}

TEST(SurfaceShot, AFileThatCannotBeWrittenFailsAndKeepsWhatWasThere) {
    TestDirectDraw dd;
    TempDir dir;
    Surface surface;
    ASSERT_TRUE(MakeSurface(surface, dd.get(), 4, 4, 32));
    // A path inside a directory that does not exist cannot be opened, so the save reports failure.
    EXPECT_FALSE(SaveSurfaceShot(surface, dir.File("missing/shot.bmp")));
    // A default-constructed surface has nothing to shoot; its failed save must leave the existing
    // file's three bytes as they were.
    Surface empty;
    ASSERT_TRUE(WriteFileBytes(dir.File("old.bmp"), "old"));
    EXPECT_FALSE(SaveSurfaceShot(empty, dir.File("old.bmp")));
    std::string kept;
    ASSERT_TRUE(ReadFileBytes(dir.File("old.bmp"), kept));
    EXPECT_EQ(kept, "old");
}
