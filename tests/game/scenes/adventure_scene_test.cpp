/*
 * Tests the adventure scene: the place table, the day and lesson-level texts, and the scene's
 * command flow driven frame by frame through the scene fixture. PlaceOf and PlaceItems map a
 * destination and today's random marker to a background, person, variant and menu, with empty
 * results outside the table. The AdventureTest fixture sets the record's site and today's marker,
 * enters the scene, and drives it with simulated menu presses and mouse states, one
 * UpdateAdventure per frame. Each test reads the script text the scene queued with TakePending,
 * then checks the record, the command stage and the sub-state.
 */
#include "game/scenes/adventure_scene.h"

#include <climits>

#include "game/map/map_names.h"
#include "game/scenes/place_table.h"
#include "platform/crt_rand.h"
#include "tests/game/scenes/scene_fixture.h"
#include "tests/support/media_fixtures.h"

namespace {

// One row of the place table: inputs, then the expected picture names, variant and menu item ids.
struct PlaceCase {
    int32_t destination;
    int32_t dayMarker;
    const char* background;
    const char* person;
    int32_t variant;
    MenuItemList::Ids items;
};

// The eight places, both people of 4 and 5, and destinations a saved game's site can hold
// beyond the table.
TEST(PlaceTable, PlacesPeopleVariantsAndItems) {
    // Marker 55 swaps the person only at destinations 4 and 5; variants are the character code of
    // the person's last letter, such as 76 for 'L'. Destinations 8 and 9 have items but no place.
    const PlaceCase cases[] = {
        {0, 0, "BG01", "CH_B", 0, {2, 61, 47}},
        {1, 55, "BG02", "CH_F", 0, {6, 11, 47}},
        {2, 0, "BG03", "CH_G", 0, {7, 12, 47, 13}},
        {3, 0, "BG04", "CH_H", 0, {8, 14, 47, 15}},
        {4, 0, "BG05", "CH_C", 67, {3, 47}},
        {4, 55, "BG05", "CH_K", 75, {1, 47}},
        {5, 0, "BG06", "CH_M", 77, {1, 47}},
        {5, 55, "BG06", "CH_L", 76, {56, 47}},
        {6, 54, "BG07", "CH_I", 0, {9, 16, 47, 17}},
        {7, 0, "BG08", "CH_J", 0, {10, 18, 47, 19}},
        {-1, 0, "", "", 0, {}},
        {8, 0, "", "", 0, {20, 21, 22}},
        {9, 55, "", "", 0, {23, 24, 25}},
        {18, 0, "", "", 0, {}},
        {INT32_MIN, 55, "", "", 0, {}},
    };
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.destination);
        const Place place = PlaceOf(c.destination, c.dayMarker);
        EXPECT_EQ(place.background, c.background);
        EXPECT_EQ(PersonPicture(place.person), c.person);
        EXPECT_EQ(place.variant, c.variant);
        EXPECT_EQ(PlaceItems(c.destination, place.variant), c.items);
    }
}

TEST(AdventureTexts, DayTextsCountFromTheWeekBase) {
    struct Case {
        int32_t offset, weekBase;
        const char* text;
    };
    // The weekday is the week base reduced to 0..6 plus the offset, with 0 as Sunday; a sum of 7
    // or more reads as next week. For example base -1 becomes 6 and 6 + 3 = 9 gives next week's
    // Tuesday, while INT_MIN reduces to 5 without overflow. Offsets 0 to 2 use the near-day words,
    // and offsets outside 0..6 use the plain count form.
    const Case cases[] = {
        {0, 0, "今日"},
        {1, 3, "明日"},
        {2, 6, "明後日"},
        {3, 0, "水曜日"},
        {6, 0, "土曜日"},
        {3, 5, "来週の月曜日"},
        {6, 1, "来週の日曜日"},
        {4, 10, "来週の日曜日"},
        {3, -1, "来週の火曜日"},
        {5, -13, "土曜日"},
        {3, INT_MIN, "来週の月曜日"},
        {6, INT_MAX, "来週の日曜日"},
        {9, 0, "9日後"},
        {-1, 0, "-1日後"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(AdventureScene::DayText(c.offset, c.weekBase), c.text) << c.offset << " " << c.weekBase;
    }
}

// A statistic from a saved game may be any number; the level stays within the table.
TEST(AdventureTexts, LessonLevelsStayWithinTheirTable) {
    // Levels step by 20 and clamp: below 20 is 0, 20 to 39 is 20, and anything from 40 up, however
    // large, is 40.
    const std::pair<int32_t, int32_t> cases[] = {{0, 0},   {19, 0},       {20, 20},    {39, 20}, {40, 40},
                                                 {64, 40}, {79, 40},      {80, 40},    {-1, 0},  {-20, 0},
                                                 {-45, 0}, {INT_MAX, 40}, {INT_MIN, 0}};
    for (const auto& [value, level] : cases) EXPECT_EQ(AdventureScene::LessonLevel(value), level) << value;
}

class AdventureTest : public SceneTest {
protected:
    // Sets today's slot only, since the place's person is chosen from slot 0's random marker.
    void Visit(int32_t destination, int32_t dayMarker = 0) {
        app.Record().currentSite = destination;
        app.Record().weekdaySlots[0].randomMarker = dayMarker;
        app.EnterAdventure();
    }
    void Frame() { app.UpdateAdventure(); }
    // One press followed by one frame, so the scene reacts to the press before the next check.
    void Choose(int32_t id) {
        PressItem(id);
        Frame();
    }
    // Frames without input until the scene stops adding text, the script read at each.
    void PlayLesson(std::string& shown) {
        // Eight frames cover both training steps and the end of the visit with room to spare;
        // extra frames must add nothing.
        for (int i = 0; i < 8; ++i) {
            NoButtons();
            Frame();
            shown += TakePending();
        }
    }
};

TEST_F(AdventureTest, EnteringShowsThePlaceItsPersonAndItsMenu) {
    Visit(5, kRandomMarker);
    EXPECT_EQ(TakePending(), "<HOME><STXT 1><LBC BG06 CH_L><J InitAdventure.BG06.CH_L><J InitAdventure>");
    // 'L' is variant 76, the same letter as the person picture CH_L.
    EXPECT_EQ(app.Record().variant, 'L');
    EXPECT_EQ(PendingItems(), (MenuItemList::Ids{56, 47}));
    EXPECT_EQ(app.CommandStage(), AdventureScene::kCommands);
    EXPECT_EQ(app.SubState(), AdventureScene::kAtCommands);
}

// A site beyond the eight places: no background, nobody, no items.
TEST_F(AdventureTest, ASiteBeyondThePlacesShowsNothing) {
    Visit(12);
    EXPECT_EQ(TakePending(), "<HOME><STXT 1><LBC  ><J InitAdventure..><J InitAdventure>");
    EXPECT_EQ(app.Record().variant, 0);
    EXPECT_EQ(app.Ui().menuItemList.pending.count, 0);
}

TEST_F(AdventureTest, LeavingEndsTheVisitOnce) {
    Visit(0);
    TakePending();
    Choose(AdventureScene::kLeave);
    const POINT leave = ItemPoint(AdventureScene::kLeave);
    // The frames after the choice hold and then release the button over the item; the exit text
    // must still appear only once.
    SetMouse(leave, 0, MouseRecord::kLeft);
    Frame();
    SetMouse(leave, MouseRecord::kLeft);
    Frame();
    EXPECT_EQ(TakePending(), "<J ExitAdventure.BG01><SP><MODE 3>");
    EXPECT_EQ(app.CommandStage(), GameScene::kMenuFinished);
    EXPECT_FALSE(app.Ui().menuItemList.visible);
}

TEST_F(AdventureTest, APlaceCommandRunsItsLabel) {
    Visit(0);
    TakePending();
    Choose(2);
    EXPECT_EQ(TakePending(), "<J A002><JF SACL00>");
    EXPECT_EQ(app.CommandStage(), AdventureScene::kCommands);
    NoButtons();
    PressRightOffItems();
    Frame();
    // A right press only leaves the lesson menu, so on the command menu it must queue no text.
    EXPECT_EQ(TakePending(), "") << "a right press outside the lesson menu does nothing";
}

TEST_F(AdventureTest, ADateIsOfferedOnAFreeDayAndBookedOnce) {
    for (const bool agreed : {true, false}) {
        SCOPED_TRACE(agreed);
        // The same seed before the expected pick and before the visit makes the scene's own pick
        // draw the same values, which shows entering the place draws none.
        CrtSrand(7);
        const int32_t expectedDay = app.Record().PickFreeWeekday();
        CrtSrand(7);
        Visit(2);
        TakePending();
        Choose(12);
        const int32_t day = app.DayOffset();
        EXPECT_EQ(day, expectedDay);
        ASSERT_GE(day, 1);
        // The slot is marked with the chosen item's id and held as pending until the answer.
        EXPECT_EQ(app.Record().weekdaySlots[static_cast<size_t>(day)].marker, 12);
        EXPECT_EQ(app.Record().weekdaySlots[static_cast<size_t>(day)].pending, 1);
        std::string xday;
        EXPECT_TRUE(app.GetStr("XDAY", xday));
        EXPECT_EQ(xday, AdventureScene::DayText(day, app.Record().weekBase));
        EXPECT_EQ(TakePending(), "<J ConfirmSchedule.BG03><SSTA 1><PF XDAY>ってことでどう？");
        EXPECT_EQ(PendingItems(), (MenuItemList::Ids{45, 46}));

        Choose(agreed ? kMenuYes : kMenuNo);
        const POINT answer = ItemPoint(agreed ? kMenuYes : kMenuNo);
        SetMouse(answer, MouseRecord::kLeft);
        Frame();
        EXPECT_EQ(TakePending(), agreed ? "<J AddSchedule.BG03><SP><MODE 3>" : "<J CancelSchedule.BG03><SP><MODE 3>");
        EXPECT_EQ(app.Record().weekdaySlots[static_cast<size_t>(day)].marker, agreed ? 12 : 0);
        EXPECT_EQ(app.Record().weekdaySlots[static_cast<size_t>(day)].pending, 0);
        EXPECT_EQ(app.CommandStage(), GameScene::kMenuFinished);
        // Clears the booking so the second pass finds the same free days.
        app.Record().weekdaySlots[static_cast<size_t>(day)].marker = 0;
    }
}

TEST_F(AdventureTest, NoFreeDayLeavesTheCommands) {
    // Every slot carries a positive marker, so PickFreeWeekday has no candidate.
    for (WeekdaySlot& slot : app.Record().weekdaySlots) slot.marker = 14;
    Visit(3);
    TakePending();
    Choose(14);
    EXPECT_EQ(TakePending(), "<J BusySchedule.BG04>");
    EXPECT_EQ(app.CommandStage(), AdventureScene::kCommands);
}

TEST_F(AdventureTest, HelpIsAskedThenBookedForTodayOrDeclined) {
    Visit(1);
    TakePending();
    Choose(AdventureScene::kHelp);
    EXPECT_EQ(TakePending(), "<J ConfirmAssistance.BG02><HOME>手伝う？");
    Choose(kMenuNo);
    // Declining redraws the place's commands without leaving the scene.
    EXPECT_EQ(TakePending(), "<HOME><J InitAdventure.BG02.CH_F>");
    EXPECT_EQ(app.CommandStage(), AdventureScene::kCommands);
    EXPECT_EQ(PendingItems(), (MenuItemList::Ids{6, 11, 47}));

    Choose(AdventureScene::kHelp);
    TakePending();
    Choose(kMenuYes);
    EXPECT_EQ(TakePending(), "<MODE 13>");
    // Accepting books today, slot 0, with the item's id 11.
    EXPECT_EQ(app.Record().weekdaySlots[0].marker, 11);
    EXPECT_EQ(app.CommandStage(), GameScene::kMenuFinished);
}

// A lesson: its picture, its text, then without input two steps that may each raise the
// trained statistic by 2 (the label tells which), then the visit ends, once.
TEST_F(AdventureTest, ALessonTrainsInTwoStepsThenEndsTheVisit) {
    Visit(5);
    TakePending();
    Choose(AdventureScene::kLessons);
    EXPECT_EQ(TakePending(), "<HOME><J PrivateCommand>");
    EXPECT_EQ(app.SubState(), AdventureScene::kLessonMenu);
    EXPECT_EQ(PendingItems(), (MenuItemList::Ids{23, 24, 25}));
    PressRightOffItems();
    Frame();
    EXPECT_EQ(TakePending(), "<HOME><J InitAdventure.BG06.CH_M>") << "back to the place's commands";
    EXPECT_EQ(app.SubState(), AdventureScene::kAtCommands);
    Choose(AdventureScene::kLessons);
    TakePending();

    // TEC at 19 sits one step under level 20, so a raise of 2 moves its label from 0 to 20.
    app.Record().params[kStatTec] = 19;
    app.Record().params[kStatExp] = 63;
    Choose(24);  // lesson 5: TEC, then FEL
    EXPECT_EQ(TakePending(), "<J Private5>個人教育5<P>");
    EXPECT_EQ(app.CommandStage(), 24);
    EXPECT_EQ(app.SubState(), 0);

    const StatArray before = app.Record().params;
    std::string shown;
    PlayLesson(shown);
    const StatArray& after = app.Record().params;
    // Each step raises a statistic by 2 or leaves it, so these are 0 or 1.
    const int tec = (after[kStatTec] - before[kStatTec]) / 2;
    const int fel = (after[kStatFel] - before[kStatFel]) / 2;
    // The TEC label's level is taken after its step, which is why it is 20 exactly when it was
    // raised; FEL's level is likewise computed from its final value.
    EXPECT_EQ(shown, FormatText("<J PrivateTEC%02d.%d>個人教育: TEC%02d.%d<P>", tec ? 20 : 0, tec, tec ? 20 : 0, tec) +
                         FormatText("<J PrivateFEL%02d.%d>個人教育: FEL%02d.%d<P>",
                                    AdventureScene::LessonLevel(after[kStatFel]), fel,
                                    AdventureScene::LessonLevel(after[kStatFel]), fel) +
                         "<SP><MODE 3>");
    EXPECT_EQ(after[kStatExp], 63) << "only the trained statistics change";
    EXPECT_EQ(app.SubState(), 3);
}

// A lesson whose picture the archive lacks shows none, not the picture of the lesson before.
TEST_F(AdventureTest, ALessonWithoutAPictureShowsNone) {
    TestDirectDraw dd;
    // Gives the lesson picture a surface first, so a stale picture would be visible if choosing
    // the lesson did not clear it.
    ASSERT_TRUE(MakeSurface(app.LessonPicture(), dd.get(), 8, 8, 32));
    Visit(5);
    Choose(AdventureScene::kLessons);
    Choose(24);
    EXPECT_EQ(app.LessonPicture().Interface(), nullptr);
    app.LessonPicture().Release();  // before the DirectDraw object goes
}

TEST_F(AdventureTest, TheLessonsOfDestination4AreTheFirstThree) {
    Visit(4, kRandomMarker);
    TakePending();
    Choose(AdventureScene::kLessons);
    EXPECT_EQ(PendingItems(), (MenuItemList::Ids{20, 21, 22}));
}

TEST_F(AdventureTest, TheMenuComesBackAfterAPrivateEventThatDidNotHappen) {
    Visit(7);
    TakePending();
    Choose(AdventureScene::kLeave);
    TakePending();
    // Called as if the private event after leaving did not take place; it must restore place 7's
    // commands and menu.
    app.ShowAdventureMenu();
    EXPECT_EQ(TakePending(), "<HOME><J InitAdventure.BG08.CH_J>");
    EXPECT_EQ(app.CommandStage(), AdventureScene::kCommands);
    EXPECT_EQ(PendingItems(), (MenuItemList::Ids{10, 18, 47, 19}));
}

}  // namespace
