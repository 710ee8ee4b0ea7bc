#pragma once
// The world of objects, with its timer events and proximity zones. It is not built yet:
// the world is empty, no event fires and nothing is drawn.

#include <cstdint>
#include <string>

#include "engine/input/mouse_record.h"
#include "media/surface.h"

class ObjectWorld {
public:
    // Whether timer event i (zone i) fires this frame, with the text to run for it.
    bool TimerEventFires(int32_t, std::string&) { return false; }
    bool ZoneFires(int32_t, std::string&) { return false; }
    // The zones' per-frame flags after their test.
    void SettleZones() {}
    void Tick(const MouseRecord&) {}
    void BuildDrawList() {}
    void Draw() {}
    void SetTarget(Surface* surface) { target = surface; }

    Surface* target = nullptr;
};
