#pragma once
// The ink of single glyphs, rasterised once for a font realisation and laid into a text's
// ink at each pen position after. A glyph's outline moves by whole pixels only, so its ink
// is the same wherever it is drawn: laying the kept ink gives exactly the pixels a fresh
// rasterisation would. Kept across font objects of one realisation; bounded in bytes (all
// is dropped when full).

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/gdi/glyph_ink.h"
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
