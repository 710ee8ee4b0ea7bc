#pragma once
// The frame's object world events: each timer that fires, then (after the zone test) each
// zone that fires, puts "<EVAL TE=i>" or "<EVAL IEE=i>" and its text in front of the
// pending script and runs it at once; the text that was pending before the events follows
// them all. The game's frame and kovtool run this same function.

#include <string>

#include "engine/script/pending_script.h"
#include "game/world/object_world.h"

class WorldEventHost {
public:
    virtual ~WorldEventHost() = default;
    virtual PendingScript& Pending() = 0;
    // Runs the script after an event's text was put in front (the game does so unless the
    // panel is busy or waits for the player).
    virtual void RunEventText() = 0;
    // Each firing, in firing order, with the world's text.
    virtual void EventFired(bool zone, int index, const std::string& text) = 0;
};

void FireWorldEvents(ObjectWorld& world, WorldEventHost& host);
