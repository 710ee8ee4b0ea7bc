#pragma once
// The world of objects, with its timer events and proximity zones. It is not built yet:
// the world is empty, no event fires and nothing is drawn.

#include <string>

#include "engine/mouse_record.h"
#include "media/surface.h"

class ObjectWorld {
public:
    static constexpr int kTimerEvents = 64;
    static constexpr int kZones = 64;

    // Whether timer event i (zone i) fires this frame, with the text to run for it.
    bool TimerEventFires(int, std::string&) { return false; }
    bool ZoneFires(int, std::string&) { return false; }
    // The zones' per-frame flags after their test.
    void SettleZones() {}
    void Tick(const MouseRecord&) {}
    void BuildDrawList() {}
    void Draw() {}
    void SetTarget(Surface* surface) { target = surface; }

    Surface* target = nullptr;
};
