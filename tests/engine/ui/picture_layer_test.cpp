// The picture layer with pictures ImageMagick draws: a new picture is loaded once the old
// one has faded out, then fades in two pixels of sixteen a frame and is whole from the
// eighth; a change during a fade fades out from where it stands; an empty or missing name
// leaves no picture; a picture larger than its corner of the screen shows what fits.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/picture_layer.h"
#include "media/archive/archive_file.h"
#include "tests/engine/ui/ui_fixture.h"
#include "tests/support/test_support.h"

namespace {

class PictureLayerTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        // A: 64 x 48 red with a pure green (transparent) band of 8 rows; B: 32 x 32 blue;
        // BIG: 300 x 300 white.
        AddPicture("PA.BMP", {"-size", "64x48", "xc:#ff0000", "-fill", "#00ff00", "-draw", "rectangle 0,0 63,7"});
        AddPicture("PB.BMP", {"-size", "32x32", "xc:#0000ff"});
        AddPicture("BIG.BMP", {"-size", "300x300", "xc:#ffffff"});
        format = screen.Desc().ddpfPixelFormat;
        layer.Prepare(format);
    }
    void AddPicture(const std::string& name, std::vector<std::string> drawing) {
        const std::string file = dir.File(name);
        drawing.push_back("BMP3:" + file);
        RunConvert(drawing);
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(file, bytes));
        ASSERT_TRUE(archive.WriteBytes(name, bytes.data(), static_cast<int32_t>(bytes.size())));
    }
    // One frame on a fresh screen; the picture's pixels in colour, counted at its place.
    int Frame(uint32_t colour) {
        screen.ColorFill(kScreenColour, nullptr);
        layer.Draw(screen, dd.get(), archive, format);
        int n = 0;
        for (LONG y = 232; y < 480; ++y) {
            for (LONG x = 432; x < 640; ++x) n += PixelAt(screen, x, y) == colour;
        }
        return n;
    }
    std::vector<int> Frames(int count, uint32_t colour) {
        std::vector<int> shown;
        for (int i = 0; i < count; ++i) shown.push_back(Frame(colour));
        return shown;
    }

    TempDir dir;
    ArchiveFile archive;
    DDPIXELFORMAT format;
    PictureLayer layer;
};

constexpr uint32_t kRed = 0x00FF0000;
constexpr uint32_t kBlue = 0x000000FF;
constexpr int kA = 64 * 40;  // A's pixels that are not transparent
constexpr int kB = 32 * 32;

TEST_F(PictureLayerTest, APictureIsLoadedThenFadesInAndIsWholeFromTheEighthFrame) {
    layer.SetPicture("PA");
    EXPECT_EQ(layer.step, -1);
    EXPECT_EQ(Frames(11, kRed), (std::vector<int>{0, 0, kA / 8, 2 * kA / 8, 3 * kA / 8, 4 * kA / 8, 5 * kA / 8,
                                                  6 * kA / 8, 7 * kA / 8, kA, kA}));
    EXPECT_EQ(layer.level, 8);
    EXPECT_EQ(layer.step, 0);
    EXPECT_TRUE(layer.name.empty());
    EXPECT_EQ(PixelAt(screen, 432, 232), kScreenColour) << "the green band is transparent";
    EXPECT_EQ(PixelAt(screen, 432, 240), kRed);
}

TEST_F(PictureLayerTest, ANewPictureWaitsForTheOldOneToFadeOutFromWhereItStands) {
    layer.SetPicture("PA");
    Frames(6, kRed);  // A at level 4
    ASSERT_EQ(layer.level, 5);
    layer.SetPicture("PB");
    EXPECT_EQ(Frames(5, kRed), (std::vector<int>{5 * kA / 8, 4 * kA / 8, 3 * kA / 8, 2 * kA / 8, kA / 8}));
    EXPECT_EQ(Frames(11, kBlue), (std::vector<int>{0, kB / 8, 2 * kB / 8, 3 * kB / 8, 4 * kB / 8, 5 * kB / 8,
                                                   6 * kB / 8, 7 * kB / 8, kB, kB, kB}));
}

TEST_F(PictureLayerTest, AnEmptyOrMissingNameLeavesNoPicture) {
    for (const char* name : {"", "NOSUCH"}) {
        SCOPED_TRACE(name);
        layer.SetPicture("PB");
        Frames(12, kBlue);
        layer.SetPicture(name);
        const std::vector<int> shown = Frames(12, kBlue);
        EXPECT_EQ(shown.front(), kB);
        EXPECT_EQ(shown.back(), 0);
    }
    EXPECT_EQ(layer.picture.Interface(), nullptr) << "a missing picture does not bring the old one back";
}

TEST_F(PictureLayerTest, APictureLargerThanItsCornerShowsWhatFitsOnTheScreen) {
    layer.SetPicture("BIG");
    const std::vector<int> shown = Frames(11, 0x00FFFFFF);
    EXPECT_EQ(shown.back(), 208 * 248);
    EXPECT_EQ(shown[5], 4 * 208 * 248 / 8);
}

}  // namespace
