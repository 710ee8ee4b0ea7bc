#pragma once
// The answers of a which panel. Its items, drawing and pointer handling are not there yet:
// an open menu waits (result -2) until it is closed; a closed one answers -1.

#include <cstdint>

class ChoiceMenu {
public:
    void Open(int32_t n) {
        count = n;
        current = -2;
        active = true;
        chosen = false;
    }
    void Close() {
        count = 0;
        current = -1;
        active = false;
        chosen = false;
    }
    // -1 closed, the chosen answer, or -2 while waiting.
    int32_t Result() const {
        if (!active) return -1;
        return chosen ? current : -2;
    }
    // At rest nothing is highlighted or chosen.
    void Update() {}

    int32_t count = 0;
    int32_t current = -1;
    bool active = false;
    bool chosen = false;
};
