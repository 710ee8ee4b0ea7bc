// Dissolves of a map layer into both copies of a background picture, with pictures drawn
// by ImageMagick: one dither pattern a step covers 2 of every 16 pixels, eight steps the
// whole picture, its pure green stays transparent.

#include "game/map/map_layer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "media/archive/archive_file.h"
#include "media/pixel_format.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_support.h"

namespace {

constexpr uint32_t kBackgroundColour = 0x102030;
constexpr uint32_t kPictureColour = 0xC08040;

class MapLayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AddPicture("BACK.BMP", {"-size", "64x48", "xc:#102030"});
        // Left half the picture's colour, right half pure green (transparent).
        AddPicture("LAYER.BMP", {"-size", "32x16", "xc:#00ff00", "-fill", "#c08040", "-draw", "rectangle 0,0 15,15"});
        ASSERT_TRUE(background.LoadFromArchive(dd.get(), archive, "BACK.BMP", &format));
        ASSERT_TRUE(layer.LoadPicture(dd.get(), archive, "LAYER", format));
        layer.position = POINT{8, 4};
    }

    void AddPicture(const std::string& entry, std::vector<std::string> drawing) {
        AddDrawnPicture(archive, entry, dir.File(entry), std::move(drawing));
    }

    static uint32_t Pixel(Surface& s, int x, int y) {
        EXPECT_EQ(s.LockRect(nullptr), DD_OK);
        uint32_t v = 0;
        std::memcpy(&v, static_cast<uint8_t*>(s.Desc().lpSurface) + y * s.Desc().lPitch + 4 * x, 4);
        s.Unlock();
        return v & 0xFFFFFF;
    }
    // Pixels of the copy that show the picture's colour.
    static int Covered(Surface& s) {
        int count = 0;
        for (int y = 0; y < 48; ++y) {
            for (int x = 0; x < 64; ++x) count += Pixel(s, x, y) == kPictureColour;
        }
        return count;
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) layer.FadeStep(background);
    }

    TempDir dir;
    TestDirectDraw dd;
    PixelFormat format{32};
    ArchiveFile archive;
    RestorableImage background;
    MapLayer layer;
};

TEST_F(MapLayerTest, EachStepDissolvesOnePatternIntoBothCopies) {
    EXPECT_EQ(layer.colorKey, 0x00FF00u);
    layer.StartFade(0, 1, 0);
    // The picture's coloured half is 16 x 16: 16 cells of 4 x 4, two pixels of each a step.
    for (int step = 1; step <= 8; ++step) {
        Steps(1);
        EXPECT_EQ(Covered(background), 32 * step) << step;
        EXPECT_EQ(Covered(background.Master()), 32 * step) << step;
    }
    EXPECT_EQ(layer.fade.step, 1);
    Steps(1);  // level 8 copies nothing and ends the fade
    EXPECT_EQ(layer.fade.level, 8);
    EXPECT_EQ(layer.fade.step, 0);
    EXPECT_EQ(Pixel(background, 8, 4), kPictureColour);
    EXPECT_EQ(Pixel(background, 23, 19), kPictureColour);
    EXPECT_EQ(Pixel(background, 24, 4), kBackgroundColour);  // the green half let it through
    EXPECT_EQ(Pixel(background, 7, 4), kBackgroundColour);
    Steps(20);
    EXPECT_EQ(Covered(background), 256);
}

TEST_F(MapLayerTest, ANegativeLevelDelaysAndADelaySpacesTheSteps) {
    layer.StartFade(-3, 1, 0);
    Steps(3);
    EXPECT_EQ(Covered(background), 0);
    Steps(1);
    EXPECT_EQ(Covered(background), 32);

    // A fade (level 0, step 1, delay 3): its counter starts at 3, so the first pattern lands
    // on the fourth frame and each further one four frames later.
    MapLayer slow;
    ASSERT_TRUE(slow.LoadPicture(dd.get(), archive, "LAYER", format));
    slow.position = POINT{40, 24};
    slow.StartFade(0, 1, 3);
    std::vector<int> seen;
    for (int frame = 1; frame <= 12; ++frame) {
        slow.FadeStep(background);
        seen.push_back(Covered(background) - 32);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 0, 32, 32, 32, 32, 64, 64, 64, 64, 96}));
}

// A step of 8 copies the first pattern, and the level it reaches ends the fade: one eighth
// of the picture lands. A step of 1 dissolves it whole.
TEST_F(MapLayerTest, OnlyAStepOfOneDissolvesThePictureWhole) {
    layer.StartFade(0, 8, 0);
    Steps(10);
    EXPECT_EQ(Covered(background), 32);
    EXPECT_EQ(layer.fade.step, 0);
}

TEST_F(MapLayerTest, ALayerAtRestOrWithoutAPictureCopiesNothing) {
    Steps(5);
    EXPECT_EQ(Covered(background), 0);
    MapLayer empty;
    empty.StartFade(0, 1, 0);
    for (int i = 0; i < 9; ++i) empty.FadeStep(background);
    EXPECT_EQ(Covered(background), 0);
    EXPECT_EQ(empty.fade.step, 0);
    // A fade downwards copies the patterns it passes and stops at 0.
    layer.StartFade(2, -1, 0);
    Steps(4);
    EXPECT_EQ(Covered(background), 96);
    EXPECT_EQ(layer.fade.level, 0);
    EXPECT_EQ(layer.fade.step, 0);
}

TEST_F(MapLayerTest, PuttingThePictureCopiesItWholeWithItsKey) {
    layer.PutOnto(background, POINT{0, 0});
    EXPECT_EQ(Covered(background), 256);
    EXPECT_EQ(Covered(background.Master()), 256);
    EXPECT_EQ(Pixel(background, 0, 0), kPictureColour);
    EXPECT_EQ(Pixel(background, 20, 0), kBackgroundColour);
}

}  // namespace
