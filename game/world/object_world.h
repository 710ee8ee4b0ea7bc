#pragma once
// The world of objects, with its timer events and proximity zones. It is not built yet:
// the world is empty, no event fires and nothing is drawn.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/input/mouse_record.h"
#include "media/surface.h"

// The labels an object's click and hover jump to.
struct ObjectLabels {
    std::string click;
    std::string hover;
};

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
    // The front-most object under the point: none, in an empty world.
    int32_t PickAt(int32_t, int32_t) const { return -1; }
    // The object under the pointer as the map last saw it; true when it changed.
    bool SetHovered(int32_t index) {
        const bool changed = index != hovered;
        hovered = index;
        return changed;
    }
    std::vector<ObjectLabels>& Labels() { return labels; }

    Surface* target = nullptr;
    int32_t hovered = -1;
    std::vector<ObjectLabels> labels = std::vector<ObjectLabels>(256);
};
