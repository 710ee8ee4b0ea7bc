#include "platform/gdi/realised_font.h"

#include FT_OUTLINE_H
#include FT_BITMAP_H
#include FT_SIZES_H

#include <algorithm>

#include "platform/gdi/cp932_code_points.h"
#include "platform/gdi/glyph_cache.h"

namespace {

// A rounded quotient of non-negative or negative numerators by a positive divisor.
int64_t RoundedDivide(int64_t numerator, int64_t divisor) {
    return numerator >= 0 ? (numerator + divisor / 2) / divisor : -((-numerator + divisor / 2) / divisor);
}

// floor(n / 2) for any sign.
int64_t HalfDown(int64_t n) { return n >= 0 ? n / 2 : -((-n + 1) / 2); }

constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP | FT_LOAD_NO_AUTOHINT;
// The slant of the synthesised italic: about 12 degrees, as FreeType's oblique.
constexpr FT_Fixed kItalicSlant = 0x0366A;
// Larger glyphs are rasterised straight into the text's ink, not kept.
constexpr int64_t kMaxGlyphInkBytes = 256 << 10;

}  // namespace

std::unique_ptr<RealisedFont> RealisedFont::Create(FontFile& file, const FontRealisation& realisation) {
    FT_Size size = nullptr;
    if (FT_New_Size(file.Face(), &size) != 0) return nullptr;
    if (FT_Activate_Size(size) != 0 || FT_Set_Pixel_Sizes(file.Face(), static_cast<FT_UInt>(realisation.xPpem),
                                                          static_cast<FT_UInt>(realisation.yPpem)) != 0) {
        FT_Done_Size(size);
        return nullptr;
    }
    return std::unique_ptr<RealisedFont>(new RealisedFont(file, realisation, size));
}

RealisedFont::RealisedFont(FontFile& file, const FontRealisation& realisation, FT_Size size)
    : file_(file), realisation_(realisation), size_(size) {
    ascent_ = ScaleY(file.Metrics().typoAscender);
}

RealisedFont::~RealisedFont() { FT_Done_Size(size_); }

int32_t RealisedFont::ScaleY(int32_t units) const {
    return static_cast<int32_t>(
        RoundedDivide(static_cast<int64_t>(units) * realisation_.yPpem, file_.Metrics().unitsPerEm));
}

int32_t RealisedFont::Advance(uint32_t codePoint) {
    if (codePoint == kNoCodePoint || codePoint < 0x20) return 0;
    return RegularAdvance(codePoint) + Emboldening();
}

int32_t RealisedFont::RegularAdvance(uint32_t codePoint) {
    const int64_t units = file_.AdvanceUnits(file_.GlyphIndex(codePoint));
    return static_cast<int32_t>(RoundedDivide(units * realisation_.xPpem, file_.Metrics().unitsPerEm));
}

int64_t RealisedFont::TextWidth(std::string_view text) {
    int64_t width = 0;
    for (size_t pos = 0; pos < text.size();) {
        uint32_t codePoint = 0;
        pos += NextCp932Character(text, pos, codePoint);
        width += Advance(codePoint);
    }
    return width;
}

void RealisedFont::DrawInk(std::string_view text, int64_t x, int64_t y, MonoBitmap& ink, GlyphCache* glyphs) {
    if (ink.width == 0 || ink.height == 0) return;
    FT_Activate_Size(size_);
    const int64_t baseline = y + ascent_;
    int64_t pen = x;
    for (size_t pos = 0; pos < text.size();) {
        uint32_t codePoint = 0;
        const size_t length = NextCp932Character(text, pos, codePoint);
        pos += length;
        if (codePoint == kNoCodePoint || codePoint < 0x20) continue;
        const int32_t advance = RegularAdvance(codePoint);
        const uint32_t glyph = file_.GlyphIndex(codePoint);
        const bool turned = realisation_.vertical && length == 2;
        DrawGlyph(turned ? file_.VerticalGlyph(codePoint, glyph) : glyph, turned, advance, pen, baseline, ink, glyphs);
        pen += advance + Emboldening();
    }
    const FontDesignMetrics& m = file_.Metrics();
    if (realisation_.style.underline) {
        const int32_t thickness = std::max(1, ScaleY(m.underlineThickness));
        DrawBar(x, pen, y, baseline - ScaleY(m.underlinePosition) - thickness / 2, thickness, ink);
    }
    if (realisation_.style.strikeOut) {
        DrawBar(x, pen, y, baseline - ScaleY(m.strikeOutPosition), std::max(1, ScaleY(m.strikeOutSize)), ink);
    }
}

void RealisedFont::DrawBar(int64_t left, int64_t right, int64_t lineTop, int64_t top, int32_t rows,
                           MonoBitmap& ink) const {
    // The font's position can lie below the em (the IPA fonts' underline does), where the
    // cell a line is drawn into would cut the bar away: it moves up, as little as needed, to
    // stay inside the line.
    const int64_t thickness = std::min(rows, Height());
    ink.FillBand(left, right, std::clamp(top, lineTop, lineTop + Height() - thickness), thickness);
}

void RealisedFont::DrawGlyph(uint32_t glyph, bool turned, int32_t advance, int64_t penX, int64_t baseline,
                             MonoBitmap& ink, GlyphCache* glyphs) {
    // A glyph whose em box (with room for slant and emboldening) is outside the picture
    // is not rasterised at all.
    const int64_t reach = 2 * static_cast<int64_t>(std::max(realisation_.xPpem, realisation_.yPpem));
    if (penX + advance + reach < 0 || penX - reach > ink.width || baseline + reach < 0 ||
        baseline - reach > ink.height) {
        return;
    }
    const GlyphKey key{realisation_, glyph, turned};
    if (const GlyphInk* kept = glyphs ? glyphs->Find(key) : nullptr) {
        kept->LayInto(ink, penX, baseline);
        return;
    }
    FT_Outline* outline = StyledOutline(glyph, turned, advance);
    if (!outline) return;
    PixelBox box = OutlineBox(outline);
    if (glyphs && (box.right - box.left + 7) / 8 * (box.top - box.bottom) <= kMaxGlyphInkBytes) {
        GlyphInk alone;
        RasteriseBox(outline, box, alone);
        glyphs->Store(key, std::move(alone)).LayInto(ink, penX, baseline);
        return;
    }
    if (realisation_.style.bold) {
        // Emboldening widens the glyph's own ink, so the glyph is rasterised alone, as far as
        // it reaches the picture (and a column to the left, whose widening lands in it).
        box.left = std::max(box.left, -penX - 1);
        box.right = std::min(box.right, ink.width - penX);
        box.bottom = std::max(box.bottom, baseline - ink.height);
        box.top = std::min(box.top, baseline);
        if (box.right <= box.left || box.top <= box.bottom) return;
        RasteriseBox(outline, box, glyphScratch_);
        glyphScratch_.LayInto(ink, penX, baseline);
        return;
    }
    // FreeType puts the outline's origin at the picture's lower-left corner.
    FT_Outline_Translate(outline, static_cast<FT_Pos>(penX * 64), static_cast<FT_Pos>((ink.height - baseline) * 64));
    Rasterise(outline, ink);
}

FT_Outline* RealisedFont::StyledOutline(uint32_t glyph, bool turned, int32_t advance) {
    FT_Face face = file_.Face();
    if (FT_Load_Glyph(face, glyph, kLoadFlags) != 0 || face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return nullptr;
    FT_Outline* outline = &face->glyph->outline;
    if (realisation_.style.italic) {
        FT_Matrix slant{0x10000, kItalicSlant, 0, 0x10000};
        FT_Outline_Transform(outline, &slant);
    }
    if (turned) {
        // A quarter turn counter-clockwise about the centre of the em box [0, advance] x
        // [ascent - em, ascent], moved by whole pixels so the hinted edges stay on the grid.
        FT_Matrix quarterTurn{0, -0x10000, 0x10000, 0};
        FT_Outline_Transform(outline, &quarterTurn);
        const int64_t twiceCentreY = 2 * static_cast<int64_t>(ascent_) - realisation_.yPpem;
        const int64_t dx = HalfDown(advance + twiceCentreY + 1);
        const int64_t dy = HalfDown(twiceCentreY - advance + 1);
        FT_Outline_Translate(outline, static_cast<FT_Pos>(dx * 64), static_cast<FT_Pos>(dy * 64));
    }
    return outline;
}

RealisedFont::PixelBox RealisedFont::OutlineBox(FT_Outline* outline) const {
    // The control box in whole pixels, with a pixel to spare on each side for the pixels
    // drop-out control adds at thin stems, and one more on the right for emboldening.
    FT_BBox box;
    FT_Outline_Get_CBox(outline, &box);
    return {(box.xMin >> 6) - 1, ((box.xMax + 63) >> 6) + 1 + Emboldening(), (box.yMin >> 6) - 1,
            ((box.yMax + 63) >> 6) + 1};
}

void RealisedFont::RasteriseBox(FT_Outline* outline, const PixelBox& box, GlyphInk& out) {
    out.left = static_cast<int32_t>(box.left);
    out.top = static_cast<int32_t>(box.top);
    out.bits.Reset(static_cast<int32_t>(box.right - box.left), static_cast<int32_t>(box.top - box.bottom));
    FT_Outline_Translate(outline, static_cast<FT_Pos>(-box.left * 64), static_cast<FT_Pos>(-box.bottom * 64));
    Rasterise(outline, out.bits);
    // Bold is the glyph drawn again one pixel to the right. It is widened after rasterising:
    // drawn twice, the rasteriser's drop-out control would leave out pixels of the second
    // drawing that lie next to the first.
    if (realisation_.style.bold) out.bits.WidenRight();
}

void RealisedFont::Rasterise(FT_Outline* outline, MonoBitmap& ink) {
    FT_Bitmap target;
    FT_Bitmap_Init(&target);
    target.rows = static_cast<unsigned>(ink.height);
    target.width = static_cast<unsigned>(ink.width);
    target.pitch = ink.pitch;
    target.buffer = ink.bits.data();
    target.pixel_mode = FT_PIXEL_MODE_MONO;
    target.num_grays = 2;
    FT_Outline_Get_Bitmap(file_.Face()->glyph->library, outline, &target);
}
