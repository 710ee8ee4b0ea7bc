#pragma once
// The text layout that draws: places characters and inline pictures in the text
// rectangle, breaks lines before characters that do not fit (keeping line-start-prohibited
// characters on the line), moves to the next line or column and ends the page when the
// rectangle is full; runs the formatting tags. Text runs left to right in lines from the
// top, or in vertical writing top to bottom in columns from the right. Positions are
// pixels of the target surface; the pen and page state live in the window's TextGeometry.
//
// Pen arithmetic wraps in 32 bits as the script's values do; every comparison is made on
// the exact sums, so values near the limits never make a line fit by overflowing.

#include <cstdint>
#include <string_view>

#include "engine/script/text_window.h"
#include "engine/text/layout_observer.h"
#include "engine/text/line_start_rules.h"
#include "engine/text/text_renderer.h"

class GlyphLayout : public TextLayout {
public:
    // Sub- and superscript and ruby double the size divisor up to this.
    static constexpr int32_t kMaxDivisor = 1 << 16;

    explicit GlyphLayout(LineStartList list);

    // The runner's calls.
    void WrapTest(TextWindow& window, std::string_view character) override;
    void DrawChar(TextWindow& window, std::string_view character) override;
    void LineFeed(TextWindow& window) override;
    void PageStarted(TextWindow&) override {}
    bool HandleFormattingTag(TextWindow& window, TagCall& call) override;
    void SetTarget(Surface* surface) override { renderer_.SetTarget(surface); }

    // The text window's font and colour operations.
    // The renderer font of that face at 24 x 24; cell 24 x 24 (times the coordinate scale).
    bool SetDefaultFont(TextWindow& window, std::string_view face);
    // The renderer font at the size divided by the size divisor; the cell at the size.
    bool SetFont(TextWindow& window, int32_t width, int32_t height, std::string_view face);
    // c2 empty: colours 0-4 := c1. c3 empty: 0-2 := c1, 3-4 := c2. Otherwise 0 := c1 and
    // 1-4 := c1 to c4.
    bool SetColors(std::string_view c1, std::string_view c2, std::string_view c3, std::string_view c4);
    bool SetColor(std::string_view c);
    bool SetBackColor(std::string_view c);
    // Colours 0-4 := the 32-bit colour (bytes blue, green, red, alpha); 5 stays.
    void ResetColors(uint32_t color);

    // Layout steps.
    // To the next line or column, keeping the pen's place along the line.
    void AdvanceLine(TextWindow& window);
    // To the start of the next line or column.
    void NewLine(TextWindow& window);
    // Drawn bit; horizontal: pen += (dx, dy); vertical: pen x -= dy, pen y += dx.
    void MovePen(TextWindow& window, int32_t dx, int32_t dy);
    // Draws the named picture file with its top-left corner at the pen and advances by
    // width (height in vertical writing), or the picture's own when 0; always false.
    bool DrawImage(TextWindow& window, std::string_view name, int32_t width, int32_t height);

    TextRenderer& Renderer() { return renderer_; }
    const LineStartRules& Rules() const { return rules_; }
    // Null: none. The observer must outlive the layout or be removed first.
    void SetObserver(LayoutObserver* observer) { observer_ = observer; }

private:
    friend struct FormattingTags;  // the formatting tags' bodies

    // The character's width after the supersampling scale.
    int32_t CharacterWidth(std::string_view character) const;
    // The current font at the cell size over the divisor, times the scale.
    void ResizeFont(const TextGeometry& geometry);
    void SetStyle(BYTE LOGFONTA::*field, bool on);
    void DoubleDivisor(TextGeometry& geometry);
    // False when the divisor is below 2.
    bool HalveDivisor(TextGeometry& geometry);
    void DrawRule(TextWindow& window, int32_t thickness);
    void ReportGlyph(const TextWindow& window, std::string_view character, int32_t penX, int32_t penY, int32_t width,
                     const RECT* cell);

    LineStartRules rules_;
    TextRenderer renderer_;
    LayoutObserver* observer_ = nullptr;
};
