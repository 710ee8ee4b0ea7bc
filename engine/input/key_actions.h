#pragma once
// The keyboard as logical actions: every virtual key drives one action (0 until a script
// assigns another), and each frame the keys' state is polled into a held and a pressed
// flag per action. A key is pressed on the frame it goes down.

#include <array>
#include <cstdint>

struct KeyActionRecord {
    uint8_t down = 0;
    uint8_t pressed = 0;
    uint8_t action = 0;
};

struct ActionPair {
    uint8_t held = 0;
    uint8_t pressed = 0;
};

class KeyActions {
public:
    static constexpr int kKeys = 256;
    static constexpr int kActions = 256;

    // Clears every action, then reads bit 15 of each key's GetKeyState into its record and
    // ORs the record into the pair of its action.
    void Poll();

    bool Held(int action) const { return action >= 0 && action < kActions && actions_[action].held != 0; }
    bool Pressed(int action) const { return action >= 0 && action < kActions && actions_[action].pressed != 0; }

    std::array<KeyActionRecord, kKeys>& Keys() { return keys_; }
    const std::array<ActionPair, kActions>& Actions() const { return actions_; }

private:
    std::array<KeyActionRecord, kKeys> keys_{};
    std::array<ActionPair, kActions> actions_{};
};
