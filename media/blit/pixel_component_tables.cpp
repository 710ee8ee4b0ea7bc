/*
 * Fills three 256-entry tables, one per 16-bit layout, each placing the top bits of an 8-bit value
 * in one component's field. The fields never overlap, so adding entries builds the pixel. Example
 * for 5-6-5: B 0x40, G 0x80, R 0xFF give 0x08 + 0x400 + 0xF800 = 0xFC08.
 */
#include "media/blit/pixel_component_tables.h"

namespace {

template <typename Entry>
constexpr PixelComponentTable Build(Entry entry) {
    PixelComponentTable t{};
    for (uint32_t v = 0; v < 256; ++v) t[v] = entry(v);
    return t;
}

constexpr uint16_t U16(uint32_t v) { return static_cast<uint16_t>(v); }

}  // namespace

const PixelComponentTable kComponents555 = Build([](uint32_t v) {
    return PixelComponent{U16(v >> 3), U16((v & 0xF8) << 2), U16((v & 0xF8) << 7), 0};
});
const PixelComponentTable kComponents565 = Build([](uint32_t v) {
    return PixelComponent{U16(v >> 3), U16((v & 0xFC) << 3), U16((v & 0xF8) << 8), 0};
});
const PixelComponentTable kComponents4444 = Build([](uint32_t v) {
    return PixelComponent{U16(v >> 4), U16(v & 0xF0), U16((v & 0xF0) << 4), U16((v & 0xF0) << 8)};
});
