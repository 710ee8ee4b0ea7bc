#pragma once
// 8-bit colour components to their bits in 16-bit pixels: a pixel is
// T[B].blue + T[G].green + T[R].red (+ T[A].alpha for 4-4-4-4).

#include <array>
#include <cstdint>

struct PixelComponent {
    uint16_t blue, green, red, alpha;
};
using PixelComponentTable = std::array<PixelComponent, 256>;

extern const PixelComponentTable kComponents555;
extern const PixelComponentTable kComponents565;
extern const PixelComponentTable kComponents4444;

inline uint16_t PackWithTable(const PixelComponentTable& t, uint32_t b, uint32_t g, uint32_t r, uint32_t a = 0) {
    return static_cast<uint16_t>(t[b].blue + t[g].green + t[r].red + t[a].alpha);
}
