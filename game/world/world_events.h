#pragma once
// The object world's script events: 64 timers that jump to a label every n frames, and 64
// proximity zones that jump to labels when an object of one index range comes within a
// radius of an object of another range, and once more in the frame after.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/script/tag_arguments.h"
#include "game/world/world_records.h"

struct TimerEvent {
    bool active = false;
    int32_t countdown = 0;
    int32_t reload = 0;
    int32_t count = 0;
    int32_t limit = -1;  // firings before the timer stops; -1 endless
    std::string label;
    std::string user;
};

// How far apart two points are: 0 |dx|+|dy|+|dz|, 1 |dx|+|dz|, 2 and 3 the Euclidean
// distance in space and on the ground; other metrics are 2^31 - 1 apart.
int32_t MetricDistance(int32_t metric, int64_t dx, int64_t dy, int64_t dz);

struct ProximityZone {
    IndexRange rangeA;
    IndexRange rangeB;
    int32_t radius = 0;
    int32_t metric = 0;  // negative: the zone is off
    int32_t count = 0;
    bool enable = false;
    bool active = false;
    bool previousIn = false;
    bool fresh = false;
    bool in = false;
    bool rise = false;
    bool solved = false;
    bool hold = false;
    bool followUpPending = false;
    bool rearm = false;
    int32_t autoCode = 0;
    std::string entryLabel;
    std::string repeatLabel;
    std::string followUpLabel;
    int32_t offsetA = 0;  // x offsets, rotated by each object's facing
    int32_t offsetB = 0;
    int32_t lastA = -1;
    int32_t lastB = -1;
};

// What IEE gives a zone.
struct ZoneDefinition {
    IndexRange rangeA;
    IndexRange rangeB;
    int32_t metric = 0;
    int32_t radius = 0;
    std::string entryLabel;
    std::string repeatLabel;
    std::string followUpLabel;
    int32_t offsetA = 0;
    int32_t offsetB = 0;
    int32_t autoCode = -5;
};

class WorldEvents {
public:
    static constexpr int kTimers = 64;
    static constexpr int kZones = 64;

    // TE on one timer: an interval below 0 switches it off.
    void DefineTimer(int i, int32_t interval, int32_t limit, const std::string& label, const std::string& user);
    // CTE: -2 off, 2 on, 3 count := 0, 4 count + 1; other codes nothing.
    void ControlTimer(int i, int32_t code);
    // Counts timer i down; true with the text to run when it fires.
    bool FireTimer(int i, std::string& text);

    void DefineZone(int i, const ZoneDefinition& definition);
    // A control code of CIEE or a zone's auto code.
    void ControlZone(int i, int32_t code);
    // The zone's variables as CIEE 0 prepends them.
    std::string ZoneVariables(int i) const;
    // Which zones have a pair of shown objects within their radius this frame.
    void TestZones(const std::vector<WorldObject>& objects);
    // True with "<J label>" when zone i fires this frame.
    bool FireZone(int i, std::string& text);
    // The zones' per-frame flags after they fired.
    void EndZoneFrame();

    std::vector<TimerEvent>& Timers() { return timers_; }
    std::vector<ProximityZone>& Zones() { return zones_; }

private:
    void TestZone(ProximityZone& zone, const std::vector<WorldObject>& objects);

    std::vector<TimerEvent> timers_ = std::vector<TimerEvent>(kTimers);
    std::vector<ProximityZone> zones_ = std::vector<ProximityZone>(kZones);
};
