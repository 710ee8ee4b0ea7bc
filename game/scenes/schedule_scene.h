#pragma once
// Mode 13, the day's scheduled activity (a lesson, a job, a date arranged in the adventure,
// or the help asked for there): a two-frame animation over the place's background for five
// cycles of two 800 ms frames, a right click skipping ahead, the activity's statistic
// changes with a one-in-five chance of a weaker result, and the outcome handed to the
// script ("ExitSchedule.<animation>.<success>", then "ExitSchedule.<success>"). The
// adventure's part of the game object carries it (a virtual base).

#include <array>
#include <cstdint>

#include "game/scenes/adventure_scene.h"
#include "game/story/schedule_table.h"
#include "game/story/statistics.h"
#include "media/image_surface.h"

class ScheduleScene : public virtual AdventureScene {
public:
    static constexpr uint32_t kFrameMilliseconds = 800;
    static constexpr int32_t kCycles = 5;
    static constexpr int32_t kFailureFrame = 2;
    // The animation of the help asked for in the second phase of the day, and its place.
    static constexpr int32_t kEveningAnimation = 6;
    static constexpr int32_t kEveningDestination = 5;

    explicit ScheduleScene(TextLayout& layout) : GameEngine(layout), GameScene(layout), AdventureScene(layout) {}

    // The row of today's weekday slot: the animation, the place, the changes; the labels.
    bool EnterSchedule() override;
    // The background and the animation; every 800 ms the next frame, after five cycles (or
    // at once on a right click once the script has run out) the outcome and the map.
    bool UpdateSchedule() override;
    // PREP only marks the schedule as prepared for the script: nothing more to do.
    bool OnPrepTag() override { return true; }

    // The activity's changes applied to the statistics: each of the row's two changes is
    // halved (rounded down) on failure and added to its statistic, capped at 64. A row
    // naming a statistic outside the ten changes nothing for it.
    static void ApplyScheduleChanges(const ScheduleRow& row, bool failed, StatArray& params);
    // The animation number and the row of changes for today's schedule id in a phase.
    struct Activity {
        const ScheduleRow* row = nullptr;      // the id's row, null for an id without one
        const ScheduleRow* changes = nullptr;  // the row whose changes apply, null for none
        int32_t animation = 0;
        int32_t destination = 0;
    };
    static Activity ActivityOf(int32_t scheduleId, int32_t phase);

    int32_t ScheduleAnimation() const { return animation_; }
    bool ScheduleSucceeded() const { return success_; }
    int32_t ScheduleFrame() const { return frame_; }
    int32_t ScheduleCycle() const { return cycle_; }
    // The animation still runs (its outcome has not been given yet).
    bool ScheduleRunning() const { return cycle_ < kCycles; }

private:
    // One 800 ms step: the next frame; after five cycles the outcome.
    void NextFrame();
    void DrawCentred(Surface& image, DWORD flags);

    int32_t animation_ = 0;
    bool success_ = false;
    uint32_t start_ = 0;
    int32_t frame_ = 0;
    int32_t cycle_ = kCycles;
    ColorKeyedImage base_;
    std::array<ImageSurface, 3> frames_;  // drawn without key; the third the failure's
};
