#pragma once
// A font file at one size and style: measures code page 932 text and draws its ink.
//
// Size by the em: the em is yPpem pixels high and xPpem wide; the ascent is the typographic
// ascender and the line height is the em. Advances are the linear advances rounded to
// whole pixels, so widths do not change with hinting. Glyphs are hinted for monochrome and
// rasterised bilevel. Bold, italic, underline and strike-out are synthesised. In a vertical
// face every double-byte character takes its vertical form and is turned a quarter turn
// counter-clockwise inside its em box; single-byte characters stay as they are.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/gdi/font_file.h"
#include "platform/gdi/mono_bitmap.h"

class GlyphCache;
struct GlyphInk;

struct FontStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    bool operator==(const FontStyle&) const = default;
};

// Everything that decides how a text is measured and drawn.
struct FontRealisation {
    uint32_t fileId = 0;
    int32_t xPpem = 16;
    int32_t yPpem = 16;
    bool vertical = false;
    FontStyle style;
    bool operator==(const FontRealisation&) const = default;
};

inline constexpr int32_t kMaxPpem = 16384;

class RealisedFont {
public:
    // Null when FreeType cannot make the size.
    static std::unique_ptr<RealisedFont> Create(FontFile& file, const FontRealisation& realisation);
    ~RealisedFont();
    RealisedFont(const RealisedFont&) = delete;
    RealisedFont& operator=(const RealisedFont&) = delete;

    const FontRealisation& Realisation() const { return realisation_; }
    const FontFile& File() const { return file_; }
    int32_t Ascent() const { return ascent_; }
    int32_t Height() const { return realisation_.yPpem; }

    // The advance of one character in pixels (0 for bytes 0x00-0x1F and for bytes that are
    // no character).
    int32_t Advance(uint32_t codePoint);
    int64_t TextWidth(std::string_view text);
    // Draws the text's ink with the line's top-left corner at (x, y), clipped to the picture;
    // with glyphs, each glyph's ink is taken from there or rasterised once and kept there.
    void DrawInk(std::string_view text, int64_t x, int64_t y, MonoBitmap& ink, GlyphCache* glyphs);

private:
    RealisedFont(FontFile& file, const FontRealisation& realisation, FT_Size size);
    // Lays one glyph's ink with its origin at (penX, baseline).
    void DrawGlyph(uint32_t glyph, bool turned, int32_t advance, int64_t penX, int64_t baseline, MonoBitmap& ink,
                   GlyphCache* glyphs);
    // The glyph loaded, emboldened, slanted and turned as the realisation says, its origin
    // at the outline's; null when it cannot be loaded as an outline.
    FT_Outline* StyledOutline(uint32_t glyph, bool turned, int32_t advance);
    // Rasterises the outline into a picture of its own size; false when that is too large.
    bool RasteriseAlone(FT_Outline* outline, GlyphInk& out);
    void Rasterise(FT_Outline* outline, MonoBitmap& ink);
    int32_t ScaleY(int32_t units) const;

    FontFile& file_;
    FontRealisation realisation_;
    FT_Size size_;
    int32_t ascent_ = 0;
};
