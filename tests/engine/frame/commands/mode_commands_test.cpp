// The flow commands on a real engine: MODE's request or switch at once, SCEN's site or map,
// CMD's menu with its answer labels, EXEC's command id, the scene hooks of OCMD, BOPT and END, and CURS, which shows or hides
// the cursor whatever its count was and lets the next tag run in the same step.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/sdl/cursor.h"
#include "tests/support/frame_engine.h"
#include "tests/support/test_support.h"

namespace {

class CommandIdEngine : public FrameEngine {
public:
    bool OnCommand(int32_t id) override {
        commandIds.push_back(id);
        return true;
    }
    std::vector<int32_t> commandIds;
};

class ModeCommandsTest : public ::testing::Test {
protected:
    // Frames until the wipe has closed and the pending mode is applied (at most 40).
    void UpdateUntilApplied() {
        for (int frame = 0; frame < 40 && engine.PendingMode() != 0; ++frame) engine.Update();
        ASSERT_EQ(engine.PendingMode(), 0);
    }

    ScopedWorkDir workDir;
    CommandIdEngine engine;
};

TEST_F(ModeCommandsTest, ModeRequestsThroughTheWipeOrSwitchesAtOnce) {
    engine.SetModeNow(2);
    engine.RunText("<MODE 9>");
    EXPECT_EQ(engine.Mode(), 2);
    EXPECT_EQ(engine.PendingMode(), 9);
    EXPECT_LT(engine.Ui().wipe.step, 0) << "the wipe closes";
    UpdateUntilApplied();
    EXPECT_EQ(engine.Mode(), 9);
    EXPECT_EQ(engine.Count("EnterOptions"), 1);

    engine.calls.clear();
    engine.RunText("<MODE 13 1>");
    EXPECT_EQ(engine.Mode(), 13);
    EXPECT_EQ(engine.PreviousMode(), 9);
    EXPECT_EQ(engine.PendingMode(), 0);
    EXPECT_EQ(engine.Count("EnterSchedule"), 0) << "a switch at once runs no enter hook";

    engine.RunText("<MODE>");
    EXPECT_EQ(engine.PendingMode(), 0) << "no mode: nothing pending";
    EXPECT_EQ(engine.Mode(), 13);
}

TEST_F(ModeCommandsTest, ModeOutOfTheEventStartEntersTheMapOrASiteAtOnce) {
    engine.SetModeNow(50);
    engine.RunText("<MODE 3>");
    EXPECT_EQ(engine.Mode(), 3);
    EXPECT_EQ(engine.PreviousMode(), 50);
    EXPECT_EQ(engine.Count("InitMap"), 1);
    EXPECT_EQ(engine.Count("EnterMap"), 0);
    engine.SetModeNow(50);
    engine.RunText("<MODE 53>");
    EXPECT_EQ(engine.Mode(), 53);
    EXPECT_EQ(engine.Count("EnterSite"), 1);
}

TEST_F(ModeCommandsTest, ScenGoesToASiteByItsTagsOrToTheMap) {
    struct Case {
        const char* script;
        const char* pending;  // the script after the run's first step
        int32_t pendingMode;
    };
    const Case cases[] = {
        {"<SCEN 1>x", "<SITE 1><MODE 53>x", 0},
        {"<SCEN 18>x", "<SITE 18><MODE 53>x", 0},
        {"<SCEN 19>x", "x", 3},
        {"<SCEN>x", "x", 3},
        {"<SCEN -4>x", "x", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        engine.SetModeNow(2);
        engine.Pending().Assign(c.script);
        engine.SetStepCredit(0.0);
        engine.TextWindow::Run(1.0, kStatusEndOfText);
        EXPECT_EQ(engine.Pending().View(), c.pending);
        EXPECT_EQ(engine.PendingMode(), c.pendingMode);
        UpdateUntilApplied();
    }
}

// CMD gives the menu item list up to six ids (missing ones 0, which end the list) and each
// place its label (a missing label keeps the old one), and the command query is the mode
// at once, without its enter hook.
TEST_F(ModeCommandsTest, CmdShowsTheMenuItemsWithTheirLabelsAndAsksAtOnce) {
    struct Case {
        const char* script;
        MenuItemList::Ids ids;
        int32_t count;
        const char* labels[6];
    };
    const Case cases[] = {
        {"<CMD 45 Agree 46 Refuse>", {45, 46, 0, 0, 0, 0}, 2, {"Agree", "Refuse", "old2", "old3", "old4", "old5"}},
        {"<CMD 1 a 2 b 3 c 4 d 5 e 6 f 7 g>", {1, 2, 3, 4, 5, 6}, 6, {"a", "b", "c", "d", "e", "f"}},
        {"<CMD 3 Yes 0 Gap 9 After>", {3, 0, 9, 0, 0, 0}, 1, {"Yes", "Gap", "After", "old3", "old4", "old5"}},
        {"<CMD>", {0, 0, 0, 0, 0, 0}, 0, {"old0", "old1", "old2", "old3", "old4", "old5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        engine.SetModeNow(2);
        engine.calls.clear();
        auto& labels = engine.ChoiceLabels();
        labels = {"old0", "old1", "old2", "old3", "old4", "old5"};
        engine.RunText(c.script);
        const MenuItemList& list = engine.Ui().menuItemList;
        EXPECT_EQ(list.pending.ids, c.ids);
        EXPECT_EQ(list.pending.count, c.count);
        for (size_t i = 0; i < labels.size(); ++i) EXPECT_EQ(labels[i], c.labels[i]) << i;
        EXPECT_EQ(engine.Mode(), 11);
        EXPECT_EQ(engine.PendingMode(), 0);
        EXPECT_TRUE(engine.calls.empty()) << "no enter hook: " << engine.calls.front();
    }
}

TEST_F(ModeCommandsTest, ExecRunsACommandIdAndTheSceneTagsReachTheirHooks) {
    engine.RunText("<EXEC 12><EXEC><EXEC 0x20><OCMD><BOPT><END>");
    EXPECT_EQ(engine.commandIds, (std::vector<int32_t>{12, 0, 32}));
    EXPECT_EQ(engine.calls, (std::vector<std::string>{"OnOcmdTag", "OnBoptTag", "OnEndTag"}));
}

TEST_F(ModeCommandsTest, CursShowsOrHidesTheCursorWhateverItsCountAndReadsOn) {
    struct Case {
        const char* script;
        int countAfter;
    };
    ShowCursor(TRUE);
    ShowCursor(TRUE);
    // Each command changes the count at least once, then until the cursor shows (0 or more)
    // or hides (below 0).
    const Case cases[] = {{"<CURS 0>", -1}, {"<CURS 0>", -2},  {"<CURS>", 0},
                          {"<CURS 5>", 1},  {"<CURS -2>", -1}, {"<CURS 1>", 0}};
    for (const Case& c : cases) {
        engine.RunText(c.script);
        // The count is one below what a show gives.
        EXPECT_EQ(ShowCursor(TRUE) - 1, c.countAfter) << c.script;
        ShowCursor(FALSE);
    }
    engine.Pending().Assign("<CURS 1><SF z 2>rest");
    engine.SetStepCredit(0.0);
    engine.TextWindow::Run(1.0, kStatusEndOfText);
    int32_t z = 0;
    EXPECT_TRUE(engine.GetInt("z", z));
    EXPECT_EQ(z, 2) << "the next tag ran in the same step";
}

}  // namespace
