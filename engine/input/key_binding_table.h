#pragma once
// Script jumps bound to keys: per virtual-key code, whether the binding is on (1) or off
// (-1) and the labels run when the key goes down and when it comes up. Every entry starts
// on with both labels empty.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct KeyBinding {
    int8_t enabled = 1;
    std::string downLabel;
    std::string upLabel;
};

class KeyBindingTable {
public:
    static constexpr int kEntries = 256;

    // The entry of a virtual-key code, taken modulo 256.
    KeyBinding& Entry(uint32_t code) { return entries_[code % kEntries]; }

private:
    std::array<KeyBinding, kEntries> entries_;
};

// The virtual-key code a key text names: its first byte, unsigned (0 for an empty text).
inline uint8_t KeyCodeOf(std::string_view key) { return key.empty() ? 0 : static_cast<uint8_t>(key[0]); }
