// The game's modes: a request becomes current when the wipe has closed (9 frames after a
// request made while it is open) and runs the enter hook once; the update hook of the current mode runs every frame; the
// switches at once keep a history of two modes; the pending mode -1 runs the deferred text.

#include <gtest/gtest.h>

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

TEST_F(ModeTest, ARequestIsEnteredOnTheFrameTheWipeClosesAndUpdatedOnTheFollowingFrames) {
    struct Case {
        int32_t mode;
        const char* enter;   // empty: the mode has no enter hook
        const char* update;  // empty: no update hook (mode 11's own first calls the map animation)
    };
    const Case cases[] = {
        {1, "EnterAdventure", "UpdateAdventure"},   {2, "EnterTitleMenu", "UpdateTitleMenu"},
        {3, "EnterMap", "UpdateMap"},               {4, "EnterMode4", "UpdateMode4"},
        {5, "EnterEnding", "UpdateEnding"},         {6, "EnterMapGraphics", "UpdateMapGraphics"},
        {7, "EnterExtras", "UpdateExtras"},         {8, "EnterQuit", ""},
        {9, "EnterOptions", "UpdateOptions"},       {10, "EnterPrologue", "UpdatePrologue"},
        {11, "", "UpdateMapAnimation"},             {12, "", "UpdateWeekMapMove"},
        {13, "EnterSchedule", "UpdateSchedule"},    {14, "EnterPrivateEvent", "UpdatePrivateEvent"},
        {15, "EnterGallery", "UpdateGallery"},      {16, "EnterGalleryEvents", "UpdateGallery"},
        {20, "EnterMusic", "UpdateMusic"},          {50, "EnterEventStart", "UpdateEventStart"},
        {51, "", ""},                               {53, "EnterSite", "UpdateSite"},
        {17, "", ""},
    };
    int32_t previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        engine.Ui().menuItemList.visible = true;
        EXPECT_TRUE(engine.RequestMode(c.mode));
        EXPECT_FALSE(engine.Ui().menuItemList.visible);
        EXPECT_EQ(engine.Mode(), previous);
        EXPECT_EQ(engine.PendingMode(), c.mode);

        // An open wipe closes over 8 frames, during which the old mode goes on.
        engine.Ui().wipe.level = ScreenWipe::kClear;
        engine.Ui().wipe.step = -1;
        for (int frame = 1; frame <= 8; ++frame) engine.Update();
        EXPECT_EQ(engine.Mode(), previous);
        EXPECT_EQ(engine.Ui().wipe.level, 0);

        engine.calls.clear();
        engine.Update();
        EXPECT_EQ(engine.Mode(), c.mode);
        EXPECT_EQ(engine.PendingMode(), 0);
        EXPECT_EQ(engine.PreviousMode(), previous);
        // The old mode's update ran before the wipe closed; the new one's enter hook after.
        std::vector<std::string> enters;
        for (const std::string& call : engine.calls) {
            if (call.rfind("Enter", 0) == 0) enters.push_back(call);
        }
        EXPECT_EQ(enters, c.enter[0] ? std::vector<std::string>{c.enter} : std::vector<std::string>{});

        engine.calls.clear();
        engine.Update();
        engine.Update();
        if (c.update[0]) {
            EXPECT_EQ(engine.Count(c.update), 2);
        }
        for (const std::string& call : engine.calls) EXPECT_NE(call.rfind("Enter", 0), 0u) << call;
        previous = c.mode;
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
