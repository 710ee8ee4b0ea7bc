/*
 * Drives the week map. DoSchedule starts a day as over, as a scheduled activity, as a holiday, or
 * as a choice of destination on one of two map pages. UpdateWeekMap then runs the stage, with
 * UpdatePage handling hover icons, destination clicks and the system menu. OnImapTag, PageMove and
 * UpdateWeekMapMove play a short icon animation on a map page, then run a script label and change
 * mode. The system menu keeps its own menuStage_ for information, quick save, the save and load
 * lists with confirmation, quitting and ending the day.
 */
#include "game/scenes/week_map_scene.h"

#include <string>

#include "engine/ui/rect_hit.h"
#include "game/map/map_names.h"
#include "game/story/schedule_table.h"
#include "platform/wrapping_arithmetic.h"

namespace {

constexpr int32_t kQuickSlot = 0;
constexpr int32_t kHoverIconCountdown = 8;
constexpr int32_t kHoverIconFrame = 50;
constexpr int32_t kPageMoveCountdown = 12;
constexpr int32_t kMapAnimationCountdown = 6;
constexpr int32_t kScheduleLocation = 4;  // the column of the activity's place
constexpr int32_t kFirstStoryEvent = 33;  // events from here on are labels "EV%02d"
constexpr size_t kPendingEventWord = 2;   // of the record's scene words
constexpr int32_t kDestinationsPage1 = 4;

constexpr char kLoadQuestion[] = "このデータを読み込みます。<BR>よろしいですか？";
constexpr char kSaveQuestion[] = "このデータを上書きします。<BR>よろしいですか？";

}  // namespace

const std::array<WeekMapScene::Destination, WeekMapScene::kDestinations>& WeekMapScene::Destinations() {
    // Each destination has a hit rectangle and an icon anchor 16 pixels in from its corner. Page 1
    // starts at destination 4, and destinations 1 and 5 share a spot on their pages.
    static const std::array<Destination, kDestinations> table = {{
        {{408, 320, 472, 384}, {424, 336}},
        {{256, 312, 320, 376}, {272, 328}},
        {{376, 248, 440, 312}, {392, 264}},
        {{184, 168, 248, 232}, {200, 184}},
        {{408, 312, 472, 376}, {424, 328}},
        {{256, 312, 320, 376}, {272, 328}},
        {{136, 224, 200, 288}, {152, 240}},
        {{392, 48, 456, 112}, {408, 64}},
    }};
    return table;
}

void WeekMapScene::DoSchedule() {
    Ui().menuItemList.Hide();
    Panel().pageWait = false;
    Home();
    choicesEnabled_ = false;
    SavedGameRecord& record = Record();
    // From calendar year 1 on, no activity or choice is offered and mode 5 is queued instead.
    if (record.calendar.year >= 1) {
        stage_ = kDayOver;
        Pending().Append("<MODE 5>");
        return;
    }
    Pending().Append("<STGE 0>");
    const int32_t today = Today().marker;
    // A marker of 1 or more, other than the holiday marker, is a schedule id.
    if (today >= 1 && today != kHolidayMarker) {
        // A saved marker without a schedule row has no activity: the map instead.
        const ScheduleRow* activity = FindScheduleRow(today);
        if (!activity) {
            stage_ = kDayOver;
            RequestMode(kModeMap);
            return;
        }
        Pending().Append("<STXT 0><SSTA 0>");
        // The move goes to the row's place column on the page of the phase, then runs DoSchedule
        // and mode 13.
        OnImapTag((*activity)[kScheduleLocation], record.calendar.phase, "DoSchedule", kModeSchedule);
        return;
    }
    // Phase 0 shows page 0 (MAP01); any other phase shows page 1 (MAP02).
    const int32_t page = record.calendar.phase != 0 ? kPage1 : kPage0;
    stage_ = page;
    Pending().Append(page == kPage1 ? "<LBC MAP02><J InitMap>" : "<LBC MAP01><J InitMap>");
    if (today != kHolidayMarker) {
        choicesEnabled_ = true;
        hovered_ = kNoDestination;
        OpenSystemMenu();
    } else {
        // A holiday shows the page without choices and moves on to its message once the script is
        // done.
        stage_ = kHoliday;
        Ui().menuItemList.flag = false;
    }
}

void WeekMapScene::UpdateWeekMap() {
    DrawBackground();
    switch (stage_) {
    case kPage0:
    case kPage1: UpdatePage(); break;
    case kEventPlaying:
    case kEventPlayingToo:
        // Both event stages wait for the event script to finish, then end the day.
        if (Pending().Empty()) {
            stage_ = kDayOver;
            Pending().Append("<SD><MODE 3>");
        }
        break;
    case kHoliday:
        if (Pending().Empty()) {
            Pending().Append("<HOME><STXT 1><J Holiday>今日は休日です。<P>");
            stage_ = kHolidayEvents;
        }
        break;
    case kHolidayEvents:
        if (Pending().Empty()) OfferHolidayEvent();
        break;
    case kToSchedule:
        stage_ = kDayOver;
        Pending().Append("<MODE 13>");
        break;
    default: break;
    }
}

// The event accepted for today, if any; no other events are queued for a holiday.
void WeekMapScene::OfferHolidayEvent() {
    const int32_t event = Record().sceneWords[kPendingEventWord];
    // Example: word 35 plays EV35, word 5 goes to mode 6, and 0 or less ends the day.
    if (event >= kFirstStoryEvent) {
        stage_ = kEventPlaying;
        Pending().Append(FormatText("<J EV%02d>", event));
    } else if (event >= 1) {
        stage_ = kDayOver;
        Pending().Append("<MODE 6>");
    } else {
        stage_ = kDayOver;
        Pending().Append("<SD><MODE 3>");
    }
}

void WeekMapScene::UpdatePage() {
    if (choicesEnabled_) {
        AnimateIcon();
        const int32_t first = stage_ == kPage1 ? kDestinationsPage1 : 0;
        for (int32_t d = first; d < first + kDestinationsPerPage; ++d) {
            // The icon destination is left to AnimateIcon, which draws its animation frame while
            // the countdown runs.
            if (d != iconDestination_) DrawIcon(d, kOtherIconPart);
        }
        const int32_t under = DestinationUnderPointer();
        // Only a change of hover acts here: the text resets, and a new destination restarts its
        // icon from kHoverIconFrame for eight frame steps.
        if (under != hovered_) {
            Pending().Append("<STXT 0>");
            if (under != kNoDestination) {
                iconCountdown_ = kHoverIconCountdown;
                iconFrame_ = kHoverIconFrame;
                iconDestination_ = under;
            } else {
                iconCountdown_ = 0;
            }
            hovered_ = under;
        }
    }
    const MouseRecord& mouse = Mouse();
    // Without a left press, only a right press reaches the system menu. A left press on a hovered
    // destination commits it, and the menu still sees the click.
    if (!(mouse.down & MouseRecord::kLeft)) {
        if (mouse.down & MouseRecord::kRight) RunSystemMenu();
        return;
    }
    if (choicesEnabled_ && hovered_ != kNoDestination) {
        choicesEnabled_ = false;
        stage_ = kDayOver;
        Record().currentSite = hovered_;
        RequestMode(kModeAdventure);
    }
    RunSystemMenu();
}

int32_t WeekMapScene::DestinationUnderPointer() {
    const POINT pointer = Mouse().Pointer();
    const int32_t first = stage_ == kPage1 ? kDestinationsPage1 : 0;
    int32_t found = kNoDestination;
    for (int32_t d = first; d < first + kDestinationsPerPage; ++d) {
        // Overlapping rectangles go to the later destination, since the last hit is kept.
        if (HoldsPoint(Destinations()[static_cast<size_t>(d)].hit, pointer)) found = d;
    }
    return found;
}

void WeekMapScene::AnimateIcon() {
    if (iconCountdown_ <= 0) return;
    if (choicesEnabled_) DrawIcon(iconDestination_, iconFrame_);
    ++tickCounter_;
    // The frame advances every kIconFrameTicks updates and wraps back to kFirstIconFrame; each
    // advance counts the countdown down.
    if (tickCounter_ % kIconFrameTicks != 0) return;
    if (++iconFrame_ > kLastIconFrame) iconFrame_ = kFirstIconFrame;
    // The countdown ends even during a wipe, but the Symbol label is queued only when no wipe is
    // running.
    if (--iconCountdown_ == 0 && !WipeRunning()) {
        Pending().Append(FormatText("<HOME><STI 67><STXT 1><J Symbol%d>Animation Complete! (%d)", iconDestination_,
                                    iconDestination_));
    }
}

// Only the eight destinations have an anchor: another one draws nothing.
void WeekMapScene::DrawIcon(int32_t destination, int32_t part) {
    if (destination < 0 || destination >= kDestinations) return;
    const POINT& at = Destinations()[static_cast<size_t>(destination)].anchor;
    Ui().sheets.DrawPart(BackBuffer(), at.x, at.y, part);
}

bool WeekMapScene::WipeRunning() { return Ui().wipe.step != 0; }

void WeekMapScene::PageMove(int32_t a, int32_t page) {
    choicesEnabled_ = true;
    iconCountdown_ = kPageMoveCountdown;
    iconFrame_ = kFirstIconFrame;
    tickCounter_ = 0;
    moveCounter_ = 0;
    moveDone_ = false;
    std::string picture;
    if (page == 0) {
        Ui().menuItemList.flag = false;
        picture = "MAP01";
        stage_ = kMovePage0;
        iconDestination_ = a;
    } else if (page == 1) {
        Ui().menuItemList.flag = false;
        picture = "MAP02";
        stage_ = kMovePage1;
        // Example: a = 2 on page 1 animates destination 6; the add wraps instead of overflowing.
        iconDestination_ = WrappingAdd(a, kDestinationsPage1);
    }
    PrependScript("<STXT 0><LBCF " + picture + ">");
}

void WeekMapScene::MapAnimation(int32_t a, int32_t page, std::string_view label) {
    Pending().Append("<J InitMapAni>");
    choicesEnabled_ = true;
    moveLabel_ = label;
    iconCountdown_ = kMapAnimationCountdown;
    iconFrame_ = kFirstIconFrame;
    tickCounter_ = 0;
    moveCounter_ = 0;
    moveDone_ = false;
    // Here page is a move stage, unlike PageMove's 0 or 1; only those two stages reload the
    // background and take over the stage.
    if (page != kMovePage0 && page != kMovePage1) return;
    Ui().menuItemList.flag = false;
    Background().LoadNamedImage(DirectDraw(), MainArchive(), page == kMovePage0 ? "MAP01" : "MAP02",
                                &DisplayPixelFormat());
    stage_ = page;
    iconDestination_ = page == kMovePage0 ? a : WrappingAdd(a, kDestinationsPage1);
}

bool WeekMapScene::OnImapTag(int32_t a, int32_t b, std::string_view label, int32_t targetMode) {
    moveLabel_ = label;
    // A nonzero target requests the move mode now and the target at the move's end. Zero switches
    // to the move mode at once and returns to the previous mode afterwards.
    if (targetMode != 0) {
        Ui().menuItemList.flag = false;
        RequestMode(kModeWeekMapMove);
    } else {
        SetModeNow(kModeWeekMapMove);
    }
    targetMode_ = targetMode;
    PageMove(a, b);
    return true;
}

bool WeekMapScene::UpdateWeekMapMove() {
    DrawBackground();
    const ScreenWipe& wipe = Ui().wipe;
    // The move waits while a wipe is at level 1 to clear, unless the dialog panel is open.
    if (wipe.step != 0 && wipe.level >= 1 && wipe.level <= ScreenWipe::kClear && Panel().state != DialogPanel::kOpen) {
        return true;
    }
    // The icon animates for kMoveFrames updates; moveDone_ makes the label and the mode change
    // happen once.
    if (moveCounter_ < kMoveFrames) {
        ++moveCounter_;
        AnimateIcon();
        return true;
    }
    if (moveDone_) return true;
    moveDone_ = true;
    // Example: DoSchedule's move queues <J DoSchedule><STXT 1> and requests mode 13.
    Pending().Append("<J " + moveLabel_ + "><STXT 1>");
    if (targetMode_ != 0) {
        Ui().menuItemList.flag = false;
        RequestModeFromScript(targetMode_);
    } else {
        ReturnToPreviousMode();
    }
    return true;
}

void WeekMapScene::OpenSystemMenu() {
    menuStage_ = kSystemMenu;
    choicesEnabled_ = true;
    ShowMenu({kInformation, kQuickSave, kSave, kQuitToTitle, kLoad, kEndDay});
}

void WeekMapScene::RunSystemMenu() {
    const int32_t id = ChooseMenuItem();
    // menuStage_ is the system menu, a shown list or question, or a slot item under confirmation.
    switch (menuStage_) {
    case kSystemMenu: SystemMenuChoice(id); return;
    case kLoad: SlotListChoice(id, kLoadQuestion); return;
    case kSave: SlotListChoice(id, kSaveQuestion); return;
    case kQuitToTitle:
        if (id == kMenuYes) {
            Ui().menuItemList.flag = false;
            LeaveMenuFor(kModeTitleMenu, menuStage_);
        } else if (id == kMenuNo || id == kBack) {
            OpenSystemMenu();
        }
        return;
    case kInformation:
        // Only a left press closes the information view; it queues SSTA and SPAL with their values
        // swapped from those queued on opening.
        if (LeftPressed()) {
            choicesEnabled_ = true;
            menuStage_ = kSystemMenu;
            Pending().Append("<SSTA 0><SPAL 1>");
        }
        return;
    default: break;
    }
    if (IsSlotItem(menuStage_)) {
        SlotConfirmChoice(id);
        return;
    }
    OpenSystemMenu();
}

void WeekMapScene::SystemMenuChoice(int32_t id) {
    switch (id) {
    case kInformation:
        Pending().Append("<J ViewInfo><SPAL 0><SSTA 1>");
        menuStage_ = kInformation;
        choicesEnabled_ = false;
        break;
    case kQuickSave:
        // Quick save writes slot 0, and either message ends with mode 3.
        Pending().Append(Slots().SaveSlot(kQuickSlot) ? "<STXT 1><HOME>クイックセーブしました。<MODE 3>"
                                                      : "<STXT 1><HOME>クイックセーブできませんでした。<MODE 3>");
        FinishMenu(menuStage_);
        break;
    case kSave:
    case kLoad:
        ShowSlotList();
        // menuStage_ keeps kSave or kLoad so that RunSystemMenu asks the matching question.
        menuStage_ = id;
        break;
    case kQuitToTitle:
        PlaySound(kQuestionSound);
        Pending().Append("<HOME><STXT 1>終了します。よろしいですか？");
        ShowMenu({kMenuYes, kMenuNo});
        menuStage_ = kQuitToTitle;
        break;
    case kEndDay:
        Ui().menuItemList.flag = false;
        Pending().Append("<SP><MODE 3>");
        FinishMenu(menuStage_);
        break;
    default: break;
    }
}

void WeekMapScene::SlotListChoice(int32_t id, std::string_view question) {
    if (!IsSlotItem(id)) return;
    AskAboutSlot(SlotOfItem(id), question);
    // The list's id goes into previousMenuStage_, which tells SlotConfirmChoice whether to save or
    // load and where Back returns.
    previousMenuStage_ = menuStage_;
    menuStage_ = id;
}

// The answer to saving or loading the slot of the menu stage. One that failed says so and
// offers the list again; a failed load leaves the running game as it was.
void WeekMapScene::SlotConfirmChoice(int32_t id) {
    const int32_t list = previousMenuStage_;
    if (id == kMenuNo) {
        OpenSystemMenu();
    } else if (id == kBack) {
        ReturnToSlotList(list, "");
    } else if (id == kMenuYes) {
        const int32_t slot = SlotOfItem(menuStage_);
        // Anything but the save list counts as loading.
        const bool saving = list == kSave;
        if (saving ? Slots().SaveSlot(slot) : Slots().LoadSlot(slot)) {
            if (saving) {
                // A successful save goes back to the map; a successful load enters the loaded
                // game.
                RequestMode(kModeMap);
            } else {
                EnterLoadedGame();
            }
            FinishMenu(menuStage_);
        } else {
            ReturnToSlotList(list, saving ? "セーブできませんでした。<BR>" : "読み込めませんでした。<BR>");
        }
    }
}

void WeekMapScene::ReturnToSlotList(int32_t list, std::string_view notice) {
    // The notice, empty on Back, shows with the list, and menuStage_ returns to the list's id for
    // the next slot choice.
    ShowSlotList(notice);
    menuStage_ = list;
}
