// The six portrait icons over the map, with an icon sheet drawn by ImageMagick: a face
// dissolves in over the part it replaces, blinks (eyes closed for 6 frames, open for 120
// to 240), dissolves out when hidden; the lowest icon hangs over the screen's bottom.

#include "game/map/icon_overlay.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "media/archive/archive_file.h"
#include "platform/crt_rand.h"
#include "tests/support/alpha_surface_fixture.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_support.h"

namespace {

constexpr uint32_t kScreen = 0x203040;
// Interface parts of the icon sheet (interface parts 100 to 199 are its 48 x 48 cells, ten a row).
constexpr uint32_t kOpenEyes = 0xC04000;    // interface part 110
constexpr uint32_t kClosedEyes = 0x4040C0;  // interface part 114
constexpr uint32_t kOther = 0xC0C040;       // interface part 107
constexpr int kIconPixels = 48 * 48;

class IconOverlayTest : public BlitSurfaces {
protected:
    void SetUp() override {
        AddDrawnPicture(
            archive, "CF.BMP", dir.File("CF.BMP"),
            {"-size", "480x480", "xc:#00ff00", "-fill", "#c04000", "-draw", "rectangle 0,48 47,95", "-fill", "#4040c0",
             "-draw", "rectangle 192,48 239,95", "-fill", "#c0c040", "-draw", "rectangle 336,0 383,47"});
        RestorableImage& cf = sheets[2];
        ASSERT_TRUE(cf.LoadFromArchive(DirectDraw(), archive, "CF.BMP", &format));
        sheets.colorKey = PureGreenKey(format);
        cf.SetColorKey(sheets.colorKey, sheets.colorKey, DDCKEY_SRCBLT);
        ResetIcons(icons);
        Clear();
    }

    void Clear() {
        Paint(screen, [](LONG, LONG) { return kScreen; });
    }
    void Frame() { StepAndDrawIcons(icons, screen, sheets); }
    // Frames without drawing: the target has no surface.
    void Frames(int n) {
        Surface none;
        for (int i = 0; i < n; ++i) StepAndDrawIcons(icons, none, sheets);
    }
    int Count(uint32_t colour) { return CountColour(screen, colour); }

    TempDir dir;
    PixelFormat format{32};
    ArchiveFile archive;
    InterfaceSheets sheets;
    Surface& screen = Make(32, 640, 480);
    MapIcons icons;
};

// FACE 1 10 0: interface part 110 dissolves in over 8 frames; the blink's first turn closes the eyes
// (interface part 114) at once for 6 frames.
TEST_F(IconOverlayTest, AFaceDissolvesInWithItsEyesClosingFirst) {
    icons[0].SetFace(110, 0, true);
    std::vector<int> open, closed;
    for (int frame = 1; frame <= 10; ++frame) {
        Clear();
        Frame();
        open.push_back(Count(kOpenEyes));
        closed.push_back(Count(kClosedEyes));
    }
    const int e = kIconPixels / 8;
    EXPECT_EQ(closed, (std::vector<int>{0, e, 2 * e, 3 * e, 4 * e, 5 * e, 0, 0, 0, 0}));
    EXPECT_EQ(open, (std::vector<int>{0, 0, 0, 0, 0, 0, 6 * e, 7 * e, 8 * e, 8 * e}));
    EXPECT_EQ(Get(screen, 68, 150) & 0xFFFFFF, kOpenEyes);
    EXPECT_EQ(Get(screen, 115, 197) & 0xFFFFFF, kOpenEyes);
    EXPECT_EQ(icons[0].step, 0);
}

// Open for 120 + rand() x 121 / 32768 frames, then closed for 6.
TEST_F(IconOverlayTest, BlinksFollowTheRuntimeGenerator) {
    CrtSrand(4242);
    const int32_t firstOpen = 120 + CrtRand() * 121 / 32768;
    const int32_t secondOpen = 120 + CrtRand() * 121 / 32768;
    CrtSrand(4242);
    icons[2].SetFace(110, 8, true);
    std::vector<int> closedFrames;
    for (int frame = 1; frame <= 6 + firstOpen + 6 + secondOpen + 6; ++frame) {
        Frames(1);
        if (icons[2].blinkOffset == 4) closedFrames.push_back(frame);
    }
    std::vector<int> expected;
    for (int f = 1; f <= 6; ++f) expected.push_back(f);
    for (int f = 7 + firstOpen; f < 13 + firstOpen; ++f) expected.push_back(f);
    for (int f = 13 + firstOpen + secondOpen; f < 19 + firstOpen + secondOpen; ++f) expected.push_back(f);
    EXPECT_EQ(closedFrames, expected);
    EXPECT_GE(firstOpen, 120);
    EXPECT_LE(firstOpen, 240);
}

// FACE 2 7 8 shows interface part 107 at once and does not blink; FACE 2 then dissolves it out.
TEST_F(IconOverlayTest, AFaceAtLevelEightShowsAtOnceAndHidingDissolvesItOut) {
    icons[1].SetFace(107, 8, false);
    Frame();
    EXPECT_EQ(Count(kOther), kIconPixels);
    EXPECT_EQ(Get(screen, 68, 208) & 0xFFFFFF, kOther);
    Frames(300);
    EXPECT_EQ(icons[1].blinkOffset, 0);

    icons[1].SetFace(0, -1, false);
    EXPECT_EQ(icons[1].level, 9);
    std::vector<int> shown;
    for (int frame = 1; frame <= 11; ++frame) {
        Clear();
        Frame();
        shown.push_back(Count(kOther) / (kIconPixels / 8));
    }
    EXPECT_EQ(shown, (std::vector<int>{8, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0}));
    EXPECT_EQ(icons[1].step, 0);
}

// A new face over a shown one: the old part fills what the new one does not cover yet.
TEST_F(IconOverlayTest, ANewFaceDissolvesOverThePreviousPart) {
    icons[3].SetFace(107, 8, false);
    Frames(1);
    icons[3].SetFace(110, 0, false);
    EXPECT_EQ(icons[3].previousPart, 107);
    std::vector<int> old, now;
    for (int frame = 1; frame <= 9; ++frame) {
        Clear();
        Frame();
        old.push_back(Count(kOther) / (kIconPixels / 8));
        now.push_back(Count(kOpenEyes) / (kIconPixels / 8));
    }
    EXPECT_EQ(old, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_EQ(now, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

// The sixth icon stands at y 440, its bottom 8 rows below the screen: it shows its top 40
// rows at every level, the previous part too.
TEST_F(IconOverlayTest, TheSixthIconShowsItsVisiblePartAtEveryLevel) {
    EXPECT_EQ(icons[5].y, 440);
    for (int32_t level : {8, 4, 1}) {
        icons[5].Reset(5);
        icons[5].SetFace(107, level, false);
        icons[5].step = 0;
        Clear();
        Frame();
        EXPECT_EQ(Count(kOther), 48 * 40 * level / 8) << level;
    }
    icons[5].level = 8;
    icons[5].SetFace(110, 0, false);
    Clear();
    Frame();
    EXPECT_EQ(Count(kOther), 48 * 40);
}

// A face number beyond the part table (or one whose closed eyes would be) draws nothing.
TEST_F(IconOverlayTest, AFaceOutsideThePartTableDrawsNothing) {
    for (int32_t face : {227, 225, -5, INT32_MAX, INT32_MIN}) {
        icons[0].Reset(0);
        icons[0].SetFace(face, 8, true);
        icons[0].blinkTimer = 2;
        icons[0].blinkOffset = 4;
        Clear();
        Frame();
        EXPECT_EQ(Count(kScreen), 640 * 480) << face;
    }
}

TEST_F(IconOverlayTest, FadingIconsAreReported) {
    EXPECT_FALSE(IconsFading(icons));
    icons[4].SetFace(110, 0, true);
    EXPECT_TRUE(IconsFading(icons));
    Frames(9);
    EXPECT_FALSE(IconsFading(icons));
    // A level of any size comes back to 8 without overflow.
    icons[4].SetFace(110, INT32_MAX, false);
    Frames(1);
    EXPECT_EQ(icons[4].level, 8);
}

}  // namespace
