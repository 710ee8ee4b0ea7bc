#include "game/scenes/schedule_scene.h"

#include <climits>

#include "game/scenes/place_table.h"
#include "platform/crt_rand.h"
#include "platform/sdl/clock.h"
#include "tests/game/scenes/scene_fixture.h"

namespace {

constexpr int64_t kTicksPerMillisecond = kPerformanceCounterFrequency / 1000;
constexpr int64_t kFrameMs = 25;

TEST(ScheduleActivity, RowsAnimationsPlacesAndTheEveningsHelp) {
    struct Case {
        int32_t id, phase;
        bool row;
        int32_t animation, destination;
        int32_t changesId;  // the schedule id whose row gives the changes, 0 for none
    };
    const Case cases[] = {
        {11, 0, true, 0, 1, 11},  // help in the morning: no animation of its own
        {11, 1, true, 6, 5, 20},  // in the afternoon: animation 6 at 5, the changes nine rows on
        {11, 2, true, 0, 1, 11},      {12, 1, true, 8, 2, 12},  // an animation of its own is kept in every phase
        {20, 0, true, 6, 1, 0},                                 // animation 6 by its row: nine rows on there is none
        {21, 0, true, -1, -1, 21},    {0, 1, false, 0, 0, 0},   // "<MODE 13>" from a script: no row
        {10, 0, false, 0, 0, 0},      {23, 0, false, 0, 0, 0},      {kHolidayMarker, 0, false, 0, 0, 0},
        {INT_MAX, 1, false, 0, 0, 0}, {INT_MIN, 0, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const ScheduleScene::Activity a = ScheduleScene::ActivityOf(c.id, c.phase);
        EXPECT_EQ(a.row != nullptr, c.row);
        EXPECT_EQ(a.animation, c.animation);
        EXPECT_EQ(a.destination, c.destination);
        EXPECT_EQ(a.changes, c.changesId == 0 ? nullptr : FindScheduleRow(c.changesId));
    }
}

TEST(ScheduleActivity, ChangesAreHalvedOnFailureAndCappedAt64) {
    struct Case {
        ScheduleRow row;
        bool failed;
        int32_t before0, before1;
        int32_t after0, after1;
    };
    const Case cases[] = {
        {{0, 1, 3, 2, 0, 0, 0}, false, 10, 10, 13, 12},      {{0, 1, 3, 2, 0, 0, 0}, true, 10, 10, 11, 11},
        {{0, 1, 1, 0, 0, 0, 0}, true, 10, 10, 10, 10},       {{0, 1, 3, 3, 0, 0, 0}, false, 63, 64, 64, 64},
        {{0, 1, 3, 3, 0, 0, 0}, false, 70, INT_MAX, 64, 64},  // a saved game's values above the cap
        {{0, 1, 9, -4, 0, 0, 0}, true, 10, 10, 11, 10},       // changes outside 0..3 halve as their end
    };
    for (const Case& c : cases) {
        StatArray params{};
        params[0] = c.before0;
        params[1] = c.before1;
        ScheduleScene::ApplyScheduleChanges(c.row, c.failed, params);
        EXPECT_EQ(params[0], c.after0) << c.row[2] << " " << c.failed;
        EXPECT_EQ(params[1], c.after1) << c.row[3] << " " << c.failed;
    }
    // Statistics outside the ten are left alone; the others still change.
    StatArray params{};
    ScheduleScene::ApplyScheduleChanges({-1, 9, 2, 2, 0, 0, 0}, false, params);
    EXPECT_EQ(params[9], 2);
    ScheduleScene::ApplyScheduleChanges({10, INT_MIN, 2, 2, 0, 0, 0}, false, params);
    EXPECT_EQ(params, (StatArray{0, 0, 0, 0, 0, 0, 0, 0, 0, 2}));
}

class ScheduleTest : public SceneTest {
protected:
    ~ScheduleTest() override { ClearTestClock(); }
    void StartAt(int64_t milliseconds, int32_t scheduleId, uint32_t seed = 1) {
        now_ = milliseconds;
        SetTestClock(now_ * kTicksPerMillisecond);
        app.Record().weekdaySlots[0].marker = scheduleId;
        CrtSrand(seed);
        app.EnterSchedule();
    }
    // Frames of 25 ms until the outcome is given; the milliseconds that took.
    int64_t RunToOutcome(int64_t limitMs = 20000) {
        const int64_t start = now_;
        while (app.ScheduleRunning() && now_ - start < limitMs) Frame();
        return now_ - start;
    }
    void Frame(uint32_t up = 0) {
        now_ += kFrameMs;
        SetTestClock(now_ * kTicksPerMillisecond);
        SetMouse(POINT{300, 200}, 0, up);
        app.UpdateSchedule();
    }
    // Whether the roll of a seed fails the activity (the first draw after the seed).
    static bool FailsWith(uint32_t seed) {
        CrtSrand(seed);
        return CrtRandBelow(100) >= 80;
    }
    static uint32_t SeedThat(bool fails) {
        uint32_t seed = 1;
        while (FailsWith(seed) != fails) ++seed;
        return seed;
    }

    int64_t now_ = 0;
};

TEST_F(ScheduleTest, EnteringShowsThePlaceAndAppliesTheRowsChanges) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        app.Record().params = StatArray{};
        app.Record().params[2] = 20;
        app.Record().params[3] = 63;
        app.Record().currentSite = 0;
        StartAt(1000, 12, SeedThat(fails));  // row {2, 3, 3, 3, 2, 71, 8}
        EXPECT_EQ(TakePending(), "<HOME><LBC BG03 ><J InitSchedule.BG03.><PREP><LOCK 9><STXT 1><J InitSchedule.8>");
        EXPECT_EQ(app.ScheduleAnimation(), 8);
        EXPECT_EQ(app.Record().currentSite, 2);
        EXPECT_EQ(app.Record().variant, kNoPersonVariant);
        EXPECT_EQ(app.Record().params[2], fails ? 21 : 23);
        EXPECT_EQ(app.Record().params[3], 64);
        EXPECT_EQ(app.ScheduleSucceeded(), !fails);
        EXPECT_EQ(app.ScheduleFrame(), 0);
        EXPECT_TRUE(app.ScheduleRunning());
    }
}

// Without a row the scene still plays, with nothing to change and no success.
TEST_F(ScheduleTest, ADayWithoutARowChangesNothing) {
    for (const int32_t id : {0, 5, 30, kHolidayMarker}) {
        SCOPED_TRACE(id);
        app.Record().params = StatArray{5, 5, 5, 5, 5, 5, 5, 5, 5, 5};
        app.Record().currentSite = 3;
        app.Record().calendar.phase = 1;
        StartAt(0, id, SeedThat(false));
        EXPECT_EQ(TakePending(), "<HOME><LBC BG04 ><J InitSchedule.BG04.><PREP><LOCK 9><STXT 1><J InitSchedule.0>");
        EXPECT_EQ(app.ScheduleAnimation(), 0);
        EXPECT_EQ(app.Record().currentSite, 3);
        EXPECT_EQ(app.Record().params, (StatArray{5, 5, 5, 5, 5, 5, 5, 5, 5, 5}));
        EXPECT_FALSE(app.ScheduleSucceeded());
    }
}

// Five cycles of two 800 ms frames; then the outcome once, today's slot freed.
TEST_F(ScheduleTest, TheAnimationRunsEightSecondsThenGivesItsOutcomeOnce) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails);
        app.Record().weekdaySlots[0].pending = 1;
        StartAt(5000, 13, SeedThat(fails));  // animation 9
        TakePending();
        int frames = 0;
        int changes = 0;
        int32_t shown = app.ScheduleFrame();
        while (app.ScheduleRunning() && frames < 1000) {
            Frame();
            ++frames;
            if (app.ScheduleFrame() != shown) ++changes;
            shown = app.ScheduleFrame();
        }
        EXPECT_EQ(frames * kFrameMs, 8000);
        EXPECT_EQ(changes, 10);
        EXPECT_EQ(app.ScheduleFrame(), fails ? ScheduleScene::kFailureFrame : 0);
        const std::string outcome = fails ? "<J ExitSchedule.9.0><J ExitSchedule.0><SD><MODE 3>"
                                          : "<J ExitSchedule.9.1><J ExitSchedule.1><SD><MODE 3>";
        EXPECT_EQ(TakePending(), outcome);
        EXPECT_EQ(app.Record().weekdaySlots[0].marker, 0);
        EXPECT_EQ(app.Record().weekdaySlots[0].pending, 0);
        for (int i = 0; i < 100; ++i) Frame(MouseRecord::kRight);
        EXPECT_EQ(TakePending(), "") << "the outcome is given once";
    }
}

// The tick counter wraps at 2^32 ms (49.7 days): the frames go on across it.
TEST_F(ScheduleTest, TheAnimationRunsAcrossTheTickCountersWrap) {
    StartAt((int64_t{1} << 32) - 3000, 11);
    EXPECT_EQ(RunToOutcome(), 8000);
    StartAt((int64_t{1} << 32) - 10, 11);
    EXPECT_EQ(RunToOutcome(), 8000);
}

// A right click skips to the outcome, but only once the script has run out.
TEST_F(ScheduleTest, ARightClickSkipsOnceTheScriptHasRunOut) {
    StartAt(0, 14, SeedThat(false));  // animation 3
    Frame(MouseRecord::kRight);
    EXPECT_TRUE(app.ScheduleRunning()) << "the labels still run";
    TakePending();
    Frame(MouseRecord::kRight);
    EXPECT_FALSE(app.ScheduleRunning());
    EXPECT_EQ(TakePending(), "<J ExitSchedule.3.1><J ExitSchedule.1><SD><MODE 3>");
}

// A weekday slot saved with a marker that has no row: the day goes to the map.
TEST_F(ScheduleTest, ADayWhoseMarkerHasNoRowGoesToTheMap) {
    app.SetModeNow(kModeMap);
    app.Record().weekdaySlots[0].marker = 40;
    app.DoSchedule();
    EXPECT_EQ(TakePending(), "<STGE 0>");
    EXPECT_EQ(app.PendingMode(), kModeMap);
    EXPECT_EQ(app.WeekMapStage(), WeekMapScene::kDayOver);
}

}  // namespace
