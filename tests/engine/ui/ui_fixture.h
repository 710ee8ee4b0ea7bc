#pragma once
// The widgets' tests draw onto a 640 x 480 32-bit screen from four sheets in which every
// part is a plate of its own colour (red = the part id, green 0x40, blue 0x80) whose top
// left pixel is pure green, the transparent colour. Where parts overlap, the help strip
// (1 to 3) and the strip ends (90 to 92) win over the large icons (4 to 12).

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "engine/ui/interface_parts.h"
#include "tests/support/media_fixtures.h"

inline constexpr uint32_t kScreenColour = 0x00102030;
inline constexpr uint32_t kKey = 0x0000FF00;

inline uint32_t PartColour(int32_t part) { return (static_cast<uint32_t>(part) << 16) | 0x4080u; }

inline uint32_t PixelAt(Surface& s, LONG x, LONG y) {
    RECT one{x, y, x + 1, y + 1};
    if (s.LockRect(&one) != DD_OK) return 0xDEADBEEF;
    uint32_t v = 0;
    std::memcpy(&v, s.Desc().lpSurface, 4);
    s.Unlock();
    return v & 0x00FFFFFF;
}

// Pixels of a rectangle of the surface that are not the colour.
inline int CountOther(Surface& s, const RECT& r, uint32_t colour) {
    int other = 0;
    for (LONG y = r.top; y < r.bottom; ++y) {
        for (LONG x = r.left; x < r.right; ++x) other += PixelAt(s, x, y) != colour;
    }
    return other;
}

class WidgetTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeSurface(screen, dd.get(), 640, 480, 32));
        screen.ColorFill(kScreenColour, nullptr);
        const SIZE sizes[InterfaceSheets::kCount] = {{640, 256}, {128, 128}, {480, 480}, {128, 128}};
        for (int i = 0; i < InterfaceSheets::kCount; ++i) {
            ASSERT_TRUE(MakeSurface(sheets[i], dd.get(), sizes[i].cx, sizes[i].cy, 32));
            sheets[i].ColorFill(0, nullptr);
            sheets[i].SetColorKey(kKey, kKey, DDCKEY_SRCBLT);
        }
        sheets.colorKey = kKey;
        for (int32_t part = 4; part <= 12; ++part) PaintPart(part);
        for (int32_t part = 1; part <= 3; ++part) PaintPart(part);
        for (int32_t part = 13; part <= kLastPart; ++part) PaintPart(part);
    }

    void PaintPart(int32_t part) {
        const InterfacePart* p = FindInterfacePart(part);
        RECT r = p->rect;
        sheets[p->sheet].ColorFill(PartColour(part), &r);
        RECT corner{r.left, r.top, r.left + 1, r.top + 1};
        sheets[p->sheet].ColorFill(kKey, &corner);
    }

    // The part drawn with its top left at (x, y): its colour next to its transparent
    // corner and at its bottom right.
    bool PartShownAt(int32_t part, LONG x, LONG y) {
        const InterfacePart* p = FindInterfacePart(part);
        const LONG w = p->rect.right - p->rect.left, h = p->rect.bottom - p->rect.top;
        return PixelAt(screen, x + w - 1, y + h - 1) == PartColour(part) &&
               PixelAt(screen, x + 1, y + 1) == PartColour(part);
    }

    TestDirectDraw dd;
    Surface screen;
    InterfaceSheets sheets;
};
