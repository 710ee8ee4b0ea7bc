// Timer events and proximity zones, and the frame's event run that puts their texts in
// front of the pending script.

#include <gtest/gtest.h>

#include "game/world/world_frame_events.h"
#include "tests/game/world/world_fixture.h"

namespace {

// Records the firings and the pending script as each event's text is run.
class EventRecorder final : public WorldEventHost {
public:
    // The pending script is held by reference, so the recorder must not outlive the PendingScript
    // it was built with.
    explicit EventRecorder(PendingScript& pending) : pending_(pending) {}
    PendingScript& Pending() override { return pending_; }
    // Copies the whole pending text at each run, so a test can see what was put in front of it.
    void RunEventText() override { runs.push_back(pending_.Str()); }
    void EventFired(bool zone, int index, const std::string& text) override {
        fired.push_back((zone ? "zone " : "timer ") + std::to_string(index) + " " + text);
    }

    std::vector<std::string> fired;
    std::vector<std::string> runs;

private:
    PendingScript& pending_;
};

class WorldEventsTest : public ::testing::Test {
protected:
    // One frame's events; returns the firings.
    std::vector<std::string> Frame() {
        // Every call starts from an empty pending script and a new recorder, so only this frame's
        // firings come back.
        PendingScript pending;
        EventRecorder recorder(pending);
        FireWorldEvents(f.world, recorder);
        return recorder.fired;
    }

    WorldFixture f;
};

}  // namespace

TEST_F(WorldEventsTest, TimerFiresAfterNMinusOneFramesThenEveryNUntilItsLimit) {
    // Defined by the script run of frame 0, before that frame's events.
    f.Run("<TE 5 10 3 Lab u>");
    std::vector<int> frames;
    std::vector<std::string> texts;
    // With interval 10 the first firing comes in frame 9, then one every 10 frames. The limit of 3
    // stops it after frame 29, well inside the 61 frames run.
    for (int frame = 0; frame <= 60; ++frame) {
        for (const std::string& fired : Frame()) {
            frames.push_back(frame);
            texts.push_back(fired);
        }
    }
    EXPECT_EQ(frames, (std::vector<int>{9, 19, 29}));
    EXPECT_EQ(texts[0], "timer 5 <SF TEUser u><EVAL TECount=1,TELoop=3><J Lab>");
    EXPECT_EQ(texts[2], "timer 5 <SF TEUser u><EVAL TECount=3,TELoop=3><J Lab>");
    const TimerEvent& timer = f.world.Events().Timers()[5];
    // After its last firing the timer is inactive and its count is back at 0.
    EXPECT_FALSE(timer.active);
    EXPECT_EQ(timer.count, 0);
}

TEST_F(WorldEventsTest, EndlessTimersAndIntervalsOf0And1FireEveryFrame) {
    f.Run("<TE 0..2 1 -1 A><TE 2 0 -1 B><TE 3 -1 -1 C>");
    for (int frame = 1; frame <= 3; ++frame) {
        const std::vector<std::string> fired = Frame();
        // Timers 0 and 1 (interval 1) and timer 2 (interval 0) fire each frame, while timer 3 with
        // interval -1 is not among the three.
        ASSERT_EQ(fired.size(), 3u);
        EXPECT_EQ(fired[0], "timer 0 <SF TEUser ><EVAL TECount=" + std::to_string(frame) + ",TELoop=-1><J A>");
    }
    // CTE: off, on, reset and count; a range alone with TE switches the timers off.
    f.Run("<CTE 0 -2><CTE 1 3><CTE 1 4>");
    // Timer 0 is off, so two fire. Timer 1's count went from 3 to 0 with the reset, to 1 with code
    // 4, and to 2 with this firing.
    EXPECT_EQ(Frame().size(), 2u);
    EXPECT_EQ(f.world.Events().Timers()[1].count, 2);
    f.Run("<TE 1..3>");
    EXPECT_TRUE(Frame().empty());
}

TEST_F(WorldEventsTest, ExtremeIntervalsAndCountsWrapInsteadOfOverflowing) {
    f.Run("<TE 0 2147483647 -1 A><TE 1 -2147483648 -1 B><CTE 1 2>");
    // Timer 2 is written directly, and after the frames below its count must have wrapped from
    // INT32_MAX to INT32_MIN.
    f.world.Events().Timers()[2] = TimerEvent{true, 5, 5, INT32_MAX, -1, "C", ""};
    f.world.Events().ControlTimer(3, 4);
    f.world.Events().Timers()[3].count = INT32_MAX;
    // Code 4 adds one to the count, and from INT32_MAX that wraps to INT32_MIN.
    f.world.Events().ControlTimer(3, 4);
    EXPECT_EQ(f.world.Events().Timers()[3].count, INT32_MIN);
    const std::vector<std::string> fired = Frame();
    ASSERT_EQ(fired.size(), 1u);  // timer 1, whose countdown is below 2
    // The timer with interval INT32_MAX has counted down by just this one frame.
    EXPECT_EQ(f.world.Events().Timers()[0].countdown, INT32_MAX - 1);
    for (int i = 0; i < 4; ++i) Frame();
    EXPECT_EQ(f.world.Events().Timers()[2].count, INT32_MIN);
}

TEST_F(WorldEventsTest, EventTextsGoInFrontAndRunAtOnceTheOldTextFollowing) {
    PendingScript pending;
    pending.Assign("old");
    EventRecorder recorder(pending);
    // Timers 0 and 1 fire every frame, and zone 2 sees objects 0 and 1 at the same point, so three
    // texts are run in one frame. Each run's text starts with an EVAL of the event's index.
    f.Run("<TE 0 1 -1 T0><TE 1 1 -1 T1><ISET 0 0 0 0><ISET 1 0 0 0><IEE 2 0 1 1 1 In Again Out>");
    FireWorldEvents(f.world, recorder);
    ASSERT_EQ(recorder.runs.size(), 3u);
    EXPECT_EQ(recorder.runs[0], "<EVAL TE=0><SF TEUser ><EVAL TECount=1,TELoop=-1><J T0>");
    // When the runs do not consume them, later texts stand in front of earlier ones.
    EXPECT_EQ(recorder.runs[2].substr(0, 24), "<EVAL IEE=2><J In><EVAL ");
    // The old text is still at the very end after all three runs.
    EXPECT_EQ(pending.View().substr(pending.Size() - 3), "old");
    // Nothing fires: the pending text is left alone.
    f.Run("<TE 0..2><IEE 2 0 1 -1>");
    pending.Assign("kept");
    FireWorldEvents(f.world, recorder);
    EXPECT_EQ(pending.Str(), "kept");
}

TEST_F(WorldEventsTest, ZoneFiresItsEntryOnceThenItsFollowUpInTheNextFrame) {
    f.Run("<ISET 0 0 0 0><ISET 1 3 0 0><IEE 4 0 1 1 1 In Again Out>");
    EXPECT_TRUE(Frame().empty());
    f.Run("<ISET 1 0.5 0 0>");
    EXPECT_EQ(Frame(), (std::vector<std::string>{"zone 4 <J In>"}));
    // The follow-up label fires in the frame after the entry, while the pair is still inside.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"zone 4 <J Out>"}));
    // Staying inside counts the entry once.
    EXPECT_TRUE(Frame().empty());
    EXPECT_TRUE(Frame().empty());
    const ProximityZone& zone = f.world.Events().Zones()[4];
    EXPECT_EQ(zone.count, 1);
    EXPECT_EQ(zone.lastA, 0);
    // lastA and lastB name the pair that entered, taken from the A and B ranges.
    EXPECT_EQ(zone.lastB, 1);
    EXPECT_TRUE(zone.solved);
    // Leaving a solved zone releases it; the next entry is counted again.
    f.Run("<ISET 1 3 0 0>");
    EXPECT_TRUE(Frame().empty());
    EXPECT_FALSE(zone.solved);
    f.Run("<ISET 1 0 0 1>");
    // At exactly one tile on z the pair counts as inside, so a distance equal to the limit still
    // enters.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"zone 4 <J In>"}));
    EXPECT_EQ(zone.count, 2);
}

TEST_F(WorldEventsTest, ASolvedZoneFiresItsRepeatLabelOnAnotherEntry) {
    f.Run("<ISET 0 0 0 0><ISET 1 3 0 0><IEE 4 0 1 1 1 In Again Out 0 0 0><CIEE 4 -1>");
    f.Run("<ISET 1 0.5 0 0>");
    // Entering the zone that was changed with CIEE 4 -1 runs Again instead of In.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"zone 4 <J Again>"}));
    // Leaving a re-armed solved zone fires the follow-up label.
    f.Run("<ISET 1 3 0 0>");
    EXPECT_TRUE(Frame().empty());
    EXPECT_EQ(Frame(), (std::vector<std::string>{"zone 4 <J Out>"}));
}

TEST_F(WorldEventsTest, ZonesNeverPairAnObjectWithItselfAndSkipHiddenObjects) {
    f.Run("<ISET 0 0 0 0><IEE 0 0..3 0..3 0 5 In>");
    EXPECT_TRUE(Frame().empty());
    f.Run("<ISET 2 0 0 0><IHID 2>");
    // The one firing pairs objects 0 and 2, since IHID does not count against object 2 until the
    // next Tick.
    EXPECT_EQ(Frame().size(), 1u);
    f.world.Tick();
    f.Run("<CIEE 0 -4><CIEE 0 -3><CIEE 0 7><CIEE 0 2>");
    EXPECT_TRUE(Frame().empty());  // object 2 is hidden now
}

TEST_F(WorldEventsTest, MetricsMeasureOnTheGroundOrInSpace) {
    // Metric 0 sums |dx|+|dy|+|dz| (3+4+5 = 12), and metric 1 drops dy (3+5 = 8). Metric 2 is the
    // straight distance (√(9+16+144) = 13), and metric 3 the ground distance (√(25+144) = 13).
    // Metrics 4 and -1 give INT32_MAX.
    struct Case {
        int32_t metric;
        int64_t dx, dy, dz;
        int32_t distance;
    } cases[] = {
        {0, 3, -4, 5, 12},
        {1, 3, -400, -5, 8},
        {2, 3, 4, 12, 13},
        {3, 5, 99, 12, 13},
        {4, 1, 1, 1, INT32_MAX},
        {-1, 1, 1, 1, INT32_MAX},
        // Sums and roots beyond int32 saturate.
        {0, int64_t{INT32_MAX} - INT32_MIN, 0, 0, INT32_MAX},
        {2, int64_t{INT32_MAX} - INT32_MIN, int64_t{INT32_MAX} - INT32_MIN, 0, INT32_MAX},
        {3, 3000000000, 0, 0, INT32_MAX},
    };
    for (const Case& c : cases) EXPECT_EQ(MetricDistance(c.metric, c.dx, c.dy, c.dz), c.distance) << c.metric;
    // Metric 1 ignores a height difference that metric 0 counts.
    f.Run("<ISET 0 0 0 0><ISET 1 0.5 5 0><IEE 0 0 1 1 0.6 In><IEE 1 0 1 0 0.6 In1>");
    // Object 1 is half a tile away and five tiles up. Metric 0 measures 5.5 tiles, over 0.6, while
    // metric 1 measures only 0.5, so just zone 0 fires.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"zone 0 <J In>"}));
}

TEST_F(WorldEventsTest, ZoneOffsetsTurnWithTheObject) {
    // While object 0 faces 0, the offset (1, 0, 0) puts zone 0's point on object 1 at x = 1. With
    // facing 2 the turned point misses it, so nothing fires.
    f.Run("<ISET 0 0 0 0 0><ISET 1 1 0 0><IEE 0 0 1 3 0.1 In In In 1 0 0>");
    EXPECT_EQ(Frame().size(), 1u);
    f.Run("<IEE 0 0 1 3 0.1 In In In 1 0 0><ISET 0 0 0 0 2>");
    EXPECT_TRUE(Frame().empty());
}

TEST_F(WorldEventsTest, ZoneRangesOutsideTheObjectTableAreClipped) {
    f.Run("<ISET 0 0 0 0><ISET 255 0 0 0><IEE 63 -5..9999 -2147483648..2147483647 0 1 In>");
    // Both ranges are clipped to the object table, and the pair found is 255 as A and 0 as B.
    EXPECT_EQ(Frame(), (std::vector<std::string>{"zone 63 <J In>"}));
    EXPECT_EQ(f.world.Events().Zones()[63].lastA, 255);
    EXPECT_EQ(f.world.Events().Zones()[63].lastB, 0);
    f.Run("<IEE 64 0 1 0 1 In>");  // zone 64 does not exist
}

TEST_F(WorldEventsTest, ZoneVariablesOfARangeAreThoseOfItsLastZone) {
    f.Run("<IEE 0><IEE 1><IEE 2><IEE 3><CIEE 3 4><CIEE 3 4><CIEE 1 -2>");
    // One text comes back for the whole range and describes zone 3, the last zone in 0..4. The two
    // CIEE 3 4 calls raised its count to 2.
    const std::vector<std::string> texts = f.Run("<CIEE 0..4 0>");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(
        texts[0],
        "<EVAL IEEEnable=1,IEEActive=1,IEECount=2,IEERise=0><EVAL IEEHold=0,IEESolved=0,IEEIn=0,IEE0=-1,IEE1=-1>");
    EXPECT_EQ(f.Str("IEECount"), "2");
    // Zone 1, changed by CIEE 1 -2, reports IEEActive=0.
    EXPECT_EQ(f.Answer("<CIEE 1 0>").substr(0, 29), "<EVAL IEEEnable=1,IEEActive=0");
    // Zones 70 to 79 lie outside the table, so no text comes back.
    EXPECT_TRUE(f.Run("<CIEE 70..80 0>").empty());
}
