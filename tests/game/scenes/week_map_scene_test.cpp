/*
 * Checks the week map scene through the shared scene fixture. DoSchedule picks the day's path: the
 * ending, an ordinary page with the system menu, a holiday, or a scheduled move. UpdateWeekMap
 * handles hovering, clicks and the system menu's save, load, quit and information stages.
 * UpdateWeekMapMove drives the mode-12 icon move that OnImapTag, MapAnimation or a scheduled day
 * starts. Each test reads the script text the scene appends to the pending buffer, mostly through
 * TakePending, along with the stage, mode and icon fields the app exposes. Save failures are
 * forced by making a folder where a slot file would be written.
 */
#include "game/scenes/week_map_scene.h"

#include <sys/stat.h>

#include "tests/game/scenes/scene_fixture.h"

namespace {

// The ids the system menu offers, in item order. PendingItems is compared with this each time the
// scene returns to the menu.
const MenuItemList::Ids kSystemItems = {66, 58, 29, 47, 28, 57};
// In the tests below, an id is the slot number plus 31: 33 is slot 2, 34 is slot 3, 35 is slot 4
// and 36 is slot 5.
const MenuItemList::Ids kSlotItems = {32, 33, 34, 35, 36, 37};
// Shown whenever the slot list opens, including after a right press steps back from a
// confirmation.
constexpr char kSlotListText[] = "<STXT 1><HOME>スロットを選択してください。";

class WeekMapTest : public SceneTest {
protected:
    // The day's town map page of the phase, with the system menu.
    void StartDay(int32_t phase = 0) {
        app.Record().calendar.phase = phase;
        // Marker 0 on the first weekday slot is an ordinary day. kHolidayMarker gives the holiday
        // path and 12 a scheduled activity.
        app.Record().weekdaySlots[0].marker = 0;
        app.DoSchedule();
        // The page text is discarded, so each test starts from an empty pending buffer.
        TakePending();
    }
    void Frame() { app.UpdateWeekMap(); }
    void Choose(int32_t id) {
        PressItem(id);
        Frame();
    }
    void FrameWithoutButtons() {
        NoButtons();
        Frame();
    }
    // The mode-12 update run n times.
    void MoveFrames(int n) {
        for (int i = 0; i < n; ++i) app.UpdateWeekMapMove();
    }
    static POINT Centre(int32_t destination) {
        // The destination index is cast to size_t and not checked, so only destinations inside the
        // table may be passed.
        const RECT& r = WeekMapScene::Destinations()[static_cast<size_t>(destination)].hit;
        // The integer midpoint of the hit box, so a SetMouse at this point lands inside it for the
        // hover and click tests.
        return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
};

TEST_F(WeekMapTest, AfterTheLastMonthTheDayGoesToTheEnding) {
    // Year 1 is past the last month. DoSchedule appends only the mode switch, draws no page, and
    // goes straight to kDayOver.
    app.Record().calendar.year = 1;
    app.DoSchedule();
    EXPECT_EQ(TakePending(), "<MODE 5>");
    EXPECT_EQ(app.WeekMapStage(), WeekMapScene::kDayOver);
}

TEST_F(WeekMapTest, AnOrdinaryDayShowsThePageOfThePhaseWithTheSystemMenu) {
    // Phase 0 loads MAP01 with stage kPage0, while phases 1 and 2 share MAP02 with kPage1. Every
    // run also clears a set pageWait and resets the hover to kNoDestination.
    for (const int32_t phase : {0, 1, 2}) {
        SCOPED_TRACE(phase);
        app.Record().calendar.phase = phase;
        app.Record().weekdaySlots[0].marker = 0;
        app.Panel().pageWait = true;
        app.DoSchedule();
        EXPECT_EQ(TakePending(), phase == 0 ? "<STGE 0><LBC MAP01><J InitMap>" : "<STGE 0><LBC MAP02><J InitMap>");
        EXPECT_EQ(app.WeekMapStage(), phase == 0 ? WeekMapScene::kPage0 : WeekMapScene::kPage1);
        EXPECT_TRUE(app.ChoicesEnabled());
        EXPECT_EQ(app.HoveredDestination(), WeekMapScene::kNoDestination);
        EXPECT_EQ(PendingItems(), kSystemItems);
        EXPECT_FALSE(app.Panel().pageWait);
    }
}

TEST_F(WeekMapTest, AHolidayPlaysItsTextThenTheAcceptedEvent) {
    struct Case {
        int32_t event;
        const char* text;
        int32_t stageAfter;
    };
    // Each case sets the holiday's accepted event in sceneWords[2]. Event 0 ends the day with
    // <SD><MODE 3>. Event 40 jumps to EV40 and waits in kEventPlaying. Event 5 switches to mode 6.
    for (const Case c :
         {Case{0, "<SD><MODE 3>", WeekMapScene::kDayOver}, Case{40, "<J EV40>", WeekMapScene::kEventPlaying},
          Case{5, "<MODE 6>", WeekMapScene::kDayOver}}) {
        SCOPED_TRACE(c.event);
        app.Record().weekdaySlots[0].marker = kHolidayMarker;
        app.Record().sceneWords[2] = c.event;
        app.DoSchedule();
        EXPECT_EQ(TakePending(), "<STGE 0><LBC MAP01><J InitMap>");
        EXPECT_EQ(app.WeekMapStage(), WeekMapScene::kHoliday);
        EXPECT_EQ(app.Ui().menuItemList.pending.count, 0) << "no system menu on a holiday";
        // Text still pending holds the stage. The scene moves on only once the script buffer has
        // been consumed.
        app.Pending().Append("still playing");
        Frame();
        EXPECT_EQ(app.WeekMapStage(), WeekMapScene::kHoliday) << "each stage waits for the script";
        TakePending();
        // The first frame with an empty buffer plays the holiday message, and the next frame plays
        // the event's text.
        Frame();
        EXPECT_EQ(TakePending(), "<HOME><STXT 1><J Holiday>今日は休日です。<P>");
        Frame();
        EXPECT_EQ(TakePending(), c.text);
        EXPECT_EQ(app.WeekMapStage(), c.stageAfter);
        // Only event 40 needs this extra frame to end the day. The other cases have already
        // finished, so they append nothing.
        Frame();
        EXPECT_EQ(TakePending(), c.event == 40 ? "<SD><MODE 3>" : "") << "after the event, the next day";
    }
}

// The day's activity moves the map to its place (the schedule row's location), then mode 13.
TEST_F(WeekMapTest, AScheduledDayMovesToTheActivityAndItsScene) {
    // The app is put in the map mode first. The move then records kModeSchedule as its target and
    // DoSchedule as the label to jump to on arrival.
    app.SetModeNow(kModeMap);
    app.Record().weekdaySlots[0].marker = 12;  // row 1: location 2
    app.Record().calendar.phase = 1;
    app.DoSchedule();
    EXPECT_EQ(TakePending(), "<STXT 0><LBCF MAP02><STGE 0><STXT 0><SSTA 0>");
    EXPECT_EQ(app.PendingMode(), kModeWeekMapMove);
    EXPECT_EQ(app.TargetMode(), kModeSchedule);
    EXPECT_EQ(app.MoveLabel(), "DoSchedule");
    // On page 1 the icon is the location plus four: location 2 gives 6 here. OnImapTag(3, 1) gives
    // 7 and MapAnimation(2, page 1) gives 6.
    EXPECT_EQ(app.IconDestination(), 6);
    EXPECT_EQ(app.WeekMapStage(), WeekMapScene::kMovePage1);
}

TEST_F(WeekMapTest, HoveringADestinationAnimatesItsIconAndALeftPressGoesThere) {
    StartDay(1);
    SetMouse(Centre(6), 0);
    Frame();
    EXPECT_EQ(TakePending(), "<STXT 0>");
    EXPECT_EQ(app.HoveredDestination(), 6);
    EXPECT_EQ(app.IconDestination(), 6);
    // Hovering starts the icon with a countdown of 8 and frame 50. The countdown reaches 0 after 3
    // * 8 frames, and then the destination's Symbol label and its message are appended.
    EXPECT_EQ(app.IconCountdown(), 8);
    EXPECT_EQ(app.IconFrame(), 50);
    for (int i = 0; i < 3 * 8; ++i) Frame();
    EXPECT_EQ(app.IconCountdown(), 0);
    EXPECT_EQ(TakePending(), "<HOME><STI 67><STXT 1><J Symbol6>Animation Complete! (6)");
    // A point outside every hit box sets the hover back to kNoDestination and appends <STXT 0>
    // again.
    SetMouse(POINT{20, 20}, 0);
    Frame();
    EXPECT_EQ(TakePending(), "<STXT 0>");
    EXPECT_EQ(app.HoveredDestination(), WeekMapScene::kNoDestination);

    // A left press inside destination 5 stores it as currentSite, requests the adventure mode,
    // ends the day and disables choices.
    SetMouse(Centre(5), MouseRecord::kLeft);
    Frame();
    EXPECT_EQ(app.Record().currentSite, 5);
    EXPECT_EQ(app.PendingMode(), kModeAdventure);
    EXPECT_EQ(app.WeekMapStage(), WeekMapScene::kDayOver);
    EXPECT_FALSE(app.ChoicesEnabled());
}

TEST_F(WeekMapTest, QuickSaveWritesSlotZeroOrSaysItCouldNot) {
    StartDay();
    Choose(WeekMapScene::kQuickSave);
    EXPECT_EQ(TakePending(), "<STXT 1><HOME>クイックセーブしました。<MODE 3>");
    EXPECT_FALSE(app.Slots().IsSlotEmpty(0));
    EXPECT_EQ(app.MenuStage(), GameScene::kMenuFinished);

    // A folder in the slot file's place: the save cannot be written.
    ASSERT_EQ(std::remove("Save0.TDA"), 0);
    ASSERT_EQ(mkdir("Save0.TDA", 0755), 0);
    StartDay();
    // The same choice with the slot file replaced by a folder. The failure text still ends with
    // <MODE 3>, so the day goes on either way.
    Choose(WeekMapScene::kQuickSave);
    EXPECT_EQ(TakePending(), "<STXT 1><HOME>クイックセーブできませんでした。<MODE 3>");
}

TEST_F(WeekMapTest, SavingAsksAboutTheSlotAndSaysWhenItFailed) {
    StartDay();
    Choose(WeekMapScene::kSave);
    EXPECT_EQ(TakePending(), kSlotListText);
    EXPECT_EQ(PendingItems(), kSlotItems);
    Choose(33);
    EXPECT_EQ(TakePending(),
              "<HOME>" + app.Slots().SaveSlotCaption(2, false) + "このデータを上書きします。<BR>よろしいですか？");
    // A right press off the items steps back to the list, while the menu stage stays kSave.
    PressRightOffItems();
    Frame();
    EXPECT_EQ(TakePending(), kSlotListText) << "back to the save list";
    EXPECT_EQ(app.MenuStage(), WeekMapScene::kSave);

    // The folder named Save3.TDA makes slot 3 (id 34) unwritable. Yes then reports the failure and
    // offers the list again, with no mode change.
    ASSERT_EQ(mkdir("Save3.TDA", 0755), 0);
    Choose(34);
    TakePending();
    Choose(kMenuYes);
    EXPECT_EQ(TakePending(), "<STXT 1><HOME>セーブできませんでした。<BR>スロットを選択してください。");
    EXPECT_EQ(app.MenuStage(), WeekMapScene::kSave);
    EXPECT_EQ(PendingItems(), kSlotItems);
    EXPECT_EQ(app.PendingMode(), kModeNone);

    // Turn 17 is saved to slot 2 and read back after the turn is zeroed, which shows the save
    // reached the file.
    app.Record().calendar.turn = 17;
    Choose(33);
    Choose(kMenuYes);
    EXPECT_EQ(app.PendingMode(), kModeMap);
    app.Record().calendar.turn = 0;
    ASSERT_TRUE(app.Slots().LoadSlot(2));
    EXPECT_EQ(app.Record().calendar.turn, 17);
}

// A load that fails keeps the game that runs: no new game, and the list is offered again.
TEST_F(WeekMapTest, ALoadThatFailsKeepsTheRunningGame) {
    StartDay();
    app.Record().calendar.turn = 23;
    Choose(WeekMapScene::kLoad);
    Choose(36);  // slot 5: never saved
    TakePending();
    Choose(kMenuYes);
    EXPECT_EQ(TakePending(), "<STXT 1><HOME>読み込めませんでした。<BR>スロットを選択してください。");
    // The turn set before the failed load is unchanged, so nothing in the running record was
    // replaced.
    EXPECT_EQ(app.Record().calendar.turn, 23);
    EXPECT_EQ(app.MenuStage(), WeekMapScene::kLoad);
    EXPECT_EQ(PendingItems(), kSlotItems);
    EXPECT_EQ(app.PendingMode(), kModeNone);
}

TEST_F(WeekMapTest, ALoadedGameGoesOnInTheMap) {
    app.Record().calendar.turn = 30;
    // Turn 30 is written to slot 4 (id 35) before the day starts. No keeps turn 2, and yes
    // restores 30 and returns to the map mode.
    ASSERT_TRUE(app.Slots().SaveSlot(4));
    StartDay();
    app.Record().calendar.turn = 2;
    Choose(WeekMapScene::kLoad);
    Choose(35);
    Choose(kMenuNo);
    EXPECT_EQ(app.MenuStage(), WeekMapScene::kSystemMenu) << "no: the system menu again";
    EXPECT_EQ(PendingItems(), kSystemItems);
    Choose(WeekMapScene::kLoad);
    Choose(35);
    Choose(kMenuYes);
    EXPECT_EQ(app.Record().calendar.turn, 30);
    EXPECT_EQ(app.PendingMode(), kModeMap);
}

TEST_F(WeekMapTest, QuittingToTheTitleAsksFirst) {
    StartDay();
    // No returns to the system menu. Yes requests the title menu mode.
    Choose(WeekMapScene::kQuitToTitle);
    EXPECT_EQ(TakePending(), "<HOME><STXT 1>終了します。よろしいですか？");
    Choose(kMenuNo);
    EXPECT_EQ(PendingItems(), kSystemItems);
    Choose(WeekMapScene::kQuitToTitle);
    Choose(kMenuYes);
    EXPECT_EQ(app.PendingMode(), kModeTitleMenu);
}

TEST_F(WeekMapTest, EndingTheDayAndTheInformationPage) {
    StartDay();
    Choose(WeekMapScene::kEndDay);
    EXPECT_EQ(TakePending(), "<SP><MODE 3>");
    EXPECT_EQ(app.MenuStage(), GameScene::kMenuFinished);
    EXPECT_FALSE(app.Ui().menuItemList.visible);
    // After the day ends the menu is gone. A right press off the items brings the system menu back
    // without appending text.
    PressRightOffItems();
    Frame();
    EXPECT_EQ(app.MenuStage(), WeekMapScene::kSystemMenu) << "the next press brings the menu back";
    EXPECT_EQ(TakePending(), "");

    Choose(WeekMapScene::kInformation);
    EXPECT_EQ(TakePending(), "<J ViewInfo><SPAL 0><SSTA 1>");
    EXPECT_FALSE(app.ChoicesEnabled());
    PressRightOffItems();
    Frame();
    EXPECT_EQ(app.MenuStage(), WeekMapScene::kInformation) << "only a left press closes the page";
    // Any left press closes the page, here the screen centre. It appends <SSTA 0><SPAL 1> to pair
    // with the tags the page opened with, and choices are enabled again.
    SetMouse(POINT{320, 240}, MouseRecord::kLeft);
    Frame();
    EXPECT_EQ(TakePending(), "<SSTA 0><SPAL 1>");
    EXPECT_EQ(app.MenuStage(), WeekMapScene::kSystemMenu);
    EXPECT_TRUE(app.ChoicesEnabled());
}

// IMAP: mode 12 at once, the page behind the wipe, the destination's label when the icon
// stops, and after 50 frames the label and the mode before, once.
TEST_F(WeekMapTest, APageMoveWithoutTargetReturnsToTheModeBefore) {
    app.SetModeNow(kModeMap);
    // A target of 0 switches to mode 12 at once: Mode changes, not PendingMode. The map mode is
    // kept as PreviousMode to return to.
    ASSERT_TRUE(app.OnImapTag(1, 0, "ChooseWest", 0));
    EXPECT_EQ(app.Mode(), kModeWeekMapMove);
    EXPECT_EQ(app.PreviousMode(), kModeMap);
    EXPECT_EQ(app.PendingMode(), kModeNone);
    EXPECT_EQ(TakePending(), "<STXT 0><LBCF MAP01>");
    EXPECT_EQ(app.IconDestination(), 1);
    // The move starts with a countdown of 12, against 8 for a hover, so the icon stops after 36
    // frames.
    EXPECT_EQ(app.IconCountdown(), 12);

    MoveFrames(3 * 12);
    EXPECT_EQ(TakePending(), "<HOME><STI 67><STXT 1><J Symbol1>Animation Complete! (1)");
    // MoveCounter counts the move's frames. At 50 it has not yet acted. The 51st frame jumps to
    // the label and restores the mode from before.
    MoveFrames(50 - 3 * 12);
    EXPECT_EQ(app.MoveCounter(), 50);
    EXPECT_EQ(app.Mode(), kModeWeekMapMove);
    MoveFrames(1);
    EXPECT_EQ(TakePending(), "<J ChooseWest><STXT 1>");
    EXPECT_EQ(app.Mode(), kModeMap);
    MoveFrames(20);
    EXPECT_EQ(TakePending(), "") << "the move acts once";
    EXPECT_EQ(app.Mode(), kModeMap);
}

TEST_F(WeekMapTest, APageMoveWithATargetRequestsItOnce) {
    app.SetModeNow(kModeMap);
    // With a target the switch is only requested, and ApplyPendingMode carries it out. Setting
    // wipe.step to 0 stops the wipe, so every move frame counts.
    app.OnImapTag(3, 1, "Arrive", kModeSchedule);
    EXPECT_EQ(app.PendingMode(), kModeWeekMapMove);
    EXPECT_EQ(app.IconDestination(), 7);
    app.ApplyPendingMode();
    app.Ui().wipe.step = 0;
    TakePending();
    // 51 frames: 50 are counted, then the label runs once and the target mode is requested.
    MoveFrames(51);
    EXPECT_EQ(Count(TakePending(), "<J Arrive><STXT 1>"), 1);
    EXPECT_EQ(app.PendingMode(), kModeSchedule);
    // The wipe takes frames to close; the move does not act again meanwhile.
    app.Ui().wipe.step = 0;
    MoveFrames(12);
    EXPECT_EQ(TakePending(), "");
}

// A destination number from a script beyond the eight has no icon; its label still runs.
TEST_F(WeekMapTest, AnIconBeyondTheDestinationsIsNotDrawnButItsLabelRuns) {
    app.SetModeNow(kModeMap);
    for (const int32_t a : {100, -5, INT32_MAX}) {
        SCOPED_TRACE(a);
        app.OnImapTag(a, 1, "Far", 0);
        TakePending();
        MoveFrames(3 * 12);
        // Out-of-range numbers are not clamped. The icon is a + 4 in unsigned arithmetic: 100
        // gives 104, -5 gives -1, and INT32_MAX wraps to INT32_MIN + 3. Only the label text shows
        // the number.
        const int32_t shown = static_cast<int32_t>(static_cast<uint32_t>(a) + 4u);
        EXPECT_EQ(app.IconDestination(), shown);
        EXPECT_EQ(TakePending(), "<HOME><STI 67><STXT 1><J Symbol" + std::to_string(shown) + ">Animation Complete! (" +
                                     std::to_string(shown) + ")");
        MoveFrames(20);
        TakePending();
    }
}

// The move waits while the wipe runs at a level of 1 to 8 with the panel not open.
TEST_F(WeekMapTest, TheMoveWaitsForTheWipeUnlessThePanelIsOpen) {
    app.SetModeNow(kModeMap);
    app.OnImapTag(0, 0, "L", 0);
    ScreenWipe& wipe = app.Ui().wipe;
    struct Case {
        int32_t step, level, panelState;
        bool moves;
    };
    // A step of 0 counts as a stopped wipe whatever the level, and it lets the move run. A panel
    // state of 2 is not kOpen, so it still holds the move.
    for (const Case c : {Case{-1, 4, DialogPanel::kClosed, false}, Case{1, 8, 2, false},
                         Case{1, 1, DialogPanel::kClosed, false}, Case{-1, 4, DialogPanel::kOpen, true},
                         Case{-1, 0, DialogPanel::kClosed, true}, Case{0, 8, DialogPanel::kClosed, true}}) {
        wipe.step = c.step;
        wipe.level = c.level;
        app.Panel().state = c.panelState;
        const int32_t before = app.MoveCounter();
        MoveFrames(1);
        EXPECT_EQ(app.MoveCounter(), before + (c.moves ? 1 : 0)) << c.step << " " << c.level << " " << c.panelState;
    }
}

TEST_F(WeekMapTest, MapAnimationLoadsItsPageAndKeepsTheLabel) {
    // Page kMovePage1 with location 2 gives icon 6 and a countdown of 6. The label is stored and
    // <J InitMapAni> is appended.
    app.MapAnimation(2, WeekMapScene::kMovePage1, "After");
    EXPECT_EQ(TakePending(), "<J InitMapAni>");
    EXPECT_EQ(app.WeekMapStage(), WeekMapScene::kMovePage1);
    EXPECT_EQ(app.IconDestination(), 6);
    EXPECT_EQ(app.IconCountdown(), 6);
    EXPECT_EQ(app.MoveLabel(), "After");
    // A later call with another page (3) leaves both the stage and the icon as they were.
    app.MapAnimation(1, 3, "Other");
    EXPECT_EQ(app.WeekMapStage(), WeekMapScene::kMovePage1) << "another page changes nothing more";
    EXPECT_EQ(app.IconDestination(), 6);
}

}  // namespace
