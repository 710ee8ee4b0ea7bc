// The map's pointer input on the game object, without a display: hot spots before
// characters, the lowest hot spot and the front-most character first, hover texts only
// when the pointed thing changes, the pause after a click, the guide when the pointer has
// left everything, and nothing at all while text is pending. The labels draw their own
// names, so the text the layout was handed tells which ran.

#include <gtest/gtest.h>

#include <string>

#include "engine/script/recording_layout.h"
#include "game/game_app.h"
#include "tests/support/test_support.h"

namespace {

class MapInputTest : public ::testing::Test {
protected:
    void SetUp() override {
        app.ResetCharacters();
        app.SetModeNow(3);
        for (const char* label :
             {"S3C", "S3H", "S7C", "S7H", "S9H", "AC", "AH", "BC", "BH", "CH", "OC", "OH", "GUIDE03.00.00"}) {
            app.ScriptArchive().WriteString(label, std::string("[") + label + "]");
        }
        app.HotSpots().clickCooldown = 0;
    }

    void Spot(int i, RECT rect, const char* click, const char* hover) {
        HotSpot& spot = app.HotSpots().Spots()[static_cast<size_t>(i)];
        spot.rect = rect;
        spot.clickLabel = click;
        spot.hoverLabel = hover;
    }
    // A fully shown character with its cell's top left at (x, y).
    void Stand(int32_t c, LONG x, LONG y, const char* click, const char* hover) {
        MapCharacter& character = app.Characters()[c];
        character.level = 8;
        character.screenX = x;
        character.screenY = y;
        app.Characters().SetLabels(c, click, hover);
    }
    // Runs a script to its end, as the frame's runs would.
    void Run(const std::string& text) {
        app.Pending().Append(text);
        for (int i = 0; i < 50 && !app.Pending().Empty(); ++i) app.TextWindow::Run(500.0, kStatusEndOfText);
    }
    // One call of the input with the pointer at (x, y), clicked or not; what it ran.
    std::string Input(uint32_t x, uint32_t y, bool click = false) {
        MouseRecord& mouse = app.Mouse();
        mouse.x = x;
        mouse.y = y;
        mouse.down = click ? MouseRecord::kLeft : 0;
        layout.ClearEvents();
        app.SceneInput();
        return layout.DrawnText();
    }

    ScopedWorkDir workDir;
    RecordingLayout layout;
    GameApp app{layout};
};

// Hot spots 3 and 7 overlap: 3 takes the pointer and its hover text runs once; moving
// within both runs nothing more; the click is 3's.
TEST_F(MapInputTest, TheLowestHotSpotUnderThePointerWinsAndHoversOnce) {
    Spot(7, RECT{0, 0, 100, 100}, "S7C", "S7H");
    Spot(3, RECT{50, 50, 150, 150}, "S3C", "S3H");
    EXPECT_EQ(Input(20, 20), "[S7H]");
    EXPECT_EQ(Input(60, 60), "[S3H]");
    EXPECT_EQ(Input(70, 80), "");
    EXPECT_EQ(app.HotSpots().current, 3);
    EXPECT_EQ(Input(70, 80, true), "[S3C]");
    EXPECT_EQ(app.Mouse().down, 0u);
    EXPECT_EQ(app.HotSpots().clickCooldown, -8);
}

// A press on a button of the shown menu is the menu's: the hot spot under it only hovers.
TEST_F(MapInputTest, APressOnAMenuButtonIsNotAClickOnTheMap) {
    MenuItemList& menu = app.Ui().menuItemList;
    menu.SetItems({45, 46, 0, 0, 0, 0});
    for (int i = 0; i < 30 && menu.state < MenuItemList::kFullyShown; ++i) menu.Step();
    Spot(3, RECT{500, 300, 640, 480}, "S3C", "S3H");
    EXPECT_EQ(Input(600, 380, true), "[S3H]");
    EXPECT_EQ(Input(520, 380, true), "[S3C]") << "beside the buttons";
}

// After a click that jumped, eight calls take no input; the ninth does.
TEST_F(MapInputTest, AClickIsFollowedByEightFramesWithoutInput) {
    Spot(3, RECT{50, 50, 150, 150}, "S3C", "S3H");
    Input(60, 60);
    EXPECT_EQ(Input(60, 60, true), "[S3C]");
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Input(60, 60, true), "") << i;
    EXPECT_EQ(Input(60, 60, true), "[S3C]");
}

// Leaving a hot spot for empty space: no spot is current, and the mode's guide comes back.
TEST_F(MapInputTest, LeavingEverythingBringsTheGuideBack) {
    Spot(3, RECT{50, 50, 150, 150}, "S3C", "S3H");
    Input(60, 60);
    EXPECT_EQ(Input(300, 300), "[GUIDE03.00.00]");
    EXPECT_EQ(app.HotSpots().current, -1);
    EXPECT_EQ(Input(310, 300), "");
}

// A hot spot with no click label takes the click all the same: the character under it is
// not clicked. Without a hover label either, the pointer's arrival counts as leaving.
TEST_F(MapInputTest, AHotSpotWithoutAClickLabelKeepsTheClickFromWhatLiesUnder) {
    Spot(9, RECT{0, 0, 200, 200}, "", "S9H");
    Stand(0, 100, 100, "AC", "AH");
    EXPECT_EQ(Input(120, 120, true), "[S9H]");
    EXPECT_EQ(Input(120, 120, true), "");
    EXPECT_EQ(app.Characters().pointedCharacter, -1);

    Spot(9, RECT{0, 0, 200, 200}, "", "");
    app.HotSpots().current = -1;
    EXPECT_EQ(Input(120, 120), "[AH]");
}

// Characters: the front-most (the lowest on the screen) takes the pointer; its hover text
// runs when it is newly pointed at; a click without a click label does nothing more.
TEST_F(MapInputTest, TheFrontMostCharacterTakesThePointer) {
    Stand(0, 100, 120, "AC", "AH");
    Stand(1, 100, 100, "BC", "BH");
    Stand(2, 300, 100, "", "CH");
    EXPECT_EQ(Input(110, 130), "[AH]");
    EXPECT_EQ(Input(112, 132), "");
    EXPECT_EQ(Input(110, 110), "[BH]");  // only B's cell reaches up here
    EXPECT_EQ(Input(110, 130, true), "[AC]");
    EXPECT_EQ(app.Characters().pointedCharacter, 0);
    app.HotSpots().clickCooldown = 0;
    EXPECT_EQ(Input(310, 110, true), "[CH]");
    EXPECT_EQ(Input(310, 110, true), "");
    EXPECT_EQ(app.HotSpots().clickCooldown, 0);
    // A character not fully shown is not there for the pointer.
    app.Characters()[2].level = 7;
    EXPECT_EQ(Input(310, 110), "[GUIDE03.00.00]");
}

// A hot spot and a character reset each other: pointing at one clears the other.
TEST_F(MapInputTest, PointingAtOneThingForgetsTheOther) {
    Spot(3, RECT{0, 0, 50, 50}, "S3C", "S3H");
    Stand(0, 100, 100, "AC", "AH");
    Input(110, 110);
    EXPECT_EQ(app.Characters().pointedCharacter, 0);
    EXPECT_EQ(Input(10, 10), "[S3H]");
    EXPECT_EQ(app.Characters().pointedCharacter, -1);
    EXPECT_EQ(Input(110, 110), "[AH]");
    EXPECT_EQ(app.HotSpots().current, -1);
}

// Object 0 of the world, a 16 x 16 part at (312, 228) picked inside its diamond, comes after
// the characters: its hover text runs with its index, its click too, and the eight frames
// after the click take no input. The world starts with object 0 as the hovered one, so the
// pointer first leaves it for its hover to count as new.
TEST_F(MapInputTest, ObjectsComeLastAndTheirClickPausesTheInput) {
    Run("<CBB 0 0.5 1 0.5><CHIP 0 0 0 0 16 16><CAF 0 -1 100 0><CBOB 0 0 0><IOBJ 0 0><ISTA 0 0><ISET 0 0 0 0>"
        "<IA 0 OC OH>");
    app.World().BuildDrawList();
    ASSERT_EQ(app.World().PickAt(320, 236), 0);
    EXPECT_EQ(Input(320, 236), "");
    EXPECT_EQ(Input(500, 400), "");
    EXPECT_EQ(Input(320, 236), "[OH]");
    int32_t hover = -1;
    EXPECT_TRUE(app.GetInt("Hover", hover));
    EXPECT_EQ(hover, 0);
    EXPECT_EQ(Input(321, 236), "");
    EXPECT_EQ(Input(320, 236, true), "[OC]");
    int32_t click = -1;
    EXPECT_TRUE(app.GetInt("Click", click));
    EXPECT_EQ(click, 0);
    EXPECT_EQ(app.World().Hovered(), 0);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Input(320, 236, true), "") << i;
    EXPECT_EQ(Input(320, 236, true), "[OC]");

    // A character standing over the object takes the pointer first.
    app.HotSpots().clickCooldown = 0;
    Stand(0, 300, 200, "AC", "AH");
    EXPECT_EQ(Input(320, 236), "[AH]");
    EXPECT_EQ(app.World().Hovered(), -1);
    app.Characters()[0].level = 0;
    EXPECT_EQ(Input(320, 236), "[OH]");
    // Off the object: nothing newly hovered, so no guide.
    EXPECT_EQ(Input(500, 400), "");
}

// With text pending, or a page waiting, nothing happens and the hover state is kept.
TEST_F(MapInputTest, PendingTextOrAWaitingPageStopsTheInput) {
    Spot(3, RECT{50, 50, 150, 150}, "S3C", "S3H");
    Input(60, 60);
    app.Pending().Assign("<LOCK 1>");
    app.SetTextLock(1);
    EXPECT_FALSE(app.SceneInput());
    EXPECT_EQ(Input(300, 300, true), "");
    EXPECT_EQ(app.HotSpots().current, 3);
    EXPECT_EQ(app.Mouse().down, MouseRecord::kLeft);
    app.Pending().Clear();
    app.SetTextLock(0);
    app.Panel().pageWait = true;
    EXPECT_EQ(Input(300, 300, true), "");
    EXPECT_EQ(app.HotSpots().current, 3);
}

}  // namespace
