#pragma once
// Surfaces of the button and menu tests: 16-bit (5-6-5) off-screen surfaces, read back pixel by
// pixel, with the colours the tests paint faces and targets in.

#include <gtest/gtest.h>

#include <cstdint>

#include "media/surface.h"
#include "tests/support/media_fixtures.h"

inline constexpr uint16_t kRed = 0xF800;
inline constexpr uint16_t kBlue = 0x001F;
inline constexpr uint16_t kGreenKey = 0x07E0;
inline constexpr uint16_t kWhite = 0xFFFF;

// The 16-bit pixel at (x, y); 0 when the surface cannot be locked.
inline uint16_t Pixel(Surface& surface, LONG x, LONG y) {
    RECT one{x, y, x + 1, y + 1};
    if (surface.LockRect(&one) != DD_OK) return 0;
    const uint16_t value = *static_cast<const uint16_t*>(surface.Desc().lpSurface);
    surface.Unlock();
    return value;
}

inline void Fill(Surface& surface, uint16_t colour, RECT rect) { surface.ColorFill(colour, &rect); }

// Counts the pixels of a rectangle that have the colour.
inline int CountColour(Surface& surface, RECT rect, uint16_t colour) {
    int count = 0;
    for (LONG y = rect.top; y < rect.bottom; ++y) {
        for (LONG x = rect.left; x < rect.right; ++x) count += Pixel(surface, x, y) == colour;
    }
    return count;
}
