#pragma once
// The ink of single glyphs, rasterised once for a font realisation and laid into a text's
// ink at each pen position after. A glyph's outline moves by whole pixels only, so its ink
// is the same wherever it is drawn: laying the kept ink gives exactly the pixels a fresh
// rasterisation would. Kept across font objects of one realisation; bounded in bytes (all
// is dropped when full).

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/gdi/mono_bitmap.h"
#include "platform/gdi/realised_font.h"

struct GlyphKey {
    FontRealisation font;
    uint32_t glyph = 0;
    bool turned = false;
    bool operator==(const GlyphKey&) const = default;
};

struct GlyphKeyHash {
    size_t operator()(const GlyphKey& key) const;
};

// A glyph's ink with where its first column and row lie from the pen on the baseline.
struct GlyphInk {
    int32_t left = 0;  // columns right of the pen
    int32_t top = 0;   // rows above the baseline
    MonoBitmap bits;
    // Sets the ink's pixels where this glyph has ink, the pen at (penX, baseline), clipped.
    void LayInto(MonoBitmap& ink, int64_t penX, int64_t baseline) const;
};

class GlyphCache {
public:
    explicit GlyphCache(size_t byteLimit) : byteLimit_(byteLimit) {}

    // The kept ink, or null.
    const GlyphInk* Find(const GlyphKey& key) const;
    const GlyphInk& Store(const GlyphKey& key, GlyphInk&& ink);
    void Clear();

private:
    size_t byteLimit_;
    size_t bytes_ = 0;
    std::unordered_map<GlyphKey, GlyphInk, GlyphKeyHash> glyphs_;
};
