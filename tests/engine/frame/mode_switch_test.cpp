// The game's modes: a request becomes current when the wipe has closed (9 frames after a
// request made while it is open) and runs the enter hook once; the update hook of the current mode runs every frame; the
// switches at once keep a history of two modes; the pending mode -1 runs the deferred text.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/frame_engine.h"
#include "tests/support/test_support.h"

namespace {

class ModeTest : public ::testing::Test {
protected:
    ScopedWorkDir workDir;  // the engine writes its settings here
    FrameEngine engine;
};

// The calls of the engine's hooks in the last frames that begin with prefix.
std::vector<std::string> CallsStartingWith(const FrameEngine& engine, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& call : engine.calls) {
        if (call.rfind(prefix, 0) == 0) found.push_back(call);
    }
    return found;
}

// Requests the mode while the wipe is open and runs the 8 frames in which it closes.
void RequestAndCloseTheWipe(FrameEngine& engine, int32_t mode) {
    engine.RequestMode(mode);
    engine.Ui().wipe.level = ScreenWipe::kClear;
    engine.Ui().wipe.step = -1;
    for (int frame = 1; frame <= 8; ++frame) engine.Update();
}

TEST_F(ModeTest, ARequestIsEnteredOnTheFrameTheWipeClosesAndUpdatedOnTheFollowingFrames) {
    engine.SetModeNow(kModeTitleMenu);
    engine.Ui().menuItemList.visible = true;
    EXPECT_TRUE(engine.RequestMode(kModeOptions));
    EXPECT_FALSE(engine.Ui().menuItemList.visible);
    EXPECT_EQ(engine.PendingMode(), kModeOptions);

    // An open wipe closes over 8 frames, during which the old mode goes on.
    engine.calls.clear();
    engine.Ui().wipe.level = ScreenWipe::kClear;
    engine.Ui().wipe.step = -1;
    for (int frame = 1; frame <= 8; ++frame) engine.Update();
    EXPECT_EQ(engine.Mode(), kModeTitleMenu);
    EXPECT_EQ(engine.Ui().wipe.level, 0);
    EXPECT_EQ(engine.Count("UpdateTitleMenu"), 8);
    EXPECT_TRUE(CallsStartingWith(engine, "Enter").empty());

    // The frame it has closed ends with the new mode entered.
    engine.calls.clear();
    engine.Update();
    EXPECT_EQ(engine.Mode(), kModeOptions);
    EXPECT_EQ(engine.PendingMode(), 0);
    EXPECT_EQ(engine.PreviousMode(), kModeTitleMenu);
    EXPECT_EQ(CallsStartingWith(engine, "Enter"), std::vector<std::string>{"EnterOptions"});
    EXPECT_EQ(engine.Count("UpdateOptions"), 0);

    engine.calls.clear();
    engine.Update();
    engine.Update();
    EXPECT_EQ(engine.Count("UpdateOptions"), 2);
    EXPECT_EQ(engine.Count("UpdateTitleMenu"), 0);
    EXPECT_TRUE(CallsStartingWith(engine, "Enter").empty());
}

// Whatever a mode's scene, it is entered once, when it becomes current, and then updated the
// same way every frame; the numbers that name no scene run no hook.
TEST_F(ModeTest, EveryModeIsEnteredOnceAndThenUpdatedTheSameWayEveryFrame) {
    const std::vector<int32_t> sceneless = {kModeProfileView, 17, 19, 21, 49, 52, 54, 100};
    for (int32_t mode = 1; mode <= 100; ++mode) {
        SCOPED_TRACE(mode);
        RequestAndCloseTheWipe(engine, mode);
        engine.calls.clear();
        engine.Update();
        ASSERT_EQ(engine.Mode(), mode);
        const std::vector<std::string> enters = CallsStartingWith(engine, "Enter");
        EXPECT_LE(enters.size(), 1u);

        engine.calls.clear();
        engine.Update();
        const std::vector<std::string> firstUpdates = CallsStartingWith(engine, "Update");
        engine.calls.clear();
        engine.Update();
        EXPECT_EQ(CallsStartingWith(engine, "Update"), firstUpdates);
        EXPECT_TRUE(CallsStartingWith(engine, "Enter").empty());
        if (std::find(sceneless.begin(), sceneless.end(), mode) != sceneless.end()) {
            EXPECT_TRUE(enters.empty());
            EXPECT_TRUE(firstUpdates.empty());
        }
    }
}

// Mode 8 is entered and then has nothing to update; modes 11 and 12 have nothing to enter;
// mode 11's update first moves the map's animation on.
TEST_F(ModeTest, SomeModesHaveOnlyAnEnterOrOnlyAnUpdateHook) {
    struct Case {
        int32_t mode;
        std::vector<std::string> enters;
        std::vector<std::string> updates;
    };
    const Case cases[] = {
        {kModeQuit, {"EnterQuit"}, {}},
        {kModeCommandQuery, {}, {"UpdateMapAnimation"}},
        {kModeWeekMapMove, {}, {"UpdateWeekMapMove"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        RequestAndCloseTheWipe(engine, c.mode);
        engine.calls.clear();
        engine.Update();
        EXPECT_EQ(CallsStartingWith(engine, "Enter"), c.enters);
        engine.calls.clear();
        engine.Update();
        EXPECT_EQ(CallsStartingWith(engine, "Update"), c.updates);
    }
}

TEST_F(ModeTest, ALaterRequestReplacesAPendingOne) {
    engine.RequestMode(9);
    engine.RequestMode(10);
    engine.Update();
    EXPECT_EQ(engine.Mode(), 10);
    EXPECT_EQ(engine.Count("EnterOptions"), 0);
    EXPECT_EQ(engine.Count("EnterPrologue"), 1);
}

TEST_F(ModeTest, ScriptRequestsOfTheMapOrASiteFromModeFiftySwitchAtOnce) {
    struct Case {
        int32_t mode;
        const char* hook;
    };
    for (const Case& c : {Case{3, "InitMap"}, Case{53, "EnterSite"}}) {
        SCOPED_TRACE(c.mode);
        engine.SetModeNow(2);
        engine.SetModeNow(50);
        engine.calls.clear();
        EXPECT_TRUE(engine.RequestModeFromScript(c.mode));
        EXPECT_EQ(engine.Mode(), c.mode);
        EXPECT_EQ(engine.PreviousMode(), 50);
        EXPECT_EQ(engine.ModeBeforePrevious(), 2);
        EXPECT_EQ(engine.PendingMode(), 0);
        EXPECT_EQ(engine.calls, std::vector<std::string>{c.hook});
    }
}

TEST_F(ModeTest, OtherScriptRequestsGoThroughTheWipe) {
    struct Case {
        int32_t from;
        int32_t mode;
    };
    for (const Case& c : {Case{2, 3}, Case{53, 3}, Case{50, 7}, Case{50, 50}}) {
        SCOPED_TRACE(::testing::Message() << c.from << " -> " << c.mode);
        engine.SetModeNow(c.from);
        engine.calls.clear();
        EXPECT_TRUE(engine.RequestModeFromScript(c.mode));
        EXPECT_EQ(engine.Mode(), c.from);
        EXPECT_EQ(engine.PendingMode(), c.mode);
        EXPECT_TRUE(engine.calls.empty());
        engine.Update();
        EXPECT_EQ(engine.Mode(), c.mode);
    }
    // From a scene, the map is entered by its enter hook, not by its set-up.
    engine.SetModeNow(50);
    engine.calls.clear();
    engine.RequestMode(3);
    engine.Update();
    EXPECT_EQ(engine.Count("EnterMap"), 1);
    EXPECT_EQ(engine.Count("InitMap"), 0);
}

TEST_F(ModeTest, SwitchesAtOnceKeepTwoModesOfHistoryAndRunNoEnterHook) {
    engine.RequestMode(9);
    engine.SetModeNow(2);
    engine.SetModeNow(3);
    engine.SetModeNow(11);
    EXPECT_EQ(engine.Mode(), 11);
    EXPECT_EQ(engine.PreviousMode(), 3);
    EXPECT_EQ(engine.ModeBeforePrevious(), 2);
    EXPECT_EQ(engine.PendingMode(), 9);

    engine.ReturnToPreviousMode();
    EXPECT_EQ(engine.Mode(), 3);
    EXPECT_EQ(engine.PreviousMode(), 2);
    EXPECT_EQ(engine.ModeBeforePrevious(), 0);
    engine.ReturnToPreviousMode();
    EXPECT_EQ(engine.Mode(), 2);
    EXPECT_EQ(engine.PreviousMode(), 0);
    // Nothing recorded: nothing to return to.
    engine.ReturnToPreviousMode();
    EXPECT_EQ(engine.Mode(), 2);
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(ModeTest, NothingPendingAppliesNothing) {
    engine.SetModeNow(2);
    EXPECT_FALSE(engine.ApplyPendingMode());
    EXPECT_EQ(engine.Mode(), 2);
    EXPECT_EQ(engine.PreviousMode(), 0);
}

TEST_F(ModeTest, PendingModeMinusOneRunsTheDeferredTextAheadOfThePendingScript) {
    engine.SetModeNow(2);
    engine.Panel().pageWait = true;
    engine.DeferredText() = "<EVAL D=4>ab";
    engine.Pending().Assign("cd");
    engine.RequestMode(-1);
    engine.Layout().ClearEvents();
    EXPECT_TRUE(engine.ApplyPendingMode());
    EXPECT_EQ(engine.Layout().DrawnText(), "abcd");
    // The pen went home first.
    ASSERT_FALSE(engine.Layout().Events().empty());
    EXPECT_EQ(engine.Layout().Events().front().kind, RecordingLayout::Kind::Page);
    int32_t d = 0;
    EXPECT_TRUE(engine.GetInt("D", d));
    EXPECT_EQ(d, 4);
    EXPECT_FALSE(engine.Panel().pageWait);
    EXPECT_TRUE(engine.DeferredText().empty());
    EXPECT_EQ(engine.PendingMode(), 0);
    EXPECT_EQ(engine.Mode(), 2);
    EXPECT_EQ(engine.PreviousMode(), 0);
    EXPECT_TRUE(engine.calls.empty());
}

TEST_F(ModeTest, TheDeferredTextRunsOnTheFrameTheWipeCloses) {
    engine.SetModeNow(2);
    engine.DeferredText() = "<EVAL D=7>";
    engine.RequestMode(-1);
    engine.Update();
    int32_t d = 0;
    EXPECT_TRUE(engine.GetInt("D", d));
    EXPECT_EQ(d, 7);
    EXPECT_EQ(engine.PendingMode(), 0);
    EXPECT_EQ(engine.Mode(), 2);
}

TEST_F(ModeTest, ALockedTextIsNotRunByTheDeferredTextNorCountedDown) {
    engine.SetTextLock(2);
    engine.DeferredText() = "x";
    engine.RequestMode(-1);
    engine.ApplyPendingMode();
    EXPECT_EQ(engine.TextLock(), 2);
    EXPECT_EQ(engine.Pending().View(), "x");
    EXPECT_TRUE(engine.DeferredText().empty());
}

}  // namespace
