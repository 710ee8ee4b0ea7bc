/*
 * Runs a frame's timer and zone firings through EventRun, which on the first firing moves the
 * pending script aside, lets each event's text run in front, and restores the set-aside text after
 * the last event.
 */
#include "game/world/world_frame_events.h"

#include <cstdio>

namespace {

class EventRun {
public:
    explicit EventRun(WorldEventHost& host) : host_(host) {}

    // The head is prepended after the text, so it ends up first. For example, zone 5 with "<J
    // Door>" puts "<EVAL IEE=5><J Door>" ahead of what earlier events left.
    void Fire(bool zone, int index, const std::string& text) {
        PendingScript& pending = host_.Pending();
        if (!setAside_) {
            aside_.assign(pending.View());
            pending.Clear();
            setAside_ = true;
        }
        host_.EventFired(zone, index, text);
        char head[32];
        std::snprintf(head, sizeof head, zone ? "<EVAL IEE=%d>" : "<EVAL TE=%d>", index);
        pending.Prepend(text);
        pending.Prepend(head);
        host_.RunEventText();
    }

    // With no firing, the pending script is never touched.
    void Finish() {
        if (setAside_) host_.Pending().Append(aside_);
    }

private:
    WorldEventHost& host_;
    std::string aside_;
    bool setAside_ = false;
};

}  // namespace

void FireWorldEvents(ObjectWorld& world, WorldEventHost& host) {
    EventRun run(host);
    std::string text;
    for (int i = 0; i < WorldEvents::kTimers; ++i) {
        if (world.FireTimer(i, text)) run.Fire(false, i, text);
    }
    world.TestZones();
    for (int i = 0; i < WorldEvents::kZones; ++i) {
        if (world.FireZone(i, text)) run.Fire(true, i, text);
    }
    world.EndZoneFrame();
    run.Finish();
}
