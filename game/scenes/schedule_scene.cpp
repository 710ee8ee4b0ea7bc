/*
 * Plays the day's scheduled activity. EnterSchedule looks up today's schedule id, moves the record
 * to the activity's place, loads the pictures, queues the script labels and rolls for success,
 * applying the statistic changes at once. UpdateSchedule then draws the pictures and steps the
 * frames on an 800 ms timer. After the last cycle, NextFrame clears today's slot and queues the
 * outcome with the return to mode 3.
 */
#include "game/scenes/schedule_scene.h"

#include <algorithm>
#include <string>

#include "engine/settings/frame_timer.h"
#include "engine/ui/clipped_blit.h"
#include "game/map/map_names.h"
#include "game/scenes/place_table.h"
#include "platform/crt_rand.h"

namespace {

// The columns of a schedule row.
constexpr size_t kFirstStat = 0;
constexpr size_t kSecondStat = 1;
constexpr size_t kFirstChange = 2;
constexpr size_t kSecondChange = 3;
constexpr size_t kDestination = 4;
constexpr size_t kAnimation = 6;
// The evening's help takes its changes from the row nine further on.
constexpr int32_t kEveningRowsFurther = 9;
constexpr int32_t kSuccessPercent = 80;
constexpr int32_t kScreenWidth = 640;
constexpr int32_t kScreenHeight = 480;

// A weaker result: the change halved, rounded down (changes are 0 to 3; others as 3).
int32_t WeakerChange(int32_t change) {
    constexpr int32_t kHalved[4] = {0, 0, 1, 1};
    // Example: changes of 3 and 2 give 1, a change of 1 gives 0, a negative change gives 0, and 7
    // is read as 3.
    return kHalved[std::clamp(change, 0, 3)];
}

void AddChange(StatArray& params, int32_t stat, int32_t change) {
    if (stat < 0 || stat >= kStatCount) return;
    int32_t& value = params[static_cast<size_t>(stat)];
    // The sum is widened to 64 bits before the cap, and only the upper bound is capped.
    value = static_cast<int32_t>(std::min<int64_t>(int64_t{value} + change, kStatCap));
}

}  // namespace

void ScheduleScene::ApplyScheduleChanges(const ScheduleRow& row, bool failed, StatArray& params) {
    const auto change = [failed](int32_t c) { return failed ? WeakerChange(c) : c; };
    AddChange(params, row[kFirstStat], change(row[kFirstChange]));
    AddChange(params, row[kSecondStat], change(row[kSecondChange]));
}

// An id without a row (0 after a script's "<MODE 13>", or any saved value) has no
// animation, no place and no changes.
ScheduleScene::Activity ScheduleScene::ActivityOf(int32_t scheduleId, int32_t phase) {
    Activity activity;
    activity.row = FindScheduleRow(scheduleId);
    if (!activity.row) return activity;
    activity.animation = (*activity.row)[kAnimation];
    activity.destination = (*activity.row)[kDestination];
    activity.changes = activity.row;
    // In phase 1, an activity without its own animation becomes the evening help.
    if (activity.animation == 0 && phase == 1) {
        activity.animation = kEveningAnimation;
        activity.destination = kEveningDestination;
    }
    if (activity.animation == kEveningAnimation) {
        // Example: id 3's evening help takes the changes from id 12's row; without that row
        // nothing changes.
        activity.changes = FindScheduleRow(static_cast<int32_t>(int64_t{scheduleId} + kEveningRowsFurther));
    }
    return activity;
}

bool ScheduleScene::EnterSchedule() {
    Pending().Append("<HOME>");
    SavedGameRecord& record = Record();
    const Activity activity = ActivityOf(Today().marker, record.calendar.phase);
    animation_ = activity.animation;
    // Without a row the current site stays as it was, and its background is used below.
    if (activity.row) record.currentSite = activity.destination;

    // Frames of an earlier activity must not stand in for missing ones.
    base_.Release();
    if (base_.LoadNamedImage(DirectDraw(), MainArchive(), "ANBASE", &DisplayPixelFormat())) {
        base_.ApplyColorKey(DisplayPixelFormat());
    }
    for (size_t i = 0; i < frames_.size(); ++i) {
        frames_[i].Release();
        frames_[i].LoadNamedImage(DirectDraw(), MainArchive(), FormatText("AN_%d%zu", animation_, i),
                                  &DisplayPixelFormat());
    }

    const std::string background(PlaceOf(record.currentSite, 0).background);
    record.variant = kNoPersonVariant;
    Pending().Append("<LBC " + background + " >");
    Pending().Append("<J InitSchedule." + background + ".>");
    Pending().Append("<PREP><LOCK 9><STXT 1>");
    Pending().Append(FormatText("<J InitSchedule.%d>", animation_));

    // A roll of 80 or more out of 100 fails, giving the one-in-five weaker result.
    const bool failed = CrtRandBelow(100) >= kSuccessPercent;
    if (activity.changes) ApplyScheduleChanges(*activity.changes, failed, record.params);
    // Without a row of changes, the outcome counts as a failure.
    success_ = activity.changes && !failed;

    start_ = TickCount();
    frame_ = 0;
    // cycle_ starts at kCycles, so ScheduleRunning stays false until this reset.
    cycle_ = 0;
    return true;
}

bool ScheduleScene::UpdateSchedule() {
    DrawBackground();
    DrawCentred(base_, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT);
    DrawCentred(frames_[static_cast<size_t>(std::clamp(frame_, 0, kFailureFrame))], DDBLTFAST_WAIT);
    if (!ScheduleRunning()) return true;
    if (Pending().Empty() && (Mouse().up & MouseRecord::kRight)) {
        // The skip sets the last cycle's second frame so that one NextFrame ends the animation:
        // frame 2 wraps to 0 and cycle_ reaches 5.
        cycle_ = kCycles - 1;
        frame_ = 1;
        NextFrame();
        return true;
    }
    // The tick counter wraps after 49.7 days: the time passed is the unsigned difference.
    const uint32_t now = TickCount();
    // Example: a start of 4294967000 and a now of 500 give 796, so the frame waits.
    if (now - start_ >= kFrameMilliseconds) {
        start_ = now;
        NextFrame();
    }
    return true;
}

void ScheduleScene::NextFrame() {
    ++frame_;
    // Frames go 0, 1, 0, with a cycle counted at each wrap; five cycles take ten steps, which is
    // eight seconds.
    if (frame_ <= 1) return;
    frame_ = 0;
    ++cycle_;
    if (cycle_ < kCycles) return;
    if (!success_) frame_ = kFailureFrame;
    WeekdaySlot& today = Today();
    today.marker = 0;
    today.pending = 0;
    const int32_t success = success_ ? 1 : 0;
    // Example: animation 6 succeeding queues ExitSchedule.6.1, then ExitSchedule.1.
    Pending().Append(FormatText("<J ExitSchedule.%d.%d><J ExitSchedule.%d><SD><MODE 3>", animation_, success, success));
}

// The schedule's pictures stand in the middle of the screen, each by its own size.
void ScheduleScene::DrawCentred(Surface& image, DWORD flags) {
    if (!image.Interface()) return;
    // Example: a 200 by 100 picture is drawn at (220, 190).
    const LONG x = (kScreenWidth - static_cast<LONG>(image.Desc().dwWidth)) / 2;
    const LONG y = (kScreenHeight - static_cast<LONG>(image.Desc().dwHeight)) / 2;
    BltFastClipped(BackBuffer(), x, y, image, nullptr, flags);
}
