/*
 * Runs a visit to a place in adventure mode. EnterAdventure picks the place's variant, background
 * and person and queues its commands; each UpdateAdventure draws the scene and passes the chosen
 * menu item to the handler for the current commandStage_. Offered and booked dates are written
 * into the record's weekdaySlots. Each ending path queues a mode change into Pending() and calls
 * FinishMenu.
 */
#include "game/scenes/adventure_scene.h"

#include <array>

#include "engine/ui/clipped_blit.h"
#include "game/map/map_names.h"
#include "game/scenes/place_table.h"
#include "game/story/calendar_record.h"
#include "game/story/statistics.h"

namespace {

constexpr int32_t kLessonMenuAtDestination4 = 8;  // rows of the place items
constexpr int32_t kLessonMenuElsewhere = 9;
constexpr int32_t kHelpSchedule = 11;
constexpr int32_t kLevelStep = 20;
// LessonLevel reads this in steps of 20; the last two entries are equal, so every value from 40 up
// gives 40.
constexpr std::array<int32_t, 4> kLevels = {0, 20, 40, 40};
constexpr std::array<const char*, kDaysPerWeek> kWeekdayNames = {"日", "月", "火", "水", "木", "金", "土"};

}  // namespace

std::string AdventureScene::DayText(int32_t offset, int32_t weekBase) {
    switch (offset) {
    case 0: return "今日";
    case 1: return "明日";
    case 2: return "明後日";
    default: break;
    }
    // A negative offset, or one of 7 and up, reads as a day count: 9 gives 9日後.
    if (offset < 3 || offset > 6) return FormatText("%d日後", offset);
    // The week base of a saved game may be any number: its weekday is taken first.
    const int32_t weekday = (weekBase % kDaysPerWeek + kDaysPerWeek) % kDaysPerWeek + offset;
    // The normalised weekday plus an offset of 3 to 6 is at most 12, so one modulo suffices. Week
    // base -3 normalises to 4, offset 4 makes 8, and that gives 来週の月曜日.
    if (weekday < kDaysPerWeek) return FormatText("%s曜日", kWeekdayNames[static_cast<size_t>(weekday)]);
    return FormatText("来週の%s曜日", kWeekdayNames[static_cast<size_t>(weekday % kDaysPerWeek)]);
}

// Statistics are any number in a saved game: the level table is read within its bounds.
int32_t AdventureScene::LessonLevel(int32_t value) {
    // Division truncates toward zero: -25 gives -1, clamped to 0, and 70 gives 3.
    int32_t index = value / kLevelStep;
    if (index < 0) index = 0;
    if (index > 3) index = 3;
    return kLevels[static_cast<size_t>(index)];
}

bool AdventureScene::EnterAdventure() {
    commandStage_ = kCommands;
    subState_ = kAtCommands;
    Pending().Append("<HOME><STXT 1>");
    SavedGameRecord& record = Record();
    const Place place = PlaceOf(Destination(), Today().randomMarker);
    // variant, background_ and person_ are set before ShowPlaceCommands, which reads all three.
    record.variant = place.variant;
    background_ = place.background;
    person_ = PersonPicture(place.person);
    Pending().Append("<LBC " + background_ + " " + person_ + ">");
    ShowPlaceCommands();
    Pending().Append("<J InitAdventure>");
    return true;
}

bool AdventureScene::ShowAdventureMenu() {
    commandStage_ = kCommands;
    Pending().Append("<HOME>");
    ShowPlaceCommands();
    return true;
}

void AdventureScene::ShowPlaceCommands() {
    Pending().Append("<J InitAdventure." + background_ + "." + person_ + ">");
    Ui().menuItemList.SetItems(PlaceItems(Destination(), Record().variant));
}

bool AdventureScene::UpdateAdventure() {
    DrawBackground();
    if (subState_ >= 0 && subState_ <= 3 && lessonPicture_.Interface()) {
        BltFastClipped(BackBuffer(), kLessonPicturePoint.x, kLessonPicturePoint.y, lessonPicture_, nullptr,
                       DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    }
    // Without a button event, a subState_ past kLessonEnd ends the frame here.
    if (!AnyButtonEvent() && subState_ > kLessonEnd) return true;
    const int32_t id = ChooseMenuItem();
    if (commandStage_ == kCommands) {
        CommandChoice(id);
    } else if (commandStage_ >= kFirstDate && commandStage_ <= kLastDate) {
        DateAnswer(id);
    } else if (commandStage_ == kHelp || commandStage_ == kHelpToo) {
        HelpAnswer(id);
    } else if (commandStage_ >= kFirstLesson && commandStage_ <= kLastLesson) {
        // A lesson step is queued only once Pending() is empty, so each step's script has run
        // before the next one.
        if (Pending().Empty()) LessonStep();
    }
    return true;
}

void AdventureScene::CommandChoice(int32_t id) {
    if (id >= kFirstDate && id <= kLastDate) {
        OfferDate(id);
    } else if (id >= kFirstLesson && id <= kLastLesson) {
        StartLesson(id);
    } else if (id == kLessons) {
        subState_ = kLessonMenu;
        Ui().menuItemList.SetItems(
            PlaceItems(Destination() == 4 ? kLessonMenuAtDestination4 : kLessonMenuElsewhere, Record().variant));
        Ui().menuItemList.flag = false;
        Pending().Append("<HOME><J PrivateCommand>");
    } else if (id == kHelp || id == kHelpToo) {
        commandStage_ = id;
        PlaySound(kQuestionSound);
        Pending().Append("<J ConfirmAssistance." + background_ + "><HOME>手伝う？");
        ShowMenu({kMenuYes, kMenuNo});
    } else if (id == kLeave) {
        Ui().menuItemList.flag = false;
        Pending().Append("<J ExitAdventure." + background_ + "><SP><MODE 3>");
        FinishMenu(commandStage_);
    } else if (id == kPrivateEvent) {
        CheckPrivateEvent();
    } else if (id == kBack) {
        // Back acts only in the lesson menu; at the place commands it is ignored.
        if (subState_ != kLessonMenu) return;
        subState_ = kAtCommands;
        Pending().Append("<HOME>");
        ShowPlaceCommands();
    } else if (id > 0) {
        // Any other positive id runs its item's script and then the place's: id 7 at destination 2
        // queues <J A007><JF SACL02>. Ids of 0 and below do nothing.
        Pending().Append(FormatText("<J A%03d><JF SACL%02d>", id, Destination()));
        Ui().menuItemList.flag = false;
    }
}

void AdventureScene::OfferDate(int32_t id) {
    SavedGameRecord& record = Record();
    const int32_t offset = record.PickFreeWeekday();
    // With no free weekday the offer is refused, and commandStage_ stays at kCommands.
    if (offset < 0) {
        Pending().Append("<J BusySchedule." + background_ + ">");
        return;
    }
    commandStage_ = id;
    dayOffset_ = offset;
    SetStr("XDAY", DayText(offset, record.weekBase));
    // The slot is marked before the answer, so PickFreeWeekday no longer offers it; DateAnswer
    // clears pending and then keeps or drops the mark.
    WeekdaySlot& day = record.weekdaySlots[static_cast<size_t>(offset)];
    day.marker = id;
    day.pending = 1;
    PlaySound(kQuestionSound);
    Pending().Append("<J ConfirmSchedule." + background_ + "><SSTA 1><PF XDAY>ってことでどう？");
    ShowMenu({kMenuYes, kMenuNo});
}

// The date's answer ends the visit; the day is booked or freed again.
void AdventureScene::DateAnswer(int32_t id) {
    // Any other id leaves the question open.
    if (id != kMenuYes && id != kMenuNo) return;
    Ui().menuItemList.flag = false;
    const bool agreed = id == kMenuYes;
    if (dayOffset_ >= 0 && dayOffset_ < kWeekdaySlotCount) {
        WeekdaySlot& day = Record().weekdaySlots[static_cast<size_t>(dayOffset_)];
        day.pending = 0;
        day.marker = agreed ? commandStage_ : 0;
    }
    Pending().Append((agreed ? "<J AddSchedule." : "<J CancelSchedule.") + background_ + "><SP><MODE 3>");
    FinishMenu(commandStage_);
}

void AdventureScene::HelpAnswer(int32_t id) {
    if (id == kMenuYes) {
        Ui().menuItemList.flag = false;
        WeekdaySlot& today = Today();
        today.pending = 0;
        // Agreeing to help books today with schedule 11 and switches to mode 13.
        today.marker = kHelpSchedule;
        Pending().Append("<MODE 13>");
        FinishMenu(commandStage_);
    } else if (id == kMenuNo || id == kBack) {
        Ui().menuItemList.flag = false;
        commandStage_ = kCommands;
        Pending().Append("<HOME>");
        ShowPlaceCommands();
    }
}

void AdventureScene::StartLesson(int32_t id) {
    // Lessons are numbered from 1: id kFirstLesson + 2 loads PR03.BMP and queues <J Private3>.
    // Setting subState_ to 0 starts LessonStep's first step.
    const int32_t lesson = id - kFirstLesson + 1;
    subState_ = 0;
    commandStage_ = id;
    Ui().menuItemList.flag = false;
    // The picture of an earlier lesson must not stand in for a missing one.
    lessonPicture_.Release();
    const std::string picture = FormatText("PR%02d.BMP", lesson);
    const bool loaded = lessonPicture_.LoadFromArchive(DirectDraw(), MainArchive(), picture, &DisplayPixelFormat());
    NotePictureLoad(picture, loaded);
    if (loaded) lessonPicture_.ApplyColorKey(DisplayPixelFormat());
    Pending().Append(FormatText("<J Private%d>個人教育%d<P>", lesson, lesson));
}

// Each of the lesson's two steps may raise its statistic; then the visit ends.
void AdventureScene::LessonStep() {
    if (subState_ == 0 || subState_ == 1) {
        // The lesson is 0-based here, one less than StartLesson's number. GrowStat takes the step
        // from subState_ and reports the statistic it trained in trained; that statistic's level
        // and the success flag form the suffix, e.g. 20.1.
        const int32_t lesson = commandStage_ - kFirstLesson;
        int32_t trained = -1;
        const int32_t success = GrowStat(Record().params, lesson, subState_, trained) ? 1 : 0;
        const char* name = kStatNames[static_cast<size_t>(trained)];
        const int32_t level = LessonLevel(Record().params[static_cast<size_t>(trained)]);
        Pending().Append(
            FormatText("<J Private%s%02d.%d>個人教育: %s%02d.%d<P>", name, level, success, name, level, success));
        ++subState_;
    } else if (subState_ == kLessonEnd) {
        Pending().Append("<SP><MODE 3>");
        ++subState_;
    }
}
