// The menus in the frame: the game does not count as settled while the command bar slides
// or the menu buttons open or close (the test harness waits for them), and a mode change
// waits for the shown menu to close before the screen wipe closes.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/frame_engine.h"
#include "tests/support/test_support.h"

namespace {

// Frames until the engine settles, at most limit; the reasons seen on the way.
int FramesUntilSettled(FrameEngine& engine, std::string& reasons, int limit = 60) {
    for (int frame = 1; frame <= limit; ++frame) {
        engine.Update();
        const char* reason = engine.Unsettled();
        if (!reason) return frame;
        if (reasons.find(reason) == std::string::npos) reasons += std::string(reason) + ";";
    }
    return -1;
}

TEST(MenusFrameTest, TheSlidingBarAndTheOpeningMenuKeepTheGameUnsettled) {
    ScopedWorkDir workDir;
    FrameEngine engine;
    engine.SetModeNow(2);
    engine.Ui().menuItemList.Hide();
    std::string reasons;
    ASSERT_GT(FramesUntilSettled(engine, reasons), 0);  // the screen wipe opens first
    reasons.clear();

    CommandBarIds ids{};
    ids[0] = 3;
    engine.Ui().commandBar.SetItems(ids);
    // Open on frame 17, whose guide text runs on frame 18.
    EXPECT_EQ(FramesUntilSettled(engine, reasons), 18);
    EXPECT_EQ(reasons, "the command bar slides;the script runs;");
    EXPECT_EQ(engine.Ui().commandBar.state, ButtonList::kOpen);

    reasons.clear();
    engine.Ui().menuItemList.SetItems({27, 26, 0, 0, 0, 0});
    EXPECT_EQ(FramesUntilSettled(engine, reasons), 13);
    EXPECT_EQ(reasons, "the menu buttons open or close;");
    engine.Ui().menuItemList.Hide();
    EXPECT_EQ(FramesUntilSettled(engine, reasons), 12);
}

// A page that waits for a click stops the bar wherever it is (it gets no update), so it
// does not keep the game from settling; after the click it goes on.
TEST(MenusFrameTest, ABarStoppedByAWaitingPageLeavesTheGameSettled) {
    ScopedWorkDir workDir;
    FrameEngine engine;
    engine.SetModeNow(2);
    engine.Ui().menuItemList.Hide();
    std::string reasons;
    ASSERT_GT(FramesUntilSettled(engine, reasons), 0);
    CommandBarIds ids{};
    ids[0] = 3;
    engine.Ui().commandBar.SetItems(ids);
    engine.Update();
    ASSERT_EQ(engine.Ui().commandBar.state, ButtonList::kOpening);
    engine.Panel().pageWait = true;
    const int32_t counter = engine.Ui().commandBar.counter;
    engine.Update();
    EXPECT_EQ(engine.Ui().commandBar.counter, counter) << "the bar stands still";
    EXPECT_EQ(engine.Unsettled(), nullptr);
    engine.Panel().pageWait = false;
    EXPECT_STREQ(engine.Unsettled(), "the command bar slides");
}

// Frames from a request until the new mode is entered.
int FramesUntilEntered(FrameEngine& engine, const char* enter, int limit = 60) {
    engine.calls.clear();
    for (int frame = 1; frame <= limit; ++frame) {
        engine.Update();
        if (engine.Count(enter)) return frame;
    }
    return -1;
}

TEST(MenusFrameTest, AModeChangeWaitsForTheShownMenuToClose) {
    ScopedWorkDir workDir;
    FrameEngine engine;
    engine.SetModeNow(2);
    engine.Ui().menuItemList.Hide();  // as the game's first mode request leaves it
    std::string reasons;
    ASSERT_GT(FramesUntilSettled(engine, reasons), 0);
    engine.RequestMode(9);
    EXPECT_EQ(FramesUntilEntered(engine, "EnterOptions"), 9);

    engine.Ui().menuItemList.SetItems({27, 26, 0, 0, 0, 0});
    ASSERT_GT(FramesUntilSettled(engine, reasons), 0);
    ASSERT_EQ(engine.Ui().menuItemList.state, MenuItemList::kFullyShown);
    engine.RequestMode(10);
    // Twelve frames for the menu to close (the wipe goes on in the last), eight more for
    // the wipe.
    EXPECT_EQ(FramesUntilEntered(engine, "EnterPrologue"), 20);
    EXPECT_EQ(engine.Ui().menuItemList.state, 0);
}

}  // namespace
