// The map module's modes, daily set-up and command ids on the game object, without a
// display (its pictures are the picture tests').

#include "game/map/map_module.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "engine/script/recording_layout.h"
#include "game/game_app.h"
#include "game/map/map_names.h"
#include "game/map/state/map_events.h"
#include "tests/support/test_support.h"

namespace {

// Each test gets its own GameApp over a RecordingLayout inside a scoped working directory. Members
// are built in declaration order, so layout exists before app, which is built with it.
class MapModuleTest : public ::testing::Test {
protected:
    // Every test starts from the characters as ResetCharacters leaves them, so plans and occupants
    // set by one test cannot reach the next.
    void SetUp() override { app.ResetCharacters(); }

    SavedGameRecord& Record() { return app.Record(); }
    // Returns the whole pending text as a std::string, so assertions compare everything still
    // queued, including text that was there before the call under test.
    std::string Pending() { return app.Pending().Str(); }
    // Runs a script to its end, as the frame's runs would.
    void Run(const std::string& text) {
        app.Pending().Append(text);
        // At most 50 runs of 500 each, stopping once nothing is pending; the bound keeps a script
        // that never empties from hanging the test.
        for (int i = 0; i < 50 && !app.Pending().Empty(); ++i) app.TextWindow::Run(500.0, kStatusEndOfText);
    }
    // An event definition for one site with "*" as weekdays and phases. The tests rely on it being
    // scheduled whatever the calendar's weekday and phase are.
    EventDefinition Anywhere(int32_t site) {
        EventDefinition d;
        d.site = site;
        d.weekdays = "*";
        d.phases = "*";
        return d;
    }

    // Declared first so the working directory is in place before the app is built and stays until
    // after it is destroyed.
    ScopedWorkDir workDir;
    RecordingLayout layout;
    GameApp app{layout};
};

TEST_F(MapModuleTest, EnteringTheMapSchedulesTheDayAndPlacesTheCharacters) {
    // Defines the event A_05 at site 2 and activates entry 5, so the day's schedule has an event
    // to place at that site.
    DefineEvent(Record().events, "A_05", Anywhere(2));
    ActivateEvent(Record().events, 5);
    app.Characters().SetPlan("C1", 1, "9", {});
    // State that EnterMap must clear: a phase that picks the schedule slot, a shown page (2) and
    // an open area (OnOareTag(4)).
    Record().calendar.phase = 1;
    Record().mapPage = 2;
    app.OnOareTag(4);
    // The existing "<P>" stays in front: EnterMap appends its jump rather than replacing the
    // pending text.
    app.Pending().Assign("<P>");

    EXPECT_TRUE(app.EnterMap());
    EXPECT_EQ(Pending(), "<P><J InitMap>");
    EXPECT_EQ(Record().mapPage, -1);
    EXPECT_EQ(app.OpenArea(), -1);
    EXPECT_EQ(Record().calendar.mapDays, 1);
    // The schedule holds three slots per site, indexed site * 3 + phase. Site 2 in phase 1 is slot
    // 7.
    EXPECT_EQ(Record().siteSchedule[2 * 3 + 1].eventId, 5);
    EXPECT_EQ(Record().siteSchedule[2 * 3 + 1].startMark, 1);
    // Plan "9" puts the character in occupants[8], one below the digit, just as plan "7" fills
    // occupants[6] in the saved-characters test.
    EXPECT_EQ(app.Characters().occupants[8], 16 + 2);

    // Every entry counts: twice on the same day is two map days.
    app.InitMap();
    EXPECT_EQ(Record().calendar.mapDays, 2);
}

TEST_F(MapModuleTest, TheEventStartJumpsToTheMeetingOfTheSiteThenToInitEvent) {
    // The meeting label is "A_" followed by the occupant value in decimal: 16 * 2 + 7 = 39 gives
    // A_39, and -2 gives A_-2.
    app.Characters().occupants[4] = 16 * 2 + 7;
    app.Characters().occupants[5] = -2;
    const struct {
        int32_t site;
        std::string text;
    } cases[] = {
        {4, "<HOME><LOCK 16><LWP><LBSS><SEVENT A_39 2><J A_39><J InitEvent>"},
        {5, "<HOME><LOCK 16><LWP><LBSS><SEVENT A_-2 2><J A_-2><J InitEvent>"},
        {6, "<HOME><LOCK 16><LWP><LBSS><SEVENT A_-1 2><J A_-1><J InitEvent>"},
        {-1, "<HOME><LOCK 16><LWP><LBSS><J InitEvent>"},
    };
    // Pending is cleared first, so each case compares only what EnterEventStart wrote. Site 6
    // keeps the reset occupant and yields A_-1. Site -1 gets no meeting jump at all.
    for (const auto& c : cases) {
        app.Pending().Clear();
        Record().currentSite = c.site;
        EXPECT_TRUE(app.EnterEventStart());
        EXPECT_EQ(Pending(), c.text) << c.site;
    }
}

TEST_F(MapModuleTest, AMeetingEventIsCompletedAndItsLabelRunWhenTheSiteIsEntered) {
    // Both labels go into the script archive. Only MET can be set, because the meeting's jump
    // comes before the jump to InitEvent.
    app.ScriptArchive().WriteString("A_18", "<EVAL MET=1>");
    app.ScriptArchive().WriteString("InitEvent", "<EVAL DONE=1>");
    DefineEvent(Record().events, "A_18", Anywhere(3));
    ActivateEvent(Record().events, 18);
    app.Characters().occupants[3] = 18;
    Record().currentSite = 3;
    app.EnterEventStart();
    // An empty append simply runs the text that EnterEventStart queued.
    Run("");
    int32_t met = 0, done = 0;
    EXPECT_TRUE(app.GetInt("MET", met));
    EXPECT_EQ(met, 1);
    // The meeting's jump drops the rest of the text: content ends a meeting with InitEvent.
    EXPECT_FALSE(app.GetInt("DONE", done));
    // Completing the meeting counts entry 18 as done once and takes it off the active list, which
    // drops from one entry to none.
    EXPECT_EQ(Record().events.entries[18].doneCount, 1);
    EXPECT_EQ(Record().events.activeCount, 0);
}

TEST_F(MapModuleTest, ArrivalAtASiteSwitchesToTheEventAfter128Frames) {
    // Site 6 exists and -1 is no site. Both must switch after exactly 128 frames; only the valid
    // site moves the marker.
    for (int32_t site : {6, -1}) {
        Record().currentSite = site;
        app.SetModeNow(kModeSite);
        // "<OLD>" ends up last in the expected text: the site's text is put in front of what was
        // already pending.
        app.Pending().Assign("<OLD>");
        EXPECT_TRUE(app.EnterSite());
        // Entering sets the marker to frame 61. For a real site it reaches 67 by the 127th frame;
        // without a site it stays at 61.
        EXPECT_EQ(app.MarkerFrame(), 61);
        for (int frame = 1; frame < 128; ++frame) app.UpdateSite();
        EXPECT_EQ(app.Mode(), kModeSite) << site;
        EXPECT_EQ(app.MarkerFrame(), site >= 0 ? 67 : 61) << site;
        // The 128th update is the one that changes the mode to event start.
        app.UpdateSite();
        EXPECT_EQ(app.Mode(), kModeEventStart) << site;
        EXPECT_EQ(Pending(), "<HOME><LOCK 16><LWP MCBASE2><LOCK 40><LWP><LBS><OLD>") << site;
    }
}

TEST_F(MapModuleTest, CommandIdsOfTheMapStepTheCalendarShowPagesAndEnterTheSite) {
    CalendarRecord& calendar = Record().calendar;
    calendar = SetCalendarDate(5, 2, 30, 0, 0, 9);
    // Id 1 steps the phase. This first step also rolls into the next turn (turn 10, day 0, month
    // 1, second 0). The second step only moves the phase from 0 to 1.
    EXPECT_TRUE(app.OnMapCommand(1));
    EXPECT_EQ(calendar.phase, 0);
    EXPECT_EQ(calendar.day, 0);
    EXPECT_EQ(calendar.month, 1);
    EXPECT_EQ(calendar.turn, 10);
    EXPECT_EQ(calendar.second, 0);
    app.OnMapCommand(1);
    EXPECT_EQ(calendar.phase, 1);
    EXPECT_EQ(calendar.turn, 10);
    // From phase 1, id 1008 goes to phase 0 of the next turn, and the day advances with it.
    app.OnMapCommand(1008);
    EXPECT_EQ(calendar.phase, 0);
    EXPECT_EQ(calendar.turn, 11);
    EXPECT_EQ(calendar.day, 1);

    // Ids 2 to 4 show pages 0 to 2 (id minus 2), and id 5 hides the page with -1.
    for (int32_t id : {2, 3, 4}) {
        app.OnMapCommand(id);
        EXPECT_EQ(Record().mapPage, id - 2);
    }
    app.OnMapCommand(5);
    EXPECT_EQ(Record().mapPage, -1);

    Record().currentSite = 1;
    app.Pending().Clear();
    // Id 11 enters the current site. Site 1 has no occupant set, so the meeting label is A_-1.
    app.OnMapCommand(11);
    EXPECT_EQ(app.Mode(), kModeEventStart);
    EXPECT_EQ(Pending(), "<HOME><LOCK 16><LWP><LBSS><SEVENT A_-1 2><J A_-1><J InitEvent>");
}

// The ids that read the command bar: its return item (the profile button takes every id,
// the quit item turns 14 into a return to the title), the pause after a calendar step, the
// page buttons' faces; ids the map does not know are the title commands.
TEST_F(MapModuleTest, CommandIdsOfTheMapReadTheCommandBar) {
    CommandBar& bar = app.Ui().commandBar;
    // Replaces the bar's items with fresh ButtonItems carrying the given ids and labels, in order.
    const auto items = [&bar](std::vector<std::pair<int32_t, int32_t>> idsAndLabels) {
        bar.items.assign(idsAndLabels.size(), ButtonItem{});
        for (size_t i = 0; i < idsAndLabels.size(); ++i) {
            bar.items[i].id = idsAndLabels[i].first;
            bar.items[i].label = idsAndLabels[i].second;
        }
    };
    CalendarRecord& calendar = Record().calendar;
    calendar = SetCalendarDate(0, 0, 3, 0, 0, 0);
    items({{1, 1}, {1008, 8}, {37, 37}});
    // The cancel item is id 37 here, and that item makes the map ignore the step. Pointing the
    // cancel index at id 1 lets the step happen and sets a 60-frame delay.
    bar.cancelIndex = 2;
    app.OnMapCommand(1);
    EXPECT_EQ(calendar.phase, 0) << "the profile view takes the id";
    EXPECT_EQ(bar.delay, 0);
    bar.cancelIndex = 0;
    app.OnMapCommand(1);
    EXPECT_EQ(calendar.phase, 1);
    EXPECT_EQ(bar.delay, 60);
    // Cleared so that the next assertion shows 1008 setting the delay by itself.
    bar.delay = 0;
    app.OnMapCommand(1008);
    EXPECT_EQ(calendar.turn, 1);
    EXPECT_EQ(bar.delay, 60);

    items({{12, 12}, {18, 18}});
    // The cancel item is 18. What comes before it decides id 14: item 12 yields nothing, while
    // item 3 yields "<MODE 2>".
    bar.cancelIndex = 1;
    app.Pending().Clear();
    app.OnMapCommand(14);
    EXPECT_EQ(Pending(), "") << "a load item before it names a slot";
    items({{3, 3}, {18, 18}});
    app.OnMapCommand(14);
    EXPECT_EQ(Pending(), "<MODE 2>");
    app.Pending().Clear();
    // Ids 15, 19 and 37 write nothing on the map. Id 10 is not a map id and falls through to the
    // title's command.
    for (int32_t id : {15, 19, 37}) app.OnMapCommand(id);
    EXPECT_EQ(Pending(), "");
    app.OnMapCommand(10);
    EXPECT_EQ(Pending(), "<CAL 0 0 0 0 0 0><J InitPrologue>") << "the title's prologue";

    items({{1, 1}, {5, 5}, {2, 2}, {3, 3}, {4, 4}});
    bar.cancelIndex = 0;
    // Reads each item's toggled flag, in bar order.
    const auto toggled = [&bar] {
        std::vector<bool> flags;
        for (const ButtonItem& item : bar.items) flags.push_back(item.toggled);
        return flags;
    };
    // Id 3 toggles only the item with id 3, and id 5 clears every toggle.
    app.OnMapCommand(3);
    EXPECT_EQ(toggled(), (std::vector<bool>{false, false, false, true, false}));
    app.OnMapCommand(5);
    EXPECT_EQ(toggled(), (std::vector<bool>{false, false, false, false, false}));
    items({{1, 1}, {5, 5}, {2, 2}, {3, 3}});
    // With no item of id 4, id 4 toggles nothing.
    app.OnMapCommand(4);
    EXPECT_EQ(toggled(), (std::vector<bool>{false, false, false, false})) << "the third page button is missing";
    app.OnMapCommand(2);
    EXPECT_EQ(toggled(), (std::vector<bool>{false, false, true, false}));
    // The item with id 2 now carries label 9. The test pins that the page buttons are then not
    // found, so id 2 toggles nothing.
    items({{1, 1}, {5, 5}, {2, 9}, {3, 3}, {4, 4}});
    app.OnMapCommand(2);
    EXPECT_EQ(toggled(), (std::vector<bool>(5, false))) << "no page buttons without the label 2";
}

// At a site: 14 leaves for the title from the quit item; 1007 talks about the topic of the
// bar's button under the pointer, removes it and closes the bar, or leaves without one.
TEST_F(MapModuleTest, CommandIdsAtASiteReadTheCommandBar) {
    CommandBar& bar = app.Ui().commandBar;
    // Two items, the second with id 18. The cancel index picks which of them id 14 reads: item 18
    // returns to the title, while item 0 (id 0) writes nothing.
    bar.items.assign(2, ButtonItem{});
    bar.items[1].id = 18;
    bar.cancelIndex = 1;
    app.OnEventCommand(14);
    EXPECT_EQ(Pending(), "<MODE 2>");
    bar.cancelIndex = 0;
    app.Pending().Clear();
    app.OnEventCommand(14);
    EXPECT_EQ(Pending(), "");

    app.Characters().AddTopic("D", "TALK1", "HELP1");
    app.Characters().AddTopic("D", "TALK2", "HELP2");
    // Occupant 16 + 3 at the current site makes character 3 the one met, whose topics the later
    // assertion reads.
    app.Characters().occupants[2] = 16 + 3;
    Record().currentSite = 2;
    bar.state = ButtonList::kOpen;
    bar.result = 7;
    // Hover index 1 selects topics[0] (TALK1). That topic is removed, the bar's result is reset to
    // 0 and the bar starts closing.
    bar.hoverIndex = 1;
    app.OnEventCommand(1007);
    EXPECT_EQ(Pending(), "<HELP><J \"TALK1\">");
    EXPECT_EQ(LabelText(app.Characters()[3].topics[0].topic), "TALK2");
    EXPECT_EQ(bar.result, 0);
    EXPECT_EQ(bar.state, ButtonList::kClosing);
    // After the removal only one topic is left. Hover values 0, 7 and INT_MIN match no topic and
    // just return to the map.
    for (int32_t hover : {0, 7, INT_MIN}) {
        app.Pending().Clear();
        bar.hoverIndex = hover;
        app.OnEventCommand(1007);
        EXPECT_EQ(Pending(), "<MODE 3>") << hover;
    }
    app.Characters().occupants[2] = -1;
    bar.hoverIndex = 1;
    app.Pending().Clear();
    app.OnEventCommand(1007);
    EXPECT_EQ(Pending(), "<MODE 3>") << "nobody is met here";
}

TEST_F(MapModuleTest, CommandIdsAtASiteLeaveOrStay) {
    // Ids 18, 19 and 1006 all leave for the map with "<MODE 3>".
    for (int32_t id : {18, 19, 1006}) {
        app.Pending().Clear();
        app.OnEventCommand(id);
        EXPECT_EQ(Pending(), "<MODE 3>") << id;
    }
    // Staying jumps to the phase's label; a phase outside the day's three (a script's) has
    // none, and the map comes back.
    const struct {
        int32_t phase;
        const char* text;
    } stays[] = {{0, "<J STAYHERE_A>"}, {2, "<J STAYHERE_C>"}, {-3, "<MODE 3>"}, {3, "<MODE 3>"}, {-65, "<MODE 3>"}};
    for (const auto& stay : stays) {
        SCOPED_TRACE(stay.phase);
        Record().calendar.phase = stay.phase;
        app.Pending().Clear();
        // The mode is reset to the map before each case, so every case must switch to event start,
        // even when the text it writes returns to the map.
        app.SetModeNow(kModeMap);
        app.OnEventCommand(1008);
        EXPECT_EQ(app.Mode(), kModeEventStart);
        EXPECT_EQ(Pending(), stay.text);
    }
    app.Pending().Clear();
    // Id 42 is unknown at a site and writes nothing.
    app.OnEventCommand(42);
    EXPECT_EQ(Pending(), "");
}

TEST_F(MapModuleTest, TopicHelpJumpsToTheHelpLabelOfTheCharacterMetHere) {
    // "HELP 1" has a space, and the assertion shows the jump quotes the label whole.
    app.Characters().AddTopic("D", "TALK1", "HELP 1");
    app.Characters().AddTopic("D", "TALK2", "HELP2");
    app.Characters().occupants[2] = 16 + 3;
    Record().currentSite = 2;
    // The index counts from 1: 2 gives the second topic's help and 1 the first's. Indexes 0, 7 and
    // INT_MIN write nothing.
    app.ShowMapCommandHelp(2);
    EXPECT_EQ(Pending(), "<HELP><J \"HELP2\">");
    app.Pending().Clear();
    app.ShowMapCommandHelp(1);
    EXPECT_EQ(Pending(), "<HELP><J \"HELP 1\">");
    for (int32_t index : {0, 7, INT_MIN}) {
        app.Pending().Clear();
        app.ShowMapCommandHelp(index);
        EXPECT_EQ(Pending(), "") << index;
    }
    // Neither an occupant of -2 nor a current site of -1 gives a character to help with.
    app.Characters().occupants[2] = -2;
    app.ShowMapCommandHelp(1);
    Record().currentSite = -1;
    app.ShowMapCommandHelp(1);
    EXPECT_EQ(Pending(), "");
}

TEST_F(MapModuleTest, AreaCommandsSetTheOpenArea) {
    // The open area is one below the tag: 5 gives 4, and 0 gives -1. The test pins INT_MIN coming
    // back as INT_MAX.
    app.OnOareTag(5);
    EXPECT_EQ(app.OpenArea(), 4);
    // OnCareTag(0) leaves the open area at 4, while OnCareTag(2) sets it to 1.
    app.OnCareTag(0);
    EXPECT_EQ(app.OpenArea(), 4);
    app.OnCareTag(2);
    EXPECT_EQ(app.OpenArea(), 1);
    app.OnOareTag(0);
    EXPECT_EQ(app.OpenArea(), -1);
    app.OnOareTag(INT_MIN);
    EXPECT_EQ(app.OpenArea(), INT_MAX);
}

// The clouds fade by direction: a fade in from a negative level waits, then rises to 255.
TEST_F(MapModuleTest, CloudsFadeInFromADelayAndOutToNothing) {
    CloudLevel& cloud = app.Cloud();
    // Each Step adds 32. From -256 the level reaches 0 after 8 steps and 224 after 15. The 16th
    // step is held at 255 and the step is set to 0.
    cloud.level = -256;
    cloud.step = 32;
    std::vector<int32_t> levels;
    for (int frame = 0; frame < 17; ++frame) {
        cloud.Step();
        levels.push_back(cloud.level);
    }
    EXPECT_EQ(levels, (std::vector<int32_t>{-224, -192, -160, -128, -96, -64, -32, 0, 32, 64, 96, 128, 160, 192, 224,
                                            255, 255}));
    EXPECT_EQ(cloud.step, 0);
    app.OnClouTag(-32, 256, 9);
    for (int frame = 0; frame < 9; ++frame) cloud.Step();
    EXPECT_EQ(cloud.level, 0);
    EXPECT_EQ(cloud.step, 0);
    // With these arguments one Step gives 300, above 255. Passing INT_MAX for all three still ends
    // at 255.
    app.OnClouTag(0, 300, 0);
    cloud.Step();
    EXPECT_EQ(cloud.level, 300);
    app.OnClouTag(INT_MAX, INT_MAX, 0);
    cloud.Step();
    EXPECT_EQ(cloud.level, 255);
}

TEST_F(MapModuleTest, FacesShowAndHideOnTheirIcons) {
    EXPECT_TRUE(app.OnFaceTag(0, 110, 0, true));
    const MapIcon& first = app.Icons()[0];
    EXPECT_EQ(first.face, 110);
    EXPECT_EQ(first.step, 1);
    EXPECT_TRUE(first.blinkEnabled);
    // Starting from level 8, the hiding call below leaves the level at 9 and the step at -1.
    app.Icons()[0].level = 8;
    app.OnFaceTag(0, 0, -1, false);
    EXPECT_EQ(first.level, 9);
    EXPECT_EQ(first.step, -1);
    // Icon indexes 6 and -1 are refused; 0 to 5 are the indexes the test uses.
    EXPECT_FALSE(app.OnFaceTag(6, 101, 8, false));
    EXPECT_FALSE(app.OnFaceTag(-1, 101, 8, false));
    // EnterMap clears the faces and places icon i at y = 150 + 58 * i, so icon 5 sits at 440.
    app.EnterMap();
    EXPECT_EQ(first.face, 0);
    EXPECT_EQ(app.Icons()[5].y, 150 + 58 * 5);
}

TEST(MapNames, LetterTablesReadTheirFirstEntryOutsideTheirEightEntries) {
    const struct {
        int64_t index;
        char phase, room;
        int32_t cloud;
    } cases[] = {
        {0, 'A', 'A', 1}, {1, 'B', 'B', 2}, {2, 'C', 'C', 0},  {4, 'E', 'E', 3},
        {7, 'F', 'D', 3}, {8, 'A', 'A', 1}, {-1, 'A', 'A', 1}, {WeatherIndex(INT_MAX, INT_MAX), 'A', 'A', 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PhaseLetter(c.index), c.phase) << c.index;
        EXPECT_EQ(RoomLetter(c.index), c.room) << c.index;
        EXPECT_EQ(CloudTextureOf(c.index), c.cloud) << c.index;
    }
    EXPECT_EQ(WeatherIndex(2, 1), 6);
    // The product is taken in 64 bits, so INT_MIN inputs give 5 * INT_MIN without wrapping.
    EXPECT_EQ(WeatherIndex(INT_MIN, INT_MIN), 5 * int64_t{INT_MIN});
}

// The date check sums the time in 64 bits: a change whose 32-bit sum would wrap to 0 still
// brings the day's picture.
TEST_F(MapModuleTest, TheDateCheckSeesAChangeWhoseThirtyTwoBitSumIsZero) {
    app.OnOareTag(1);  // an area open: the date check runs whatever the command bar does
    app.UpdateMap();
    EXPECT_EQ(app.CalendarLayer().fade.step, 0) << "the date has not changed";
    CalendarRecord& calendar = Record().calendar;
    calendar.turn = -1193047;  // 1800 x 1193047 - second is exactly 2^32
    calendar.second = -2147482696;
    app.UpdateMap();
    EXPECT_EQ(app.CalendarLayer().fade.step, 1);
    EXPECT_EQ(app.CalendarLayer().fade.level, -39) << "started at -40, one frame ago";
}

// A tag that runs the text window from inside the runner (LBS) leaves the rest of the
// text to run, in order.
TEST_F(MapModuleTest, TheNestedRunOfLbsLeavesTheRestOfTheTextToRun) {
    app.SetStr("BSTEXT", "XY");
    app.Pending().Assign("ab<LBS>cdef");
    // A small budget of 3 per run makes the text take several runs, so the rest must survive the
    // nested run that LBS starts.
    for (int i = 0; i < 50 && !app.Pending().Empty(); ++i) app.TextWindow::Run(3.0, kStatusEndOfText);
    std::string drawn;
    // Only character events count, in drawing order, so XY has to appear between "ab" and "cdef".
    for (const RecordingLayout::Event& event : layout.Events()) {
        if (event.kind == RecordingLayout::Kind::Character) drawn += event.text;
    }
    EXPECT_EQ(drawn, "abXYcdef");
    EXPECT_TRUE(app.Pending().Empty());
}

TEST_F(MapModuleTest, SavedCharactersComeBackWithTheirDistribution) {
    app.Characters().SetPlan("B0", 0, "7", {});
    app.InitMap();
    EXPECT_EQ(app.Characters().occupants[6], 1);
    ASSERT_TRUE(app.SaveCharacters(app.VariableStore()));
    app.ResetCharacters();
    ASSERT_TRUE(app.LoadCharacters(app.VariableStore()));
    // A new plan set after the load does not apply to the first InitMap, which shows the loaded
    // distribution in occupants[6]. The second InitMap follows the new plan into occupants[8].
    app.Characters().SetPlan("B0", 0, "9", {});
    app.InitMap();
    EXPECT_EQ(app.Characters().occupants[6], 1);
    app.InitMap();
    EXPECT_EQ(app.Characters().occupants[8], 1);
}

}  // namespace
