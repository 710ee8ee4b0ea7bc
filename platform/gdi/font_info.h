#pragma once
// What this GDI adds for tools and tests: how a font was realised, and the switch and the
// figures of the ink cache.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/gdi/gdi_text.h"

struct FontDescription {
    std::string family;  // UTF-8
    std::string file;    // host path
    int index = 0;
    bool vertical = false;
    int32_t yPpem = 0;
    int32_t xPpem = 0;
    int32_t ascent = 0;
    int32_t height = 0;
};
bool DescribeFont(HFONT font, FontDescription& out);

struct InkCacheStats {
    uint64_t hits = 0;
    uint64_t misses = 0;
    size_t bytes = 0;
    size_t entries = 0;
};

// On by default, with the glyph cache beside it. Switching it off drops what both kept, and
// every glyph is rasterised afresh while it is off.
void SetInkCacheEnabled(bool on);
InkCacheStats GetInkCacheStats();
