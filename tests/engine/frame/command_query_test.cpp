// Mode 11, the command query that CMD opens over another mode: the menu item list's buttons
// stand for the choice labels; nothing answers before the list is fully shown; a left
// press jumps to the button's label and returns to the mode that asked without entering
// it again; a right press shows the label's CMDI help.

#include <gtest/gtest.h>

#include "tests/support/frame_engine.h"
#include "tests/support/test_support.h"

namespace {

class CommandQueryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetModeNow(3);
        engine.ChoiceLabels()[0] = "Go";
        engine.ChoiceLabels()[1] = "Stay";
        engine.ScriptArchive().WriteString("Go", "<EVAL Went=1>g");
        engine.ScriptArchive().WriteString("Stay", "s");
        engine.ScriptArchive().WriteString("CMDI.Stay", "i");
        // As CMD does it.
        engine.Ui().menuItemList.SetItems({45, 46, 0, 0, 0, 0});
        engine.SetModeNow(11);
        engine.Mouse().x = 600;
        engine.Mouse().y = 380;  // the first button
    }

    ScopedWorkDir workDir;
    FrameEngine engine;
};

TEST_F(CommandQueryTest, ALeftPressRunsTheButtonsLabelAndReturnsToTheAskingMode) {
    engine.Mouse().down = MouseRecord::kLeft;
    engine.Update();
    EXPECT_EQ(engine.Mode(), 11);  // not shown yet: the press does nothing
    int frames = 1;
    for (; frames < 30 && engine.Ui().menuItemList.state < MenuItemList::kFullyShown; ++frames) engine.Update();
    EXPECT_EQ(engine.Count("UpdateMapAnimation"), frames);
    engine.calls.clear();
    engine.Mouse().down = MouseRecord::kLeft;
    engine.Update();
    EXPECT_EQ(engine.Mode(), 3);
    EXPECT_EQ(engine.PreviousMode(), 0);
    EXPECT_FALSE(engine.Ui().menuItemList.visible);
    EXPECT_EQ(engine.Count("EnterMap"), 0);
    EXPECT_EQ(engine.Pending().View(), "<J Go>");
    engine.Update();
    int32_t went = 0;
    EXPECT_TRUE(engine.GetInt("Went", went));
    EXPECT_EQ(went, 1);
    EXPECT_EQ(engine.Layout().DrawnText(), "g");
}

TEST_F(CommandQueryTest, ARightPressShowsTheButtonsHelp) {
    for (int i = 0; i < 30 && engine.Ui().menuItemList.state < MenuItemList::kFullyShown; ++i) engine.Update();
    engine.Mouse().y = 410;  // the second button
    engine.Mouse().down = MouseRecord::kRight;
    engine.Update();
    EXPECT_EQ(engine.Mode(), 11);
    EXPECT_TRUE(engine.HoverHelp().helpActive);
    engine.Update();
    EXPECT_EQ(engine.Layout().DrawnText(), "i");
    // The help's tags take the panel's help icon off again.
    EXPECT_EQ(engine.Panel().icon, 0);
}

}  // namespace
