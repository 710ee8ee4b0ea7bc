// The frame step's handling of the text panel: a page end with text waits for the player,
// an empty page passes; a held button turns pages after 10 and then 5 waiting frames; a
// click turns at once unless a hover help is shown, which it clears instead; the page's
// own frame count; the choice menu holding input while it is open and running the chosen
// answer's label; the background fade's levels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/frame_engine.h"
#include "tests/support/test_support.h"

namespace {

class FrameStepTest : public ::testing::Test {
protected:
    void SetUp() override { engine.SetModeNow(2); }

    // Frames run until the panel stops waiting, at most limit; their number.
    int FramesUntilThePageTurns(int limit = 40) {
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Update();
            if (!engine.Panel().pageWait) return frame;
        }
        return -1;
    }
    void HoldLeftButton() { engine.Mouse().keys = MouseRecord::kLeft; }
    void ClickLeft() {
        engine.Mouse().down = MouseRecord::kLeft;
        engine.Mouse().keys = MouseRecord::kLeft;
    }

    ScopedWorkDir workDir;
    FrameEngine engine;
};

TEST_F(FrameStepTest, APageEndAfterTextWaitsAndAnEmptyPagePasses) {
    engine.Pending().Assign("<P>");
    engine.RunScript(false);
    EXPECT_FALSE(engine.Panel().pageWait);

    engine.Pending().Assign(U8(u8"a<P>b"));
    engine.RunScript(false);
    EXPECT_TRUE(engine.Panel().pageWait);
    EXPECT_EQ(engine.Status() & kStatusDrawn, 0u);
    EXPECT_EQ(engine.StepCredit(), 0.0);
    EXPECT_EQ(engine.Pending().View(), "b");
}

TEST_F(FrameStepTest, AnEmptyPageIsPassedWithoutAClickWithinOneFrame) {
    engine.Pending().Assign("<P>c<P>d");
    engine.Update();
    EXPECT_EQ(engine.Layout().DrawnText(), "c");
    EXPECT_TRUE(engine.Panel().pageWait);
    EXPECT_EQ(engine.Pending().View(), "d");
}

TEST_F(FrameStepTest, AHeldLeftButtonTurnsThePageAfterTenWaitingFramesThenAfterFive) {
    engine.Pending().Assign("a<P>b<P>c<P>");
    HoldLeftButton();
    EXPECT_EQ(FramesUntilThePageTurns(), 10);
    EXPECT_EQ(engine.Layout().DrawnText(), "a");
    EXPECT_EQ(FramesUntilThePageTurns(), 5);
    EXPECT_EQ(engine.Layout().DrawnText(), "ab");
    EXPECT_EQ(FramesUntilThePageTurns(), 5);
    // Letting go starts the count afresh.
    engine.Pending().Assign("d<P>");
    engine.Mouse().keys = 0;
    engine.Update();
    EXPECT_EQ(engine.AdvanceRepeat(), 20);
    HoldLeftButton();
    EXPECT_EQ(FramesUntilThePageTurns(), 10);
}

TEST_F(FrameStepTest, AClickTurnsThePageAtOnceAndIsConsumed) {
    engine.Pending().Assign("a<P 100>b<P>");
    engine.Update();
    ASSERT_TRUE(engine.Panel().pageWait);
    ClickLeft();
    engine.Update();
    EXPECT_FALSE(engine.Panel().pageWait);
    EXPECT_EQ(engine.PageWaitFrames(), -1);
    EXPECT_EQ(engine.HoverHelp().helpCounter, -30);
    EXPECT_EQ(engine.Mouse().down, 0u);
    EXPECT_EQ(engine.Layout().DrawnText(), "a");
    // The next frame runs the next page.
    engine.Mouse().keys = 0;
    engine.Update();
    EXPECT_EQ(engine.Layout().DrawnText(), "ab");
}

TEST_F(FrameStepTest, AClickWhileAHoverHelpIsShownClearsTheHelpInsteadOfTurningThePage) {
    engine.Pending().Assign("a<P 100>b<P>");
    engine.Update();
    ASSERT_TRUE(engine.Panel().pageWait);
    CommandHoverHelp& help = engine.HoverHelp();
    help.helpCounter = 5;
    help.helpActive = true;
    help.helpLastItem = 40;
    ClickLeft();
    engine.Update();
    EXPECT_FALSE(help.helpActive);
    EXPECT_EQ(help.helpCounter, -30);
    EXPECT_EQ(help.helpLastItem, 0);
    // The help's page is cleared, but the page was not turned: its own frame count and
    // the held button's repeat went on (one waiting frame before the click, this one).
    EXPECT_FALSE(engine.Panel().pageWait);
    EXPECT_EQ(engine.PageWaitFrames(), 98);
    EXPECT_EQ(engine.AdvanceRepeat(), 18);
    EXPECT_EQ(engine.Layout().DrawnText(), "a");
}

TEST_F(FrameStepTest, ARightReleaseTurnsThePageWhileAHelpIsActive) {
    engine.Pending().Assign("a<P 100>");
    engine.Update();
    engine.HoverHelp().helpActive = true;
    engine.Mouse().up = MouseRecord::kRight;
    engine.Update();
    EXPECT_FALSE(engine.Panel().pageWait);
    EXPECT_EQ(engine.PageWaitFrames(), -1);
    EXPECT_FALSE(engine.HoverHelp().helpActive);
}

TEST_F(FrameStepTest, APageWithAFrameCountTurnsByItself) {
    engine.Pending().Assign("a<P 3>");
    EXPECT_EQ(FramesUntilThePageTurns(), 3);
    EXPECT_EQ(engine.PageWaitFrames(), -1);
}

TEST_F(FrameStepTest, TheAdvanceButtonUnderAHeldButtonTurnsThePageAndShowsPressed) {
    engine.Pending().Assign("a<P>");
    engine.Update();
    engine.trueHooks.insert("IsOnAdvanceButton");
    HoldLeftButton();
    engine.Update();
    EXPECT_FALSE(engine.Panel().pageWait);
    EXPECT_TRUE(engine.Panel().advancePressed);
    // Letting go clears the pressed look.
    engine.Mouse().keys = 0;
    engine.Update();
    EXPECT_FALSE(engine.Panel().advancePressed);
}

TEST_F(FrameStepTest, SceneInputRunsOnlyWithoutAPageWaitAndWhileTheTextIsNotLocked) {
    engine.Update();
    EXPECT_EQ(engine.Count("SceneInput"), 1);
    engine.SetTextLock(2);
    engine.Update();
    EXPECT_EQ(engine.Count("SceneInput"), 1);
    // The second run of the frame counts the lock down.
    EXPECT_EQ(engine.TextLock(), 1);
    engine.SetTextLock(0);
    engine.Pending().Assign("a<P>");
    engine.Update();
    engine.Update();
    EXPECT_EQ(engine.Count("SceneInput"), 1);
}

TEST_F(FrameStepTest, AnOpenChoiceMenuHoldsThePlayersInputButTheFrameGoesOn) {
    engine.Pending().Assign("a<P>");
    engine.Update();
    ASSERT_TRUE(engine.Panel().pageWait);
    engine.Choices().Open(2);
    engine.calls.clear();
    ClickLeft();
    engine.Update();
    EXPECT_TRUE(engine.Panel().pageWait);
    EXPECT_EQ(engine.Count("UpdateTitleMenu"), 1);
    EXPECT_EQ(engine.Mouse().down, 0u);  // the frame's end clears the events

    engine.Panel().pageWait = false;
    engine.calls.clear();
    engine.Update();
    EXPECT_EQ(engine.Count("SceneInput"), 0);
    EXPECT_EQ(engine.Choices().Result(), -2);
}

TEST_F(FrameStepTest, TheChosenAnswerRunsItsLabelAtOnceAndClosesTheMenu) {
    engine.ScriptArchive().WriteString("Second", "<EVAL Answer=2>x");
    engine.ChoiceLabels()[1] = "Second";
    engine.Choices().Open(2);
    engine.Choices().current = 1;
    engine.Choices().chosen = true;
    engine.SetPageWaitFrames(5);
    engine.Update();
    // Run at once, in the same frame; the scene input waits for the next.
    EXPECT_EQ(engine.Layout().DrawnText(), "x");
    int32_t answer = 0;
    EXPECT_TRUE(engine.GetInt("Answer", answer));
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(engine.Choices().Result(), -1);
    EXPECT_EQ(engine.PageWaitFrames(), -1);
    EXPECT_EQ(engine.Count("SceneInput"), 0);
}

// The answer's jump cannot run while the page waits: the wait is cleared and the jump
// stays in front of what was pending, for the next frame's run.
TEST_F(FrameStepTest, AnAnswerChosenWhileThePageWaitsRunsOnTheNextFrame) {
    engine.ChoiceLabels()[0] = "First";
    engine.Choices().Open(1);
    engine.Choices().current = 0;
    engine.Choices().chosen = true;
    engine.Panel().pageWait = true;
    engine.Pending().Assign("y");
    engine.Update();
    EXPECT_FALSE(engine.Panel().pageWait);
    EXPECT_EQ(engine.Pending().View(), "<HOME><J First>y");
}

TEST_F(FrameStepTest, ThePanelToggleWorksInTheMapGraphicsAndEventModesOnly) {
    struct Case {
        int32_t mode;
        bool animated;
        bool toggles;
    };
    const Case cases[] = {{6, true, true}, {50, true, true}, {3, true, false}, {6, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        engine.SetModeNow(c.mode);
        DialogPanel& panel = engine.Panel();
        panel.hidden = false;
        panel.open = true;
        panel.animatedFrame = c.animated;
        engine.Mouse().up = MouseRecord::kRight;
        engine.Update();
        EXPECT_EQ(panel.hidden, c.toggles);
        EXPECT_EQ(panel.open, !c.toggles);
    }
}

TEST_F(FrameStepTest, TheMapOverlayIsDrawnInTheMapModesUnlessThePanelIsHidden) {
    struct Case {
        int32_t mode;
        bool hidden;
        int draws;
    };
    const Case cases[] = {{3, false, 1}, {6, false, 1}, {50, false, 1}, {53, false, 1},
                          {53, true, 0}, {2, false, 0}, {1, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        engine.SetModeNow(c.mode);
        engine.Panel().hidden = c.hidden;
        engine.calls.clear();
        engine.Update();
        EXPECT_EQ(engine.Count("DrawMapOverlay"), c.draws);
    }
}

TEST_F(FrameStepTest, TheBackgroundFadeInEndsAtLevelEightAndAFadeOutStartsTheNextFadeIn) {
    BackgroundImage& background = engine.Background();
    background.level = 0;
    background.step = 1;
    std::vector<int> levels;
    for (int i = 0; i < 10; ++i) {
        engine.Update();
        levels.push_back(background.level);
    }
    EXPECT_EQ(levels, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 8, 8}));
    EXPECT_EQ(background.step, 0);

    background.step = -3;
    engine.Update();
    EXPECT_EQ(background.level, 5);
    engine.Update();
    engine.Update();
    EXPECT_EQ(background.level, 0);
    EXPECT_EQ(background.step, 1);
}

}  // namespace
