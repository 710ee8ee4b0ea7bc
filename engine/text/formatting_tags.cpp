// GlyphLayout: the formatting tags, the last level of the handler chain.

#include <algorithm>
#include <string>

#include "engine/script/tag_arguments.h"
#include "engine/text/glyph_layout.h"
#include "engine/text/pen_arithmetic.h"
#include "platform/crt_numbers.h"

namespace {

void SkipBlanks(std::string_view text, size_t& pos) {
    while (pos < text.size() && IsCrtSpace(text[pos])) ++pos;
}

// " %d": an optional sign and decimal digits, read as the game's runtime does (wrapping in
// 32 bits); false (out unchanged) when there are no digits.
bool ReadInt(std::string_view text, size_t& pos, int32_t& out) {
    size_t p = pos;
    SkipBlanks(text, p);
    const size_t start = p;
    if (p < text.size() && (text[p] == '+' || text[p] == '-')) ++p;
    const size_t digits = p;
    while (p < text.size() && text[p] >= '0' && text[p] <= '9') ++p;
    if (p == digits) return false;
    out = WrappingAtoi(text.substr(start, p - start));
    pos = p;
    return true;
}

// " %d %d": the second only when the first was read.
void ReadIntPair(std::string_view text, size_t& pos, int32_t& first, int32_t& second) {
    if (ReadInt(text, pos, first)) ReadInt(text, pos, second);
}

// " %s": the next run of non-blank bytes; empty when there is none.
std::string_view ReadWord(std::string_view text, size_t& pos) {
    SkipBlanks(text, pos);
    const size_t start = pos;
    while (pos < text.size() && !IsCrtSpace(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

}  // namespace

void GlyphLayout::ResizeFont(const TextGeometry& g) {
    LOGFONTA logFont;
    if (!renderer_.ReadLogFont(logFont)) return;  // no font yet: only this step is skipped
    const int64_t scale = renderer_.Scale();
    logFont.lfWidth = Clamp32(g.cellWidth / DivisorOf(g) * scale / 2);
    logFont.lfHeight = Clamp32(g.cellHeight / DivisorOf(g) * scale);
    renderer_.SetLogFont(logFont);
}

void GlyphLayout::SetStyle(BYTE LOGFONTA::*field, bool on) {
    LOGFONTA logFont;
    if (!renderer_.ReadLogFont(logFont)) return;
    logFont.*field = on ? 1 : 0;
    renderer_.SetLogFont(logFont);
}

void GlyphLayout::DoubleDivisor(TextGeometry& g) {
    g.sizeDivisor = std::min(DivisorOf(g) * 2, kMaxDivisor);
    ResizeFont(g);
}

bool GlyphLayout::HalveDivisor(TextGeometry& g) {
    if (g.sizeDivisor < 2) return false;
    g.sizeDivisor >>= 1;
    ResizeFont(g);
    return true;
}

void GlyphLayout::DrawRule(TextWindow& window, int32_t thickness) {
    LineFeed(window);
    const TextGeometry& g = window.Geometry();
    RECT rule;
    int corners[4];
    if (!g.vertical) {
        rule = RECT{g.rectangle.left, g.penY, g.rectangle.right, Clamp32(int64_t{g.penY} + thickness)};
        corners[0] = 1, corners[1] = 2, corners[2] = 3, corners[3] = 4;
    } else {
        rule = RECT{Clamp32(int64_t{g.penX} - thickness), g.rectangle.top, g.penX, g.rectangle.bottom};
        corners[0] = 3, corners[1] = 1, corners[2] = 4, corners[3] = 2;
    }
    Surface* target = renderer_.Target();
    const bool drawn = target && target->FourCornerGradient(&renderer_.ColorAt(corners[0]), &renderer_.ColorAt(corners[1]),
                                                            &renderer_.ColorAt(corners[2]), &renderer_.ColorAt(corners[3]),
                                                            &rule);
    if (observer_) observer_->OnRule(rule, drawn);
    MovePen(window, 0, thickness);
}

bool GlyphLayout::HandleFormattingTag(TextWindow& window, TagCall& call) {
    const std::string_view args = call.arguments;
    TextGeometry& g = window.Geometry();
    size_t pos = 0;
    switch (call.code) {
    case CodeOf("COLO"):
    case CodeOf("SFC"): {
        const std::string_view c1 = ReadWord(args, pos);
        const std::string_view c2 = ReadWord(args, pos);
        const std::string_view c3 = ReadWord(args, pos);
        const std::string_view c4 = ReadWord(args, pos);
        return SetColors(c1, c2, c3, c4);
    }
    case CodeOf("SBGC"):
        return SetBackColor(ReadWord(args, pos));
    case CodeOf("FONT"): {
        std::string face;
        if (!NextToken(args, pos, face)) return true;
        int32_t width = g.cellWidth;
        int32_t height = g.cellHeight;
        ReadIntPair(args, pos, width, height);
        return SetFont(window, width, height, face);
    }
    case CodeOf("WEIG"): {
        int32_t weight = 0;
        ReadInt(args, pos, weight);
        renderer_.SetWeight(weight);
        renderer_.SetFont(renderer_.GlyphWidth(), renderer_.GlyphHeight(), renderer_.Face());
        return true;
    }
    case CodeOf("AA"): {
        int32_t scale = 1;
        ReadInt(args, pos, scale);
        renderer_.SetScale(scale);
        return true;
    }
    case CodeOf("S"): SetStyle(&LOGFONTA::lfStrikeOut, true); return true;
    case CodeOf("I"): SetStyle(&LOGFONTA::lfItalic, true); return true;
    case CodeOf("U"): SetStyle(&LOGFONTA::lfUnderline, true); return true;
    case CodeOf("/S"): SetStyle(&LOGFONTA::lfStrikeOut, false); return true;
    case CodeOf("/I"): SetStyle(&LOGFONTA::lfItalic, false); return true;
    case CodeOf("/U"): SetStyle(&LOGFONTA::lfUnderline, false); return true;
    case CodeOf("P"):
        window.Home();
        return true;
    case CodeOf("BR"):
        // Vertical writing ends the column the way horizontal writing ends the line.
        if (!g.vertical && g.penX < g.rectangle.right) {
            g.penX = g.rectangle.right;
        } else if (g.vertical && g.penY < g.rectangle.bottom) {
            g.penY = g.rectangle.bottom;
        } else {
            NewLine(window);
        }
        return true;
    case CodeOf("HR"): {
        int32_t thickness = 1;
        ReadInt(args, pos, thickness);
        DrawRule(window, thickness);
        return true;
    }
    case CodeOf("VW"):
        if (g.vertical) return false;
        MovePen(window, g.cellHeight, 0);
        g.vertical = true;
        return true;
    case CodeOf("/VW"):
        if (!g.vertical) return false;
        MovePen(window, Wrap32(-int64_t{g.cellHeight}), 0);
        g.vertical = false;
        return true;
    case CodeOf("SUB"):
        DoubleDivisor(g);
        MoveAcrossLines(g, g.cellHeight / DivisorOf(g));
        AddStatus(window, kStatusDrawn);
        return true;
    case CodeOf("/SUB"):
        MoveAcrossLines(g, -(g.cellHeight / DivisorOf(g)));
        AddStatus(window, kStatusDrawn);
        return HalveDivisor(g);
    case CodeOf("SUP"):
        DoubleDivisor(g);
        return true;
    case CodeOf("/SUP"):
        return HalveDivisor(g);
    case CodeOf("RUBY"):
        g.rubyStartX = g.penX;
        g.rubyStartY = g.penY;
        DoubleDivisor(g);
        MoveAcrossLines(g, -(g.cellHeight / DivisorOf(g)));
        AddStatus(window, kStatusDrawn);
        return true;
    case CodeOf("/RUB"):
        AddStatus(window, kStatusDrawn);
        g.penX = g.rubyStartX;
        g.penY = g.rubyStartY;
        return HalveDivisor(g);
    case CodeOf("MOVE"): {
        int32_t dx = 0;
        int32_t dy = 0;
        ReadIntPair(args, pos, dx, dy);
        MovePen(window, dx, dy);
        return true;
    }
    case CodeOf("GAP"): {
        int32_t x = 0;
        int32_t y = 0;
        ReadIntPair(args, pos, x, y);
        g.characterGap = Wrap32(int64_t{x} * g.coordinateScale);
        g.lineGap = Wrap32(int64_t{y} * g.coordinateScale);
        return true;
    }
    case CodeOf("IMG"): {
        std::string name;
        if (!NextToken(args, pos, name)) return false;
        int32_t width = g.cellWidth;
        int32_t height = g.cellHeight;
        ReadIntPair(args, pos, width, height);
        DrawImage(window, name, width, height);
        return true;
    }
    case CodeOf("//"):
    case CodeOf("!--"):
        return true;
    default:
        return false;
    }
}
