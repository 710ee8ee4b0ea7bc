/*
 * Holds the timer and proximity-zone state behind the world's event commands and builds the script
 * text each firing jumps with. Each frame, FireWorldEvents calls FireTimer for every timer, then
 * TestZones, FireZone for every zone, and EndZoneFrame, in that order. The test sets each zone's
 * per-frame flags, FireZone only reads them, and EndZoneFrame applies the auto code, detects
 * leaving and queues follow-ups for the next frame.
 */
#include "game/world/world_events.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

constexpr int32_t kObjects = 256;

// A zone's object range as it is walked: clipped to the object table.
int32_t RangeStart(const IndexRange& range) { return std::clamp(range.from, 0, kObjects); }
// A range that is inverted, or wholly outside 0..256, walks nothing.
int32_t RangeEnd(const IndexRange& range) { return std::clamp(range.to, 0, kObjects); }

struct ZonePoint {
    int32_t x, y, z;
};

// An object's position plus the zone's x offset rotated by its facing.
ZonePoint OffsetPoint(const WorldObject& object, int32_t offset) {
    // y stays the object's own, and the x and z sums wrap to 32 bits.
    const RotatedPoint r = Rotate(offset, 0, object.now.facing);
    return {Wrap32(object.now.x + r.x), object.now.y, Wrap32(object.now.z + r.z)};
}

}  // namespace

// The differences arrive in 64 bits. The Euclidean cases work in double and are capped at 2^31-1
// before the cast. For example, dx 3 and dz 4 give 7 under metric 1 and 5 under metric 3.
int32_t MetricDistance(int32_t metric, int64_t dx, int64_t dy, int64_t dz) {
    const auto square = [](int64_t v) { return static_cast<double>(v) * static_cast<double>(v); };
    switch (metric) {
    case 0: return SaturateDistance(Abs64(dx) + Abs64(dy) + Abs64(dz));
    case 1: return SaturateDistance(Abs64(dx) + Abs64(dz));
    case 2: return static_cast<int32_t>(std::min(std::sqrt(square(dx) + square(dy) + square(dz)), 2147483647.0));
    case 3: return static_cast<int32_t>(std::min(std::sqrt(square(dx) + square(dz)), 2147483647.0));
    default: return INT32_MAX;
    }
}

void WorldEvents::DefineTimer(int i, int32_t interval, int32_t limit, const std::string& label,
                              const std::string& user) {
    TimerEvent& timer = timers_[i];
    timer.active = interval >= 0;
    timer.countdown = interval;
    timer.reload = interval;
    timer.count = 0;
    timer.limit = limit;
    timer.label = label;
    timer.user = user;
}

void WorldEvents::ControlTimer(int i, int32_t code) {
    TimerEvent& timer = timers_[i];
    switch (code) {
    case -2: timer.active = false; break;
    case 2: timer.active = true; break;
    case 3: timer.count = 0; break;
    case 4: timer.count = WrapAdd(timer.count, 1); break;
    default: break;
    }
}

bool WorldEvents::FireTimer(int i, std::string& text) {
    TimerEvent& timer = timers_[i];
    if (!timer.active) return false;
    // Counts down to 1, then fires and reloads. Interval 3 goes 3, 2, 1 and fires on every third
    // call. An interval of 0 or 1 fires on every call, and so does a negative one switched on by
    // CTE 2, since its reload stays below 2.
    if (timer.countdown >= 2) {
        timer.countdown = WrapSub(timer.countdown, 1);
        return false;
    }
    timer.countdown = timer.reload;
    timer.count = WrapAdd(timer.count, 1);
    char counts[64];
    // For example, user U, label L, count 2 and limit 5 give "<SF TEUser U><EVAL
    // TECount=2,TELoop=5><J L>".
    std::snprintf(counts, sizeof counts, "><EVAL TECount=%d,TELoop=%d><J ", timer.count, timer.limit);
    text = "<SF TEUser " + timer.user + counts + timer.label + ">";
    // The firing that reaches the limit still returns true, then stops the timer with count 0, so
    // limit 2 gives two firings; CTE's count changes are checked against the limit only here.
    if (timer.limit >= 0 && timer.count >= timer.limit) {
        timer.count = 0;
        timer.active = false;
    }
    return true;
}

void WorldEvents::DefineZone(int i, const ZoneDefinition& d) {
    ProximityZone& zone = zones_[i];
    zone.rangeA = d.rangeA;
    zone.rangeB = d.rangeB;
    zone.radius = d.radius;
    zone.metric = d.metric;
    zone.count = 0;
    zone.enable = true;
    zone.active = true;
    zone.previousIn = zone.fresh = zone.in = zone.rise = zone.hold = false;
    zone.followUpPending = zone.rearm = false;
    zone.entryLabel = d.entryLabel;
    zone.repeatLabel = d.repeatLabel;
    zone.followUpLabel = d.followUpLabel;
    zone.autoCode = d.autoCode;
    zone.offsetA = d.offsetA;
    zone.offsetB = d.offsetB;
}

// -6 solves and holds the zone. -5 solves it and queues its follow-up label. -4 unsolves and
// releases it. -3 switches it off and clears its count. -1 solves it and arms a follow-up for when
// the pair leaves.
void WorldEvents::ControlZone(int i, int32_t code) {
    ProximityZone& z = zones_[i];
    switch (code) {
    case -7: z.enable = false; break;
    case -6:
        z.solved = true;
        z.previousIn = false;
        z.rise = false;
        z.hold = true;
        z.rearm = false;
        break;
    case -5:
        z.solved = true;
        z.rise = false;
        z.followUpPending = true;
        z.rearm = false;
        break;
    case -4:
        z.solved = false;
        z.rise = false;
        z.hold = false;
        z.rearm = false;
        break;
    case -3:
        z.rise = z.hold = z.enable = z.active = z.followUpPending = z.in = z.rearm = false;
        z.count = 0;
        break;
    case -2: z.active = false; break;
    case -1:
        z.rearm = true;
        z.solved = true;
        break;
    case 1:
        z.rise = true;
        z.hold = true;
        z.previousIn = false;
        z.rearm = false;
        break;
    case 2: z.active = true; break;
    case 3: z.count = 0; break;
    case 4: z.count = WrapAdd(z.count, 1); break;
    case 7: z.enable = true; break;
    default: break;
    }
}

std::string WorldEvents::ZoneVariables(int i) const {
    const ProximityZone& z = zones_[i];
    char text[256];
    std::snprintf(text, sizeof text,
                  "<EVAL IEEEnable=%d,IEEActive=%d,IEECount=%d,IEERise=%d><EVAL IEEHold=%d,IEESolved=%d,IEEIn=%d,"
                  "IEE0=%d,IEE1=%d>",
                  z.enable, z.active, z.count, z.rise, z.hold, z.solved, z.in, z.lastA, z.lastB);
    return text;
}

void WorldEvents::TestZones(const std::vector<WorldObject>& objects) {
    for (ProximityZone& zone : zones_) TestZone(zone, objects);
}

// At most one pair counts per entry: the first pair in range sets hold, later pairs only set in
// and rise, and hold stays until the pair leaves or a control code clears it. Objects at level 0
// or below, and an object paired with itself, are skipped.
void WorldEvents::TestZone(ProximityZone& zone, const std::vector<WorldObject>& objects) {
    zone.previousIn = zone.in;
    zone.in = false;
    zone.fresh = false;
    // in is already cleared, so turning the metric negative while inside counts as leaving.
    if (zone.metric < 0) return;
    for (int32_t b = RangeStart(zone.rangeB), bEnd = RangeEnd(zone.rangeB); b < bEnd; ++b) {
        if (objects[b].level <= 0) continue;
        const ZonePoint pb = OffsetPoint(objects[b], zone.offsetB);
        for (int32_t a = RangeStart(zone.rangeA), aEnd = RangeEnd(zone.rangeA); a < aEnd; ++a) {
            if (a == b || objects[a].level <= 0) continue;
            const ZonePoint pa = OffsetPoint(objects[a], zone.offsetA);
            const int32_t d =
                MetricDistance(zone.metric, int64_t{pa.x} - pb.x, int64_t{pa.y} - pb.y, int64_t{pa.z} - pb.z);
            if (d > zone.radius) continue;
            zone.rise = true;
            zone.in = true;
            if (zone.enable && zone.active && !zone.hold) {
                zone.fresh = true;
                zone.count = WrapAdd(zone.count, 1);
                zone.hold = true;
                zone.lastA = a;
                zone.lastB = b;
            }
        }
    }
}

bool WorldEvents::FireZone(int i, std::string& text) {
    const ProximityZone& z = zones_[i];
    const std::string* label = nullptr;
    // A follow-up pending from the previous frame outranks a fresh entry. A fresh zone jumps to
    // its repeat label once solved, and otherwise to its entry label.
    if (z.fresh && !z.followUpPending) {
        label = z.solved || (!z.rise && z.previousIn) ? &z.repeatLabel : &z.entryLabel;
    } else if (z.followUpPending) {
        label = &z.followUpLabel;
    } else {
        return false;
    }
    text = "<J " + *label + ">";
    return true;
}

void WorldEvents::EndZoneFrame() {
    for (int i = 0; i < kZones; ++i) {
        ProximityZone& z = zones_[i];
        // Follow-ups last one frame: cleared here, they are set again only by the auto code or by
        // leaving, and then fire in the next frame's FireZone.
        z.followUpPending = false;
        // With the default auto code -5, the first unsolved entry marks the zone solved and queues
        // its follow-up label for the next frame.
        if (z.autoCode != 0 && z.fresh && !z.solved && (z.rise || !z.previousIn)) ControlZone(i, z.autoCode);
        // Only the frame in which the pair leaves (in last frame, out now) goes on; leaving also
        // releases hold, so the next entry counts again.
        if (z.in || !z.previousIn) continue;
        if (z.solved) {
            z.solved = false;
            if (z.rearm) {
                z.rearm = false;
                z.followUpPending = true;
            }
        } else if (z.enable && z.active) {
            z.followUpPending = true;
        }
        z.hold = false;
        z.rise = false;
    }
}
