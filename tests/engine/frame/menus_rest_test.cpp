// The game does not count as settled while the command bar slides or the menu buttons open
// or close: the test harness waits for them.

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

TEST(MenusRestTest, TheSlidingBarAndTheOpeningMenuKeepTheGameUnsettled) {
    ScopedWorkDir workDir;
    FrameEngine engine;
    engine.SetModeNow(2);
    engine.Ui().menuItemList.Hide();
    std::string reasons;
    EXPECT_EQ(FramesUntilSettled(engine, reasons), 1);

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

}  // namespace
