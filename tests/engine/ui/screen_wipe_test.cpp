// The screen wipe: a request made in frame F while it is open has closed the screen at
// F + 8 and reports it there, and the screen is clear from F + 16; a delay holds every
// level delay + 1 frames; a held wipe stays closed; the vertical tiles; the wait for the
// menu item list; the FADE values.

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/screen_wipe.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

class ScreenWipeTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        wipe.level = ScreenWipe::kClear;
        wipe.step = 0;
    }
    // One frame on a fresh screen: whether the wipe reported closing, and its level.
    bool Frame() {
        screen.ColorFill(kScreenColour, nullptr);
        return wipe.Step(screen, sheets, menu);
    }
    // Frames (from 0) on which the wipe reported closing, and the first frame whose screen
    // was left uncovered, over frames 0 .. count - 1; the request is made before frame 0.
    struct Timeline {
        std::vector<int> closedOn;
        int clearFrom = -1;
    };
    Timeline Run(int count) {
        Timeline t;
        for (int frame = 0; frame < count; ++frame) {
            if (Frame()) t.closedOn.push_back(frame);
            const bool covered = PixelAt(screen, 5, 5) != kScreenColour || PixelAt(screen, 630, 470) != kScreenColour;
            if (!covered && t.clearFrom < 0 && !t.closedOn.empty()) t.clearFrom = frame;
        }
        return t;
    }

    ScreenWipe wipe;
    MenuItemList menu;
};

TEST_F(ScreenWipeTest, ARequestClosesAtEightFramesAndTheScreenIsClearFromSixteen) {
    wipe.StartClosing();
    const Timeline t = Run(24);
    EXPECT_EQ(t.closedOn, std::vector<int>{8});
    EXPECT_EQ(t.clearFrom, 16);
    EXPECT_EQ(wipe.level, ScreenWipe::kClear);
    EXPECT_EQ(wipe.step, 0);
}

TEST_F(ScreenWipeTest, EachLevelUsesItsOwnTileAndTheClosedScreenIsCoveredWhole) {
    wipe.StartClosing();
    for (int32_t level = 7; level >= 0; --level) {
        Frame();
        ASSERT_EQ(wipe.level, level);
        // The tile of level L is interface part 57 - L, at every 64 x 16 place.
        EXPECT_EQ(PixelAt(screen, 64 * 3 + 10, 16 * 7 + 8), PartColour(57 - level)) << level;
        EXPECT_EQ(PixelAt(screen, 64 * 9 + 63, 16 * 29 + 15), PartColour(57 - level)) << level;
    }
    EXPECT_TRUE(Frame());
    EXPECT_EQ(CountOther(screen, RECT{0, 0, 640, 480}, PartColour(57)), 10 * 30) << "all but the keyed corners";
    wipe.vertical = true;
    Frame();
    EXPECT_EQ(PixelAt(screen, 64 * 3 + 10, 16 * 7 + 8), PartColour(65 - 1));
}

TEST_F(ScreenWipeTest, ADelayHoldsEveryLevelForDelayPlusOneFrames) {
    wipe.SetFade(-1, 2, -1);
    wipe.hold = false;  // only the delay here
    const Timeline t = Run(60);
    // The delay FADE sets is counted first: the levels change on frames 2, 5, ..., the
    // ninth change (below level 0) on frame 26; opening takes eight more changes.
    EXPECT_EQ(t.closedOn, std::vector<int>{26});
    EXPECT_EQ(t.clearFrom, 26 + 8 * 3);
    EXPECT_EQ(wipe.delay, 2);
    EXPECT_EQ(wipe.delayReload, 2);
}

TEST_F(ScreenWipeTest, AHeldWipeStaysClosedUntilANewStepIsSet) {
    wipe.SetFade(-1, -1, -1);
    EXPECT_TRUE(wipe.hold);
    const Timeline t = Run(20);
    EXPECT_EQ(t.closedOn.front(), 8);
    EXPECT_EQ(t.closedOn.size(), 12u) << "closed again every frame";
    EXPECT_EQ(wipe.level, 0);
    wipe.SetFade(1, -1, -1);
    EXPECT_FALSE(wipe.hold);
    EXPECT_TRUE(wipe.IsOpening());
    const Timeline opening = Run(12);
    EXPECT_TRUE(opening.closedOn.empty());
    EXPECT_EQ(wipe.level, ScreenWipe::kClear);
    EXPECT_FALSE(wipe.IsOpening());
}

TEST_F(ScreenWipeTest, FadeClampsItsStepAndKeepsWhatItIsNotGiven) {
    wipe.SetFade(2147483647, 5, 1);
    EXPECT_EQ(wipe.step, 9);
    EXPECT_TRUE(wipe.vertical);
    EXPECT_EQ(wipe.delayReload, 5);
    wipe.SetFade(-2147483647 - 1, -1, -1);
    EXPECT_EQ(wipe.step, -9);
    EXPECT_TRUE(wipe.vertical) << "kept";
    EXPECT_EQ(wipe.delayReload, 5) << "kept";
    wipe.SetFade(0, 0, 0);
    EXPECT_FALSE(wipe.vertical);
    EXPECT_FALSE(wipe.hold);
    // A big step goes through the levels at once and stays within them.
    wipe.level = ScreenWipe::kClear;
    wipe.delay = 0;
    wipe.SetFade(-9, -1, -1);
    EXPECT_TRUE(Frame());
    EXPECT_EQ(wipe.level, 0);
    wipe.SetFade(9, -1, -1);
    EXPECT_FALSE(Frame());
    EXPECT_EQ(wipe.level, ScreenWipe::kClear);
}

TEST_F(ScreenWipeTest, ClosingWaitsWhileTheHiddenMenuListStillAnimates) {
    wipe.StartClosing();
    menu.visible = false;
    menu.state = 12;
    for (int frame = 0; frame < 5; ++frame) Frame();
    EXPECT_EQ(wipe.level, ScreenWipe::kClear);
    menu.state = 0;
    Frame();
    EXPECT_EQ(wipe.level, 7);
    // A shown list does not hold it, nor does an opening wipe wait.
    menu.visible = true;
    menu.state = 5;
    Frame();
    EXPECT_EQ(wipe.level, 6);
}

}  // namespace
