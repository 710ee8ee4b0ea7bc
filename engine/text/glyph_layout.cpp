/*
 * Lays out and draws text one character at a time in the pen and page state of a TextWindow's
 * geometry, as horizontal lines or vertical columns. The runner calls WrapTest before each
 * character, which may break the line, then DrawChar, which draws through the TextRenderer clipped
 * to the text rectangle, reports to the observer and advances the pen. AdvanceLine is where the
 * pen crosses to the next line or column and where the page-break status is set; NewLine, LineFeed
 * and the wraps all go through it. The font, colour and picture calls change renderer state and
 * line pitch that later characters use.
 */
#include "engine/text/glyph_layout.h"

#include <algorithm>

#include "engine/text/pen_arithmetic.h"
#include "engine/text/text_colors.h"

namespace {

// Bytes 0x00-0x1F and "#" draw nothing, so they never break a line.
bool DrawsNothing(std::string_view character) {
    // Only the first byte is compared with 0x20, so a two-byte character is judged by its lead
    // byte; the empty character is not skipped and goes through the full wrap test.
    return !character.empty() && (static_cast<unsigned char>(character[0]) < 0x20 || character == "#");
}

}  // namespace

GlyphLayout::GlyphLayout(LineStartList list) : rules_(list) {}

int32_t GlyphLayout::CharacterWidth(std::string_view character) const {
    const int32_t width = renderer_.TextWidth(character);
    // The renderer measures at the supersampling scale, so integer division brings the width back
    // to target pixels: at scale 4 a measured 97 becomes 24.
    return renderer_.Scale() > 1 ? width / renderer_.Scale() : width;
}

void GlyphLayout::WrapTest(TextWindow& window, std::string_view character) {
    if (DrawsNothing(character)) return;
    TextGeometry& g = window.Geometry();
    // A character that cannot fit on an empty line is drawn there all the same: wrapping
    // before it would only give an endless run of empty lines.
    if (g.vertical ? g.penY == g.rectangle.top : g.penX == g.rectangle.left) return;
    const int64_t width = CharacterWidth(character);
    // A character that may start a line must leave room for one more cell, so a prohibited
    // character after it still fits on this line. With left 0, right 240, cell width 24, width 24
    // and no gap, an ordinary character at pen x 192 needs 48 and wraps because 240 >= 240, while
    // a prohibited one needs 24 and stays.
    const int64_t need = rules_.Prohibited(character) ? width : width + g.cellWidth;
    // The gap shrinks with the size divisor like the font: a gap of 8 counts 4 at divisor 2.
    const int64_t gap = g.characterGap / DivisorOf(g);
    if (!g.vertical) {
        if (gap + g.penX + need >= g.rectangle.right) {
            g.penX = g.rectangle.left;
            AdvanceLine(window);
        }
    } else if (gap + g.penY + need >= g.rectangle.bottom) {
        NewLine(window);
    }
}

void GlyphLayout::DrawChar(TextWindow& window, std::string_view character) {
    TextGeometry& g = window.Geometry();
    const int32_t width = CharacterWidth(character);
    const int32_t divisor = DivisorOf(g);
    // The starting pen is kept because the advance below moves it, and the observer is told where
    // the character began.
    const int32_t penX = g.penX;
    const int32_t penY = g.penY;
    RECT clipped{};
    bool hasCell = false;
    // Without a target interface nothing is drawn and no cell is reported, but the drawn status is
    // still set and the pen still advances.
    if (renderer_.Target() && renderer_.Target()->Interface()) {
        const int64_t a2 = (g.lineGap / divisor) / 2;
        const int64_t b2 = (g.characterGap / divisor) / 2;
        const int64_t h = g.cellHeight / divisor;
        RECT cell;
        if (!g.vertical) {
            // Half of each gap goes before the cell: pen (100, 50), line gap 8, character gap 4,
            // cell height 24, width 24 and divisor 1 give the cell (102, 54)-(126, 78).
            cell = RECT{Clamp32(penX + b2), Clamp32(penY + a2), Clamp32(penX + b2 + width), Clamp32(penY + a2 + h)};
        } else {
            const int64_t x1 = penX - a2;
            // The column lies left of the pen, from x1 - h to x1, and runs down from the pen by
            // the character width.
            cell = RECT{Clamp32(x1 - h), Clamp32(penY + b2), Clamp32(x1), Clamp32(penY + b2 + width)};
        }
        // Only the part inside the text rectangle is drawn; an empty intersection draws nothing
        // and the observer gets a null cell.
        hasCell = IntersectRect(&clipped, &cell, &g.rectangle) != FALSE;
        if (hasCell) {
            renderer_.SetVertical(g.vertical);
            if (!g.vertical) {
                renderer_.DrawText(&clipped, character, DT_BOTTOM);
            } else {
                // Transposed: the glyph is drawn upright and written turned into the cell.
                const RECT turned{clipped.right, clipped.top,
                                  Wrap32(int64_t{clipped.right} + clipped.bottom - clipped.top),
                                  Wrap32(int64_t{clipped.top} + clipped.right - clipped.left)};
                // The renderer in vertical mode puts its ink left of the rectangle's left edge by
                // the ink's turned width, here the clipped width, so starting at clipped.right
                // lands the glyph back on the clipped cell.
                renderer_.DrawText(&turned, character, DT_BOTTOM);
            }
        }
    }
    AddStatus(window, kStatusDrawn);
    if (observer_) ReportGlyph(window, character, penX, penY, width, hasCell ? &clipped : nullptr);
    const int64_t gap = g.characterGap / divisor;
    if (!g.vertical) {
        // The line ends only when the pen passes the right edge; a character ending exactly on it
        // leaves the pen there, and the next WrapTest breaks before the following character.
        const int64_t next = int64_t{g.penX} + gap + width;
        g.penX = Wrap32(next);
        if (next > g.rectangle.right) {
            g.penX = g.rectangle.left;
            AdvanceLine(window);
        }
    } else {
        const int64_t next = int64_t{g.penY} + gap + width;
        g.penY = Wrap32(next);
        if (next > g.rectangle.bottom) NewLine(window);
    }
}

void GlyphLayout::ReportGlyph(const TextWindow& window, std::string_view character, int32_t penX, int32_t penY,
                              int32_t width, const RECT* cell) {
    const TextGeometry& g = window.Geometry();
    GlyphEvent event;
    event.bytes = character;
    event.penX = penX;
    event.penY = penY;
    event.width = width;
    event.height = g.cellHeight / DivisorOf(g);
    event.hasCell = cell != nullptr;
    if (cell) event.cell = *cell;
    // Colour 0 is taken by reference, so Convert changes the renderer's own colour into the 8888
    // form before it is read.
    Color& color = renderer_.ColorAt(0);
    color.Convert(Color::Format8888);
    event.color = color.Form8888();
    event.vertical = g.vertical;
    event.divisor = DivisorOf(g);
    event.scale = renderer_.Scale();
    event.weight = renderer_.Weight();
    LOGFONTA logFont;
    // If the font cannot be read, italic, underline and strike-out keep their false defaults.
    if (renderer_.ReadLogFont(logFont)) {
        event.italic = logFont.lfItalic != 0;
        event.underline = logFont.lfUnderline != 0;
        event.strikeOut = logFont.lfStrikeOut != 0;
    }
    event.face = renderer_.Face();
    observer_->OnGlyph(event);
}

void GlyphLayout::AdvanceLine(TextWindow& window) {
    TextGeometry& g = window.Geometry();
    AddStatus(window, kStatusDrawn);
    if (!g.vertical) {
        const int64_t next = int64_t{g.penY} + g.linePitch;
        g.penY = Wrap32(next);
        // A new line needs a full cell height above the bottom: with top 0, bottom 480, cell
        // height 24, pitch 32 and pen y 448, the next 480 exceeds 456, so the pen returns to the
        // top and the page-break bit is set.
        if (next > int64_t{g.rectangle.bottom} - g.cellHeight) {
            g.penY = g.rectangle.top;
            AddStatus(window, kStatusPageBreak);
        }
    } else {
        // A column needs a cell height left of the pen; past the last one the page ends.
        const int64_t next = int64_t{g.penX} - g.linePitch;
        g.penX = Wrap32(next);
        if (next < int64_t{g.rectangle.left} + g.cellHeight) {
            g.penX = g.rectangle.right;
            AddStatus(window, kStatusPageBreak);
        }
    }
    // The pitch is rebuilt from gap and cell height after each move, so a taller pitch set by
    // DrawImage lasts for one line.
    g.linePitch = Wrap32(int64_t{g.lineGap} + g.cellHeight);
    if (observer_) observer_->OnLineAdvance(g.penX, g.penY);
}

void GlyphLayout::NewLine(TextWindow& window) {
    TextGeometry& g = window.Geometry();
    if (!g.vertical) {
        g.penX = g.rectangle.left;
    } else {
        g.penY = g.rectangle.top;
    }
    AdvanceLine(window);
}

void GlyphLayout::LineFeed(TextWindow& window) {
    TextGeometry& g = window.Geometry();
    // The line ends here; the break itself comes with the next character's wrap test.
    if (!g.vertical) {
        // A pen already at or past the edge is advanced at once; otherwise it is parked on the
        // edge, where WrapTest's sum reaches the edge for any character.
        if (g.penX >= g.rectangle.right) {
            g.penX = g.rectangle.left;
            AdvanceLine(window);
        } else {
            g.penX = g.rectangle.right;
        }
    } else if (g.penY >= g.rectangle.bottom) {
        g.penY = g.rectangle.top;
        AdvanceLine(window);
    } else {
        g.penY = g.rectangle.bottom;
    }
}

void GlyphLayout::MovePen(TextWindow& window, int32_t dx, int32_t dy) {
    TextGeometry& g = window.Geometry();
    AddStatus(window, kStatusDrawn);
    if (!g.vertical) {
        g.penX = Wrap32(int64_t{g.penX} + dx);
        g.penY = Wrap32(int64_t{g.penY} + dy);
    } else {
        g.penX = Wrap32(int64_t{g.penX} - dy);
        g.penY = Wrap32(int64_t{g.penY} + dx);
    }
}

bool GlyphLayout::DrawImage(TextWindow& window, std::string_view name, int32_t width, int32_t height) {
    TextGeometry& g = window.Geometry();
    const int32_t x = g.penX;
    const int32_t y = g.penY;
    Surface* target = renderer_.Target();
    SIZE size{0, 0};
    bool drawn = false;
    DDSURFACEDESC2 desc;
    IDirectDraw7* owner = nullptr;
    // The surface's DirectDraw object is asked for IDirectDraw7 for the draw, and each interface
    // obtained is released whether the draw succeeded or not.
    if (target && SUCCEEDED(target->GetSurfaceDesc(&desc)) &&
        SUCCEEDED(target->GetDDInterface(reinterpret_cast<void**>(&owner))) && owner) {
        IDirectDraw7* dd = nullptr;
        if (SUCCEEDED(owner->QueryInterface(IID_IDirectDraw7, reinterpret_cast<void**>(&dd)))) {
            drawn = target->DrawImageFile(x, y, dd, name, &size);
            dd->Release();
        }
        owner->Release();
    }
    if (drawn) {
        if (!g.vertical) {
            // A width or height of 0 takes the picture's own size from DrawImageFile; the pitch
            // only grows, so pitch 32 with a 40-pixel picture becomes 40 and the next line clears
            // it.
            g.penX = Wrap32(int64_t{g.penX} + (width != 0 ? width : size.cx));
            g.linePitch = std::max(g.linePitch, height != 0 ? height : size.cy);
        } else {
            g.penY = Wrap32(int64_t{g.penY} + (height != 0 ? height : size.cy));
            g.linePitch = std::max(g.linePitch, width != 0 ? width : size.cx);
        }
        AddStatus(window, kStatusDrawn);
    }
    // A picture that was not drawn is reported with size 0 and leaves pen, pitch and status as
    // they were.
    if (observer_) observer_->OnImage(name, x, y, drawn, drawn ? size.cx : 0, drawn ? size.cy : 0);
    // Returns false whether or not the picture was drawn.
    return false;
}

bool GlyphLayout::SetDefaultFont(TextWindow& window, std::string_view face) {
    // Unlike SetFont, this size is not divided by the size divisor.
    renderer_.SetFont(24, 24, face);
    window.SetCellSize(24, 24);
    return true;
}

bool GlyphLayout::SetFont(TextWindow& window, int32_t width, int32_t height, std::string_view face) {
    const int32_t divisor = DivisorOf(window.Geometry());
    // The font shrinks with the divisor while the cell keeps the given size: 48 x 48 at divisor 2
    // gives a 24 x 24 font in a 48 x 48 cell.
    renderer_.SetFont(width / divisor, height / divisor, face);
    window.SetCellSize(width, height);
    return true;
}

bool GlyphLayout::SetColors(std::string_view c1, std::string_view c2, std::string_view c3, std::string_view c4) {
    // Colour 5, the background, is changed only by SetBackColor; SetColors, SetColor and
    // ResetColors set colours 0 to 4.
    const Color8888 first = ParseColorText(c1);
    if (c2.empty()) {
        for (int i = 0; i <= 4; ++i) renderer_.ColorAt(i).SetColor8888(first);
    } else if (c3.empty()) {
        const Color8888 second = ParseColorText(c2);
        // Colours 0 to 2 take the first colour, 3 and 4 the second.
        for (int i = 0; i <= 4; ++i) renderer_.ColorAt(i).SetColor8888(i <= 2 ? first : second);
    } else {
        renderer_.ColorAt(0).SetColor8888(first);
        renderer_.ColorAt(1).SetColor8888(first);
        renderer_.ColorAt(2).SetColor8888(ParseColorText(c2));
        renderer_.ColorAt(3).SetColor8888(ParseColorText(c3));
        renderer_.ColorAt(4).SetColor8888(ParseColorText(c4));
    }
    return true;
}

bool GlyphLayout::SetColor(std::string_view c) {
    const Color8888 color = ParseColorText(c);
    for (int i = 0; i <= 4; ++i) renderer_.ColorAt(i).SetColor8888(color);
    return true;
}

bool GlyphLayout::SetBackColor(std::string_view c) {
    renderer_.ColorAt(5).SetColor8888(ParseColorText(c));
    return true;
}

void GlyphLayout::ResetColors(uint32_t color) {
    Color8888 value;
    value.Assign(&color);
    for (int i = 0; i <= 4; ++i) renderer_.ColorAt(i).SetColor8888(value);
}
