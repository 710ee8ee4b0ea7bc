#pragma once
// The interface parts: every small sprite of the interface (frame pieces, digits, weekday
// names, icons, wipe tiles, buttons) is a rectangle of one of the four interface sheets,
// addressed by a part id 1 to 226 through the InterfacePartsTable. The sheets draw a part
// by its id, keyed, or faded in through the ordered tile copy.

#include <array>
#include <cstdint>

#include "media/image_surface.h"

struct InterfacePart {
    RECT rect;      // in its sheet
    int32_t sheet;  // 0 "CHAR01", 1 "CHAR02", 2 "CF", 3 "CHAR03"
};

inline constexpr int32_t kFirstPart = 1;
inline constexpr int32_t kLastPart = 226;

// The part of an id 1 to 226; null for any other id.
const InterfacePart* FindInterfacePart(int32_t part);

class InterfaceSheets {
public:
    static constexpr int kCount = 4;
    // Fade levels of DrawPartFaded: 8 or more draws the part whole.
    static constexpr int32_t kWholeLevel = 8;

    RestorableImage& operator[](int sheet) { return images_[static_cast<size_t>(sheet)]; }

    // The part keyed at (x, y), its visible part when it hangs over the target's edge;
    // nothing for an id outside 1 to 226 or a sheet without a surface.
    void DrawPart(Surface& target, LONG x, LONG y, int32_t part);
    // Below level 8, the ordered tile copy's patterns level - 1 down to 0 (nothing at 0 or
    // below); at 8 or more as DrawPart.
    void DrawPartFaded(Surface& target, LONG x, LONG y, int32_t part, int32_t level);

    // Pure green in the display's format, the colour key of every sheet.
    DWORD colorKey = 0;

private:
    std::array<RestorableImage, kCount> images_;
};
