// GlyphLayout: the formatting tags, the last level of the handler chain.

#include <algorithm>
#include <string>

#include "engine/script/tag_arguments.h"
#include "engine/text/glyph_layout.h"
#include "engine/text/pen_arithmetic.h"
#include "platform/crt_numbers.h"

namespace {

// Skips the bytes that IsCrtSpace counts as blanks, stopping at the end.
void SkipBlanks(std::string_view text, size_t& pos) {
    while (pos < text.size() && IsCrtSpace(text[pos])) ++pos;
}

// " %d": an optional sign and decimal digits, read as the game's runtime does (wrapping in
// 32 bits); false (out unchanged) when there are no digits.
bool ReadInt(std::string_view text, size_t& pos, int32_t& out) {
    // Works on a copy, so a failed read leaves pos where it was.
    size_t p = pos;
    SkipBlanks(text, p);
    const size_t start = p;
    // Example: " -12x" gives -12 with pos on the x; "-" and "+x" have no digits and fail.
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    const size_t digits = p;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
    if (p == digits) return false;
    // The sign goes into the converted text along with the digits.
    out = WrappingAtoi(text.substr(start, p - start));
    pos = p;
    return true;
}

// " %d %d": the second only when the first was read.
void ReadIntPair(std::string_view text, size_t& pos, int32_t& first, int32_t& second) {
    // A value that is not read keeps the caller's default: "5" sets only first.
    if (ReadInt(text, pos, first)) ReadInt(text, pos, second);
}

// " %s": the next run of non-blank bytes; empty when there is none.
std::string_view ReadWord(std::string_view text, size_t& pos) {
    // pos moves past the blanks even when no word follows.
    SkipBlanks(text, pos);
    const size_t start = pos;
    while (pos < text.size() && !IsCrtSpace(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

}  // namespace

// The width is the cell width over the divisor, times scale, halved. The height is the cell height
// over the divisor, times scale. The division truncates first. Example: a 24 by 24 cell with
// divisor 2 and scale 2 gives width 12 and height 24.
void GlyphLayout::ResizeFont(const TextGeometry& g) {
    LOGFONTA logFont;
    if (!renderer_.ReadLogFont(logFont)) return;  // no font yet: only this step is skipped
    const int64_t scale = renderer_.Scale();
    logFont.lfWidth = Clamp32(g.cellWidth / DivisorOf(g) * scale / 2);
    logFont.lfHeight = Clamp32(g.cellHeight / DivisorOf(g) * scale);
    renderer_.SetLogFont(logFont);
}

// field names one LOGFONTA byte (strike-out, italic or underline in the table below), which is set
// to 1 or 0.
void GlyphLayout::SetStyle(BYTE LOGFONTA::*field, bool on) {
    LOGFONTA logFont;
    if (!renderer_.ReadLogFont(logFont)) return;
    logFont.*field = on ? 1 : 0;
    renderer_.SetLogFont(logFont);
}

// Example: 1 becomes 2, then 4, and never goes past kMaxDivisor.
void GlyphLayout::DoubleDivisor(TextGeometry& g) {
    g.sizeDivisor = std::min(DivisorOf(g) * 2, kMaxDivisor);
    ResizeFont(g);
}

bool GlyphLayout::HalveDivisor(TextGeometry& g) {
    // At divisor 1 a closing tag returns false and nothing changes.
    if (g.sizeDivisor < 2) return false;
    g.sizeDivisor >>= 1;
    ResizeFont(g);
    return true;
}

void GlyphLayout::DrawRule(TextWindow& window, int32_t thickness) {
    // The line feed comes first, so the rule's position is read after it.
    LineFeed(window);
    const TextGeometry& g = window.Geometry();
    RECT rule;
    int corners[4];
    if (!g.vertical) {
        // Horizontal: the full width of the rectangle, from penY down by thickness, with the sum
        // taken in 64 bits. penY 100 and thickness 3 give 100 to 103.
        rule = RECT{g.rectangle.left, g.penY, g.rectangle.right, Clamp32(int64_t{g.penY} + thickness)};
        corners[0] = 1, corners[1] = 2, corners[2] = 3, corners[3] = 4;
    } else {
        // Vertical: the full height of the rectangle, thickness wide, ending at penX.
        rule = RECT{Clamp32(int64_t{g.penX} - thickness), g.rectangle.top, g.penX, g.rectangle.bottom};
        // Vertical writing hands the gradient the colours in the order 3, 1, 4, 2 instead of 1, 2,
        // 3, 4.
        corners[0] = 3, corners[1] = 1, corners[2] = 4, corners[3] = 2;
    }
    Surface* target = renderer_.Target();
    const bool drawn =
        target && target->FourCornerGradient(&renderer_.ColorAt(corners[0]), &renderer_.ColorAt(corners[1]),
                                             &renderer_.ColorAt(corners[2]), &renderer_.ColorAt(corners[3]), &rule);
    // The observer hears of every rule, with drawn false when there is no target or the gradient
    // fails.
    if (observer_) observer_->OnRule(rule, drawn);
    MovePen(window, 0, thickness);
}

// The bodies of the formatting tags, one a tag, each reading its own arguments.
struct FormattingTags {
    using Body = bool (*)(GlyphLayout& layout, TextWindow& window, std::string_view args);

    // COLO and SFC: up to four colours.
    static bool Colors(GlyphLayout& layout, TextWindow&, std::string_view args) {
        size_t pos = 0;
        // Missing colours come back as empty views, and SetColors gets all four either way.
        const std::string_view c1 = ReadWord(args, pos);
        const std::string_view c2 = ReadWord(args, pos);
        const std::string_view c3 = ReadWord(args, pos);
        const std::string_view c4 = ReadWord(args, pos);
        return layout.SetColors(c1, c2, c3, c4);
    }
    static bool BackColor(GlyphLayout& layout, TextWindow&, std::string_view args) {
        size_t pos = 0;
        return layout.SetBackColor(ReadWord(args, pos));
    }
    // FONT face [width height]: the cell size stays when none is given.
    static bool Font(GlyphLayout& layout, TextWindow& window, std::string_view args) {
        size_t pos = 0;
        std::string face;
        // A tag with no face leaves everything as it was and still succeeds.
        if (!NextToken(args, pos, face)) return true;
        const TextGeometry& g = window.Geometry();
        int32_t width = g.cellWidth;
        int32_t height = g.cellHeight;
        // One number sets only the width; the height keeps the cell height.
        ReadIntPair(args, pos, width, height);
        return layout.SetFont(window, width, height, face);
    }
    static bool Weight(GlyphLayout& layout, TextWindow&, std::string_view args) {
        size_t pos = 0;
        int32_t weight = 0;
        // Without a number the weight is 0.
        ReadInt(args, pos, weight);
        TextRenderer& renderer = layout.renderer_;
        renderer.SetWeight(weight);
        // The font is set again from the renderer's own width, height and face, now with the new
        // weight.
        renderer.SetFont(renderer.GlyphWidth(), renderer.GlyphHeight(), renderer.Face());
        return true;
    }
    static bool Antialias(GlyphLayout& layout, TextWindow&, std::string_view args) {
        size_t pos = 0;
        int32_t scale = 1;
        // Without a number the scale is 1.
        ReadInt(args, pos, scale);
        layout.renderer_.SetScale(scale);
        return true;
    }
    // S, I, U and their closing tags.
    template <BYTE LOGFONTA::*field, bool on>
    static bool Style(GlyphLayout& layout, TextWindow&, std::string_view) {
        layout.SetStyle(field, on);
        return true;
    }
    static bool Page(GlyphLayout&, TextWindow& window, std::string_view) {
        window.Home();
        return true;
    }
    // BR: vertical writing ends the column the way horizontal writing ends the line.
    static bool Break(GlyphLayout& layout, TextWindow& window, std::string_view) {
        TextGeometry& g = window.Geometry();
        // Example: mid-line the pen jumps to the right edge, and a second BR finds the pen at the
        // edge and calls NewLine.
        if (!g.vertical && g.penX < g.rectangle.right) {
            g.penX = g.rectangle.right;
        } else if (g.vertical && g.penY < g.rectangle.bottom) {
            g.penY = g.rectangle.bottom;
        } else {
            layout.NewLine(window);
        }
        return true;
    }
    static bool Rule(GlyphLayout& layout, TextWindow& window, std::string_view args) {
        size_t pos = 0;
        int32_t thickness = 1;
        // The thickness defaults to 1 when no number follows.
        ReadInt(args, pos, thickness);
        layout.DrawRule(window, thickness);
        return true;
    }
    static bool Vertical(GlyphLayout& layout, TextWindow& window, std::string_view) {
        TextGeometry& g = window.Geometry();
        // When already vertical the tag returns false and does not move the pen, so repeated VW
        // tags cannot shift it.
        if (g.vertical) return false;
        // Example: a cell height of 24 moves the pen 24 in x on entry, and /VW moves it back by
        // -24.
        layout.MovePen(window, g.cellHeight, 0);
        g.vertical = true;
        return true;
    }
    static bool EndVertical(GlyphLayout& layout, TextWindow& window, std::string_view) {
        TextGeometry& g = window.Geometry();
        if (!g.vertical) return false;
        // The negation is taken in 64 bits and wrapped back into 32.
        layout.MovePen(window, Wrap32(-int64_t{g.cellHeight}), 0);
        g.vertical = false;
        return true;
    }
    static bool Subscript(GlyphLayout& layout, TextWindow& window, std::string_view) {
        TextGeometry& g = window.Geometry();
        // The divisor doubles before the offset is computed, so a cell height of 24 at divisor 1
        // moves 12 across the lines at divisor 2.
        layout.DoubleDivisor(g);
        MoveAcrossLines(g, g.cellHeight / DivisorOf(g));
        AddStatus(window, kStatusDrawn);
        return true;
    }
    static bool EndSubscript(GlyphLayout& layout, TextWindow& window, std::string_view) {
        TextGeometry& g = window.Geometry();
        // The offset uses the divisor before halving, matching the one SUB moved by; the move
        // happens even when the halving fails.
        MoveAcrossLines(g, -(g.cellHeight / DivisorOf(g)));
        AddStatus(window, kStatusDrawn);
        return layout.HalveDivisor(g);
    }
    static bool Superscript(GlyphLayout& layout, TextWindow& window, std::string_view) {
        // Only the size changes; unlike SUB, the pen does not move.
        layout.DoubleDivisor(window.Geometry());
        return true;
    }
    static bool EndSuperscript(GlyphLayout& layout, TextWindow& window, std::string_view) {
        return layout.HalveDivisor(window.Geometry());
    }
    // RUBY: the ruby is written small above the text from the pen's place, which /RUB
    // goes back to.
    static bool Ruby(GlyphLayout& layout, TextWindow& window, std::string_view) {
        TextGeometry& g = window.Geometry();
        // The pen is saved before any move, and a later RUBY without /RUB overwrites it.
        g.rubyStartX = g.penX;
        g.rubyStartY = g.penY;
        layout.DoubleDivisor(g);
        // The sign is opposite to SUB's, so the ruby moves the other way across the lines.
        MoveAcrossLines(g, -(g.cellHeight / DivisorOf(g)));
        AddStatus(window, kStatusDrawn);
        return true;
    }
    static bool EndRuby(GlyphLayout& layout, TextWindow& window, std::string_view) {
        TextGeometry& g = window.Geometry();
        AddStatus(window, kStatusDrawn);
        g.penX = g.rubyStartX;
        g.penY = g.rubyStartY;
        // The pen comes back first, so a failed halving still leaves it restored.
        return layout.HalveDivisor(g);
    }
    static bool Move(GlyphLayout& layout, TextWindow& window, std::string_view args) {
        size_t pos = 0;
        int32_t dx = 0;
        int32_t dy = 0;
        // Missing numbers stay 0, so MOVE alone passes (0, 0).
        ReadIntPair(args, pos, dx, dy);
        layout.MovePen(window, dx, dy);
        return true;
    }
    static bool Gap(GlyphLayout&, TextWindow& window, std::string_view args) {
        size_t pos = 0;
        int32_t x = 0;
        int32_t y = 0;
        ReadIntPair(args, pos, x, y);
        TextGeometry& g = window.Geometry();
        // The gaps are scaled by coordinateScale in 64 bits and wrapped into 32: GAP 2 1 with
        // scale 3 gives 6 and 3, and GAP alone sets both to 0.
        g.characterGap = Wrap32(int64_t{x} * g.coordinateScale);
        g.lineGap = Wrap32(int64_t{y} * g.coordinateScale);
        return true;
    }
    // IMG name [width height]: the cell size when none is given.
    static bool Image(GlyphLayout& layout, TextWindow& window, std::string_view args) {
        size_t pos = 0;
        std::string name;
        // Unlike FONT, a tag with no name fails.
        if (!NextToken(args, pos, name)) return false;
        const TextGeometry& g = window.Geometry();
        int32_t width = g.cellWidth;
        int32_t height = g.cellHeight;
        ReadIntPair(args, pos, width, height);
        // The outcome of the drawing is not reported; the tag succeeds once a name is read.
        layout.DrawImage(window, name, width, height);
        return true;
    }
    // "//" and "!--": comments.
    static bool Comment(GlyphLayout&, TextWindow&, std::string_view) { return true; }

    static Body BodyOf(CommandCode code);
};

FormattingTags::Body FormattingTags::BodyOf(CommandCode code) {
    struct Tag {
        CommandCode code;
        Body body;
    };
    // The table is built at compile time through CodeOf, and the match is a linear scan in this
    // order.
    static constexpr Tag kTags[] = {
        {CodeOf("COLO"), Colors},
        {CodeOf("SFC"), Colors},
        {CodeOf("SBGC"), BackColor},
        {CodeOf("FONT"), Font},
        {CodeOf("WEIG"), Weight},
        {CodeOf("AA"), Antialias},
        {CodeOf("S"), Style<&LOGFONTA::lfStrikeOut, true>},
        {CodeOf("I"), Style<&LOGFONTA::lfItalic, true>},
        {CodeOf("U"), Style<&LOGFONTA::lfUnderline, true>},
        {CodeOf("/S"), Style<&LOGFONTA::lfStrikeOut, false>},
        {CodeOf("/I"), Style<&LOGFONTA::lfItalic, false>},
        {CodeOf("/U"), Style<&LOGFONTA::lfUnderline, false>},
        {CodeOf("P"), Page},
        {CodeOf("BR"), Break},
        {CodeOf("HR"), Rule},
        {CodeOf("VW"), Vertical},
        {CodeOf("/VW"), EndVertical},
        {CodeOf("SUB"), Subscript},
        {CodeOf("/SUB"), EndSubscript},
        {CodeOf("SUP"), Superscript},
        {CodeOf("/SUP"), EndSuperscript},
        {CodeOf("RUBY"), Ruby},
        {CodeOf("/RUB"), EndRuby},
        {CodeOf("MOVE"), Move},
        {CodeOf("GAP"), Gap},
        {CodeOf("IMG"), Image},
        {CodeOf("//"), Comment},
        {CodeOf("!--"), Comment},
    };
    for (const Tag& tag : kTags) {
        if (tag.code == code) return tag.body;
    }
    // An unknown code gives nullptr.
    return nullptr;
}

bool GlyphLayout::HandleFormattingTag(TextWindow& window, TagCall& call) {
    const FormattingTags::Body body = FormattingTags::BodyOf(call.code);
    // False both for a code not in the table and for a body that fails.
    return body && body(*this, window, call.arguments);
}
