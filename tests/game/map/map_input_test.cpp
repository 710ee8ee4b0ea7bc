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
        for (const char* label : {"S3C", "S3H", "S7C", "S7H", "S9H", "AC", "AH", "BC", "BH", "CH", "GUIDE03.00.00"}) {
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
