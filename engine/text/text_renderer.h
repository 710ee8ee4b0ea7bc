#pragma once
// The text renderer: draws one text at a time onto its target surface. GDI draws the text
// black on white into a 32-bit DIB section at the supersampling scale; the pure-black
// pixels become the glyph colour on the target, directly (scale 1) or reduced with
// antialiasing. In vertical writing the DIB is written turned a quarter turn clockwise.
// The DIB's pure-black pixels are read one bit each, as GDI hands them over from the
// text's ink without writing the 32-bit pixels.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "media/color.h"
#include "media/surface.h"
#include "platform/gdi/gdi_text.h"
#include "platform/gdi/mono_bitmap.h"

class TextRenderer {
public:
    static constexpr int kColors = 6;  // 0 glyph, 1-4 gradient corners, 5 fast-path background
    // Above this scale no bitmap is made: the shrink's sums would overflow.
    static constexpr int32_t kMaxScale = 16;

    TextRenderer();
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    Surface* Target() const { return target_; }
    void SetTarget(Surface* surface) { target_ = surface; }

    // Stores the size of a full-width character and the face, and makes the font at the
    // supersampling scale in a new memory device context. False when no font could be made.
    bool SetFont(int32_t width, int32_t height, std::string_view face);
    // The scale, then the font made anew from the stored size and face.
    bool SetScale(int32_t scale);
    // Makes a font from the LOGFONTA the current one; false without a device context.
    bool SetLogFont(const LOGFONTA& logFont);
    // The current font's LOGFONTA; false when there is no font yet.
    bool ReadLogFont(LOGFONTA& out) const;
    // The current font, null before the first SetFont.
    HFONT CurrentFont() const { return font_; }
    // The text's width in the device context at device size; 0 without a font.
    int32_t TextWidth(std::string_view text) const;

    // Draws the text into the rectangle (null: the whole target); in vertical writing the
    // rectangle comes transposed (left = the cell's right edge, width and height exchanged).
    // Returns the drawn height divided by the scale; 0 at scales below 1; -1 without a
    // target, a font or a bitmap (scales above 16, sides over 16384, more than 256 MiB).
    int32_t DrawText(const RECT* rect, std::string_view text, UINT format);
    // The DIB's ink (its pure-black pixels, one bit each) onto the target at the
    // rectangle's corner.
    bool TransferInk(const RECT& rect, const MonoBitmap& dib);

    int32_t Scale() const { return scale_; }
    bool Vertical() const { return vertical_; }
    void SetVertical(bool on) { vertical_ = on; }
    int32_t Weight() const { return weight_; }
    void SetWeight(int32_t weight) { weight_ = weight; }
    int32_t GlyphWidth() const { return glyphWidth_; }
    int32_t GlyphHeight() const { return glyphHeight_; }
    const std::string& Face() const { return face_; }
    Color& ColorAt(int index) { return colors_[static_cast<size_t>(index)]; }

private:
    // Writes value where the DIB is pure black, into the surface at (x, y) in the DIB's
    // convention (vertical writing: x is the right edge of the locked area).
    bool WriteInkMask(Surface& surface, LONG x, LONG y, uint32_t value, const MonoBitmap& dib);
    // An 8-bit system-memory surface of the DIB's size in the target's orientation, filled
    // with background, with 0 where the DIB is pure black.
    bool MakeCoverage(Surface& coverage, uint32_t background, const MonoBitmap& dib);
    // Scales 4 and 6 on 32-bit and 5-6-5 targets: one reduction into two colours.
    bool TransferInkFast(const RECT& rect, const MonoBitmap& dib);
    // Any other scale and target: shrink, alpha from the coverage, blend.
    bool TransferInkGeneric(const RECT& rect, const MonoBitmap& dib);
    // The cell on the target for a DIB of that size at the rectangle's corner, in target
    // pixels.
    RECT TargetCell(const RECT& rect, const MonoBitmap& dib) const;
    void ReleaseDc();

    Surface* target_ = nullptr;
    HDC memoryDc_ = nullptr;
    HFONT font_ = nullptr;
    HGDIOBJ previousFont_ = nullptr;
    int32_t scale_ = 1;
    bool vertical_ = false;
    int32_t weight_ = 0;
    int32_t glyphWidth_ = 16;
    int32_t glyphHeight_ = 16;
    std::string face_;
    std::array<Color, kColors> colors_;
};
