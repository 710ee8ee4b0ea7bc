#pragma once
// The layout's arithmetic on pen and gap values: sums are exact in 64 bits, stored values
// wrap in 32 bits, cell corners are clamped into range.

#include <algorithm>
#include <cstdint>

#include "engine/script/text_window.h"

inline int32_t Wrap32(int64_t value) { return static_cast<int32_t>(static_cast<uint32_t>(value)); }
inline int32_t Clamp32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// The size divisor, never below 1.
inline int32_t DivisorOf(const TextGeometry& g) { return std::max(g.sizeDivisor, 1); }

inline void AddStatus(TextWindow& window, uint32_t bits) { window.SetStatus(window.Status() | bits); }

// Moves the pen by d towards the next line (horizontal: down; vertical: left); a negative
// d moves it towards the previous one.
inline void MoveAcrossLines(TextGeometry& g, int64_t d) {
    if (!g.vertical) {
        g.penY = Wrap32(g.penY + d);
    } else {
        g.penX = Wrap32(g.penX - d);
    }
}
