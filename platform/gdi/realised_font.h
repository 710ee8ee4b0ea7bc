#pragma once
// A font file at one size and style: measures code page 932 text and draws its ink.
//
// Size by the em: the em is yPpem pixels high and xPpem wide; the ascent is the typographic
// ascender and the line height is the em. Advances are the linear advances rounded to
// whole pixels, so widths do not change with hinting. Glyphs are hinted for monochrome and
// rasterised bilevel. Bold, italic, underline and strike-out are synthesised: bold draws
// each glyph twice, the second one pixel to the right, and widens each advance by that
// pixel; underline and strike-out are bars across the advance, kept inside the line's em.
// In a vertical face every double-byte character takes its vertical form and is turned a
// quarter turn counter-clockwise inside its em box; single-byte characters stay as they are.

#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/gdi/font_file.h"
#include "platform/gdi/glyph_ink.h"
#include "platform/gdi/mono_bitmap.h"

class GlyphCache;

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
    // The advance of a character (not a control byte) before emboldening.
    int32_t RegularAdvance(uint32_t codePoint);
    // What emboldening adds to every advance: the pixel its second drawing moves right.
    int32_t Emboldening() const { return realisation_.style.bold ? 1 : 0; }
    // Lays one glyph's ink with its origin at (penX, baseline), turned inside its regular
    // advance when asked.
    void DrawGlyph(uint32_t glyph, bool turned, int32_t advance, int64_t penX, int64_t baseline, MonoBitmap& ink,
                   GlyphCache* glyphs);
    // The glyph loaded, slanted and turned as the realisation says, its origin at the
    // outline's; null when it cannot be loaded as an outline.
    FT_Outline* StyledOutline(uint32_t glyph, bool turned, int32_t advance);
    // The outline's pixels [left, right) x [bottom, top) from the pen on the baseline (y up),
    // with room for the pixels drop-out control and emboldening add.
    struct PixelBox {
        int64_t left, right, bottom, top;
    };
    PixelBox OutlineBox(FT_Outline* outline) const;
    // Rasterises the part of the outline inside the box into out, emboldened when bold.
    void RasteriseBox(FT_Outline* outline, const PixelBox& box, GlyphInk& out);
    void Rasterise(FT_Outline* outline, MonoBitmap& ink);
    // Fills the rows [top, top + rows) across [left, right), moved into the line of the em
    // that starts at lineTop where they would leave it.
    void DrawBar(int64_t left, int64_t right, int64_t lineTop, int64_t top, int32_t rows, MonoBitmap& ink) const;
    int32_t ScaleY(int32_t units) const;

    FontFile& file_;
    FontRealisation realisation_;
    FT_Size size_;
    int32_t ascent_ = 0;
    GlyphInk glyphScratch_;  // a bold glyph too large to keep, kept for its memory
};
