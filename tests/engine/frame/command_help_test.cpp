// Help for commands through the frame step: the command bar's hover texts (the first HELP
// label that exists, else "HELP n"; the map's own help; the mode's guide when the pointer
// leaves or the bar opens), and the hover help over the menu item list (the 31st frame on
// a button, at once on a save slot, a right press, leaving clears it; not in mode 11). A
// help text is queued in the frame that asks for it and runs in the next one.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/frame_engine.h"
#include "tests/support/test_support.h"

namespace {

class CommandHelpTest : public ::testing::Test {
protected:
    void SetUp() override { engine.SetModeNow(2); }

    // The menu list fully shown with the ids, the pointer away from it.
    void ShowMenu(const MenuItemList::Ids& ids) {
        engine.Ui().menuItemList.SetItems(ids);
        PointAt(10, 10);
        for (int i = 0; i < 30 && engine.Ui().menuItemList.state < MenuItemList::kFullyShown; ++i) engine.Update();
        ASSERT_EQ(engine.Ui().menuItemList.state, MenuItemList::kFullyShown);
    }
    // The buttons 27 (the first, at y 380) and 26 (at y 410) shown with these help labels
    // (none when empty), the hover help switched on.
    void ShowButtonsWithHelps(const std::string& help27, const std::string& help26) {
        if (!help27.empty()) engine.ScriptArchive().WriteString("II2.027", help27);
        if (!help26.empty()) engine.ScriptArchive().WriteString("II2.026", help26);
        engine.SetHoverHelpEnabled(true);
        ShowMenu({27, 26, 0, 0, 0, 0});
    }
    void PointAt(uint32_t x, uint32_t y) {
        engine.Mouse().x = x;
        engine.Mouse().y = y;
    }
    // Frames until the layout has drawn something, at most limit; their number.
    int FramesUntilDrawn(int limit) {
        for (int frame = 1; frame <= limit; ++frame) {
            engine.Update();
            if (!engine.Layout().DrawnText().empty()) return frame;
        }
        return -1;
    }

    ScopedWorkDir workDir;
    FrameEngine engine;
};

TEST_F(CommandHelpTest, TheBarsHoverShowsTheFirstHelpLabelThatExistsElseItsNumber) {
    struct Case {
        const char* labels[2];  // entries written before the hover
        int32_t label;
        std::string drawn;
    };
    const Case cases[] = {
        {{"HELP02.07", "HELP02.07.07"}, 7, "a"},
        {{"", "HELP02.07.07"}, 7, "b"},
        {{"", ""}, 7, "HELP 7"},
        {{"GUIDE02.00.00", ""}, 0, "g"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.drawn);
        engine.ScriptArchive().ClearAll();
        const char* texts[] = {c.label == 0 ? "g" : "a", "b"};
        for (int i = 0; i < 2; ++i) {
            if (c.labels[i][0]) engine.ScriptArchive().WriteString(c.labels[i], texts[i]);
        }
        engine.Layout().ClearEvents();
        engine.Pending().Clear();
        EXPECT_TRUE(engine.ShowCommandHelp(c.label, 3));
        EXPECT_EQ(engine.Layout().DrawnText(), c.drawn);
    }
    engine.calls.clear();
    engine.ShowCommandHelp(1007, 4);
    EXPECT_EQ(engine.Count("ShowMapCommandHelp"), 1);
}

TEST_F(CommandHelpTest, TheOpenedBarAppendsTheGuideOfTheMode) {
    engine.SetModeNow(13);
    CommandBarIds ids{};
    ids[0] = 4;
    engine.Ui().commandBar.SetItems(ids);
    engine.Pending().Assign("x");
    for (int i = 0; i < 20 && engine.Ui().commandBar.state != ButtonList::kOpen; ++i) {
        engine.Mouse().y = 100;
        engine.Ui().commandBar.Update(engine.Mouse());
    }
    EXPECT_EQ(engine.Pending().View(), "x<HELP><J GUIDE13.00.00>");
}

// A choice on the bar slides it out, reports the id and slides it in again: a message the
// command put into the help strip stays until the pointer leaves the bar; after a command
// that closed the strip, the guide comes back with the bar.
TEST_F(CommandHelpTest, BackAfterAChoiceTheBarLeavesTheCommandsMessageInTheStrip) {
    engine.SetModeNow(13);
    CommandBar& bar = engine.Ui().commandBar;
    CommandBarIds ids{};
    ids[0] = 4;
    bar.SetItems(ids);
    PointAt(40, 466);  // the first place
    for (int i = 0; i < 20 && bar.state != ButtonList::kOpen; ++i) bar.Update(engine.Mouse());
    for (const bool strip : {true, false}) {
        SCOPED_TRACE(strip ? "the message in the help strip" : "the help strip closed");
        engine.SetTextLayout(strip ? -1 : 1, false, false, true);
        engine.Pending().Clear();
        engine.Mouse().down = MouseRecord::kLeft;
        bar.Update(engine.Mouse());
        engine.Mouse().down = 0;
        int reported = 0;
        for (int i = 0; i < 40 && bar.state != ButtonList::kOpen; ++i) {
            bar.Update(engine.Mouse());
            reported += bar.state == ButtonList::kClosed;
        }
        ASSERT_EQ(bar.state, ButtonList::kOpen);
        EXPECT_EQ(reported, 1);
        EXPECT_EQ(engine.Pending().View(), strip ? "" : "<HELP><J GUIDE13.00.00>");
    }
    // The pointer on the button, then off the bar.
    engine.ScriptArchive().WriteString("GUIDE13.00.00", "g");
    engine.SetTextLayout(-1, false, false, true);
    bar.Update(engine.Mouse());
    engine.Pending().Clear();
    PointAt(40, 300);
    bar.Update(engine.Mouse());
    EXPECT_EQ(engine.CurrentLabel(), "GUIDE13.00.00");
}

TEST_F(CommandHelpTest, TheMenusHoverHelpShowsOnTheThirtyFirstFrameOnAButton) {
    engine.ScriptArchive().WriteString("II2.027", "h");
    engine.SetHoverHelpEnabled(true);
    ShowMenu({27, 26, 0, 0, 0, 0});
    PointAt(600, 380);  // the first button, 27
    EXPECT_EQ(FramesUntilDrawn(40), 32);
    const CommandHoverHelp& help = engine.HoverHelp();
    EXPECT_EQ(help.helpItem, 27);
    EXPECT_EQ(help.helpCounter, 1);
    // Resting there shows it once; leaving the buttons forgets it.
    engine.Layout().ClearEvents();
    for (int i = 0; i < 40; ++i) engine.Update();
    EXPECT_EQ(engine.Layout().DrawnText(), "");
    PointAt(300, 300);
    engine.Update();
    EXPECT_EQ(help.helpItem, -1);
    EXPECT_EQ(help.helpCounter, CommandHoverHelp::kRestFrames);
    // A button without a help label shows nothing; the switch off shows nothing either.
    PointAt(600, 410);
    EXPECT_EQ(FramesUntilDrawn(40), -1);
    engine.SetHoverHelpEnabled(false);
    PointAt(600, 380);
    EXPECT_EQ(FramesUntilDrawn(40), -1);
}

TEST_F(CommandHelpTest, ASaveSlotButtonShowsItsCaptionAtOnce) {
    engine.SetHoverHelpEnabled(true);
    ShowMenu({32, 33, 34, 35, 36, 37});
    engine.calls.clear();
    PointAt(600, 250);  // the first of six: slot 1
    engine.Update();
    EXPECT_EQ(engine.Count("SaveSlotHelpCaption"), 1);
    EXPECT_EQ(engine.HoverHelp().helpItem, 32);
    engine.Update();
    EXPECT_EQ(engine.Count("SaveSlotHelpCaption"), 1);
}

TEST_F(CommandHelpTest, ARightPressShowsTheHelpAtOnce) {
    engine.ScriptArchive().WriteString("II2.026", "r");
    ShowMenu({27, 26, 0, 0, 0, 0});
    PointAt(600, 410);
    engine.Update();
    engine.Mouse().down = MouseRecord::kRight;
    engine.Update();
    EXPECT_TRUE(engine.HoverHelp().helpActive);
    EXPECT_EQ(engine.HoverHelp().helpCounter, 1);
    engine.Update();
    EXPECT_EQ(engine.Layout().DrawnText(), "r");
}

// The first frame finds the pointer on no button: nothing was shown, so a page that waits
// is the script's and stays.
TEST_F(CommandHelpTest, TheFirstFrameKeepsAPageThatWaits) {
    engine.Pending().Assign("a<P>b");
    engine.Update();
    EXPECT_TRUE(engine.Panel().pageWait);
    EXPECT_EQ(engine.HoverHelp().helpItem, -1);
}

// Resting on a button, leaving it and resting on another turn no page of the script: only
// the player does, here with a click.
TEST_F(CommandHelpTest, TheHoverHelpLeavesAPageOfTheScriptWaiting) {
    ShowButtonsWithHelps("h", "");
    for (const bool withHelp : {false, true}) {
        SCOPED_TRACE(withHelp ? "a button with a help label" : "a button without one");
        engine.Layout().ClearEvents();
        engine.Pending().Assign("a<P>b");
        engine.Update();
        ASSERT_TRUE(engine.Panel().pageWait);
        PointAt(600, withHelp ? 380 : 410);
        for (int i = 0; i < 40; ++i) engine.Update();
        PointAt(600, 410 - (withHelp ? 0 : 30));
        for (int i = 0; i < 40; ++i) engine.Update();
        PointAt(300, 300);
        for (int i = 0; i < 5; ++i) engine.Update();
        EXPECT_TRUE(engine.Panel().pageWait);
        EXPECT_EQ(engine.Layout().DrawnText(), "a");
        engine.Mouse().down = MouseRecord::kLeft;
        engine.Update();
        engine.Update();
        EXPECT_EQ(engine.Layout().DrawnText().substr(0, 2), "ab");
        for (int i = 0; i < 40 && !engine.Pending().Empty(); ++i) engine.Update();
    }
}

// A help's own page gives way to the next button's help and to leaving the buttons.
TEST_F(CommandHelpTest, AHelpsPageGivesWayToTheNextHelp) {
    ShowButtonsWithHelps("h<P>i", "k");
    PointAt(600, 380);
    EXPECT_EQ(FramesUntilDrawn(40), 32);
    engine.Update();
    EXPECT_TRUE(engine.Panel().pageWait);
    engine.Layout().ClearEvents();
    PointAt(600, 410);
    EXPECT_EQ(FramesUntilDrawn(40), 32);
    EXPECT_EQ(engine.Layout().DrawnText(), "ik");
    EXPECT_FALSE(engine.Panel().pageWait);
}

// A scene's text queued behind a help's page (as a click on a button queues it) waits for
// the player once the help's text has run out.
TEST_F(CommandHelpTest, ATextAfterAHelpWaitsForThePlayer) {
    ShowButtonsWithHelps("h<P>", "k");
    PointAt(600, 380);
    EXPECT_EQ(FramesUntilDrawn(40), 32);
    engine.Update();
    ASSERT_TRUE(engine.Panel().pageWait);
    engine.Pending().Append("a<P>b");
    engine.Mouse().down = MouseRecord::kLeft;
    engine.Update();
    engine.Update();
    ASSERT_TRUE(engine.Panel().pageWait);
    PointAt(600, 410);
    for (int i = 0; i < 40; ++i) engine.Update();
    PointAt(300, 300);
    for (int i = 0; i < 5; ++i) engine.Update();
    EXPECT_TRUE(engine.Panel().pageWait);
    EXPECT_EQ(engine.Layout().DrawnText(), "ha");
}

// The tags after a help label's text put the panel's icon back and run the text after it.
TEST_F(CommandHelpTest, AHelpLabelTakesItsMarkOffThePanelAgain) {
    ShowButtonsWithHelps("<HOME>h", "<HOME>k");
    engine.Panel().icon = 5;
    PointAt(600, 410);
    EXPECT_EQ(FramesUntilDrawn(40), 32);
    EXPECT_EQ(engine.Layout().DrawnText(), "k");
    EXPECT_EQ(engine.Panel().icon, 5);
    EXPECT_EQ(engine.Panel().surfaceIndex, 0);
    EXPECT_TRUE(engine.Pending().Empty());
}

TEST_F(CommandHelpTest, TheCommandQueryHasNoHoverHelp) {
    engine.ScriptArchive().WriteString("II11.027", "q");
    engine.SetHoverHelpEnabled(true);
    ShowMenu({27, 0, 0, 0, 0, 0});
    engine.SetModeNow(11);
    PointAt(600, 410);
    EXPECT_EQ(FramesUntilDrawn(40), -1);
    EXPECT_EQ(engine.HoverHelp().helpItem, -1);
}

}  // namespace
