// Line breaking, line and column advances and page ends of the glyph layout.

#include <set>

#include "tests/engine/text/layout_fixture.h"

namespace {

struct WrapCase {
    const char* name;
    bool vertical;
    int32_t penX, penY;
    std::string character;
    int32_t expectX, expectY;
    bool pageBreak;
};

// Rectangle (0, 0, 100, 100), cell 20 x 20, gaps 0: full-width characters are 20 wide,
// half-width 10.
TEST(LayoutWrapTest, WrapTestTable) {
    const std::string wide = Cp932(u8"あ");
    const std::string comma = Cp932(u8"、");
    const WrapCase cases[] = {
        {"wide char needs room for one more cell", false, 60, 0, wide, 0, 20, false},
        {"wide char with room stays", false, 40, 0, wide, 40, 0, false},
        {"prohibited char needs only its own width", false, 60, 0, comma, 60, 0, false},
        {"ending exactly at the right edge wraps", false, 80, 0, comma, 0, 20, false},
        {"half-width char", false, 60, 0, "A", 60, 0, false},
        {"half-width char to the edge", false, 70, 0, "A", 0, 20, false},
        {"prohibited single byte", false, 80, 0, ")", 80, 0, false},
        {"line feed gets no wrap test", false, 90, 0, "\n", 90, 0, false},
        {"carriage return gets no wrap test", false, 90, 0, "\r", 90, 0, false},
        {"NUL gets no wrap test", false, 90, 0, std::string(1, '\0'), 90, 0, false},
        {"page mark gets no wrap test", false, 90, 0, "#", 90, 0, false},
        {"tab gets no wrap test", false, 90, 0, "\t", 90, 0, false},
        {"empty char at the right edge", false, 100, 0, "", 0, 20, false},
        {"empty char at 85 of 100", false, 85, 0, "", 85, 0, false},
        {"empty char past the edge on the last line", false, 120, 80, "", 0, 0, true},
        {"wrap past the last line ends the page", false, 60, 70, wide, 0, 0, true},
        {"wrap onto the last line", false, 60, 60, wide, 0, 80, false},
        {"at the line start nothing wraps", false, 0, 40, Cp932(u8"あいうえおかきくけこ"), 0, 40, false},
        {"vertical: wraps to the next column", true, 100, 60, wide, 80, 0, false},
        {"vertical: room in the column", true, 100, 40, wide, 100, 40, false},
        {"vertical: prohibited char stays", true, 100, 60, comma, 100, 60, false},
        {"vertical: at the column start nothing wraps", true, 100, 0, wide, 100, 0, false},
        {"vertical: the last column that fits", true, 40, 60, wide, 20, 0, false},
        {"vertical: past the last column ends the page", true, 20, 60, wide, 100, 0, true},
    };
    for (const WrapCase& c : cases) {
        LayoutFixture f;
        f.Font(20);
        f.G().vertical = c.vertical;
        f.G().penX = c.penX;
        f.G().penY = c.penY;
        f.layout.WrapTest(f.window, c.character);
        EXPECT_EQ(f.G().penX, c.expectX) << c.name;
        EXPECT_EQ(f.G().penY, c.expectY) << c.name;
        EXPECT_EQ((f.window.Status() & kStatusPageBreak) != 0, c.pageBreak) << c.name;
    }
}

TEST(LayoutWrapTest, TheEllipsisStaysOnTheLineOnlyWithTheEnginesList) {
    for (LineStartList list : {LineStartList::Engine, LineStartList::Base}) {
        LayoutFixture f(100, 100, 32, list);
        f.Font(20);
        f.G().penX = 70;
        f.layout.WrapTest(f.window, Cp932(u8"…"));
        EXPECT_EQ(f.G().penX, list == LineStartList::Engine ? 70 : 0);
    }
    EXPECT_EQ(LineStartListText(LineStartList::Base).size(), 84u);
    EXPECT_EQ(LineStartListText(LineStartList::Engine).size(), 86u);
    const LineStartRules rules(LineStartList::Engine);
    EXPECT_TRUE(rules.Prohibited("\xA1"));  // half-width full stop
    EXPECT_TRUE(rules.Prohibited("\xDF"));
    EXPECT_FALSE(rules.Prohibited("\x81"));  // a lead byte alone is not the comma's first byte
    EXPECT_FALSE(rules.Prohibited("A"));
    EXPECT_FALSE(rules.Prohibited(Cp932(u8"あ")));
}

TEST(LayoutWrapTest, SupersamplingDividesMeasuredWidths) {
    for (const char* scale : {"1", "4", "6", "3"}) {
        LayoutFixture f;
        f.Tag("AA", scale);
        f.Font(20);
        f.G().penX = 60;
        f.layout.WrapTest(f.window, Cp932(u8"、"));
        EXPECT_EQ(f.G().penX, 60) << scale;
        f.layout.DrawChar(f.window, Cp932(u8"、"));
        EXPECT_EQ(f.G().penX, 80) << scale;
        f.layout.WrapTest(f.window, "A");
        EXPECT_EQ(f.G().penX, 0) << scale;
    }
}

// Emboldened text is laid out as it is drawn: every character one pixel wider, which at a
// supersampling scale is a pixel of the supersampled bitmap and lost in the division.
TEST(LayoutWrapTest, BoldCharactersAreOnePixelWider) {
    for (const auto& [scale, width] : {std::pair{" 1", 21}, {" 4", 20}, {" 6", 20}}) {
        LayoutFixture f(200, 40);
        f.Tag("AA", scale);
        f.Font(20);
        f.Tag("WEIG", " 700");
        f.Run(Cp932(u8"あいA"));
        ASSERT_EQ(f.observer.glyphs.size(), 3u) << scale;
        EXPECT_EQ(f.observer.glyphs[1].x, width) << scale;
        EXPECT_EQ(f.observer.glyphs[2].x, 2 * width) << scale;
        EXPECT_EQ(f.observer.glyphs[2].width, scale == std::string(" 1") ? 11 : 10) << scale;
        EXPECT_EQ(f.G().penX, 2 * width + f.observer.glyphs[2].width) << scale;
    }
}

TEST(LayoutWrapTest, DrawCharAdvancesAndWrapsPastTheEdge) {
    LayoutFixture f;
    f.Font(20);
    f.layout.DrawChar(f.window, Cp932(u8"あ"));
    EXPECT_EQ(f.G().penX, 20);
    EXPECT_TRUE(f.window.Status() & kStatusDrawn);
    f.G().penX = 90;  // a character past the right edge moves the pen to the next line
    f.layout.DrawChar(f.window, Cp932(u8"あ"));
    EXPECT_EQ(f.G().penX, 0);
    EXPECT_EQ(f.G().penY, 20);
    f.G().penX = 80;  // ending exactly at the edge stays on the line
    f.layout.DrawChar(f.window, Cp932(u8"あ"));
    EXPECT_EQ(f.G().penX, 100);
    f.G().vertical = true;
    f.G().penX = 100;
    f.G().penY = 90;
    f.layout.DrawChar(f.window, "A");
    EXPECT_EQ(f.G().penY, 100);
    f.layout.DrawChar(f.window, "A");
    EXPECT_EQ(f.G().penX, 80);
    EXPECT_EQ(f.G().penY, 0);
    // The character gap is added after each character, divided by the size divisor.
    f.G().vertical = false;
    f.G().penX = 0;
    f.G().characterGap = 7;
    f.layout.DrawChar(f.window, "A");
    EXPECT_EQ(f.G().penX, 17);
    f.G().sizeDivisor = 2;
    f.layout.DrawChar(f.window, "A");
    EXPECT_EQ(f.G().penX, 30);
}

TEST(LayoutWrapTest, LineFeedEndsTheLineAndTheNextCharacterBreaksIt) {
    LayoutFixture f;
    f.Font(20);
    EXPECT_EQ(f.Run(Cp932(u8"あ\nい")), 0);
    ASSERT_EQ(f.observer.glyphs.size(), 2u);
    EXPECT_EQ(f.observer.glyphs[1].x, 0);
    EXPECT_EQ(f.observer.glyphs[1].y, 20);
    // At the right edge a line feed starts the next line at once.
    LayoutFixture g;
    g.Font(20);
    g.G().penX = 100;
    g.layout.LineFeed(g.window);
    EXPECT_EQ(g.G().penX, 0);
    EXPECT_EQ(g.G().penY, 20);
    // A trailing line feed on the last line does not end the page by itself.
    LayoutFixture h;
    h.Font(20);
    h.G().penY = 80;
    h.layout.LineFeed(h.window);
    EXPECT_EQ(h.G().penX, 100);
    EXPECT_FALSE(h.window.Status() & kStatusPageBreak);
    // Vertical writing ends the column the same way.
    LayoutFixture v;
    v.Font(20);
    v.Tag("VW");
    v.G().penX = 100;
    v.G().penY = 40;
    v.layout.LineFeed(v.window);
    EXPECT_EQ(v.G().penY, 100);
    v.layout.LineFeed(v.window);
    EXPECT_EQ(v.G().penX, 80);
    EXPECT_EQ(v.G().penY, 0);
}

TEST(LayoutWrapTest, HorizontalPageEnd) {
    LayoutFixture f;
    f.Font(20);
    f.G().penY = 60;
    f.layout.AdvanceLine(f.window);
    EXPECT_EQ(f.G().penY, 80);
    EXPECT_FALSE(f.window.Status() & kStatusPageBreak);
    f.G().penY = 70;  // 90 > 100 - 20
    f.layout.AdvanceLine(f.window);
    EXPECT_EQ(f.G().penY, 0);
    EXPECT_TRUE(f.window.Status() & kStatusPageBreak);
    ASSERT_EQ(f.observer.advances.size(), 2u);
    EXPECT_EQ(f.observer.advances[1].y, 0);
}

TEST(LayoutWrapTest, VerticalPagesHoldTheirColumnsInsideTheRectangle) {
    LayoutFixture f;
    f.Font(20);
    f.Tag("VW");
    f.window.Home();
    std::string text;
    for (int i = 0; i < 60; ++i) text += Cp932(u8"字");
    EXPECT_GE(f.Run(text), 2);
    std::set<int32_t> columnsOfFirstPage;
    // Three characters a column (the wrap test keeps room for one more cell, so the last
    // one only takes a prohibited character), five columns.
    for (size_t i = 0; i < 15; ++i) {
        const RecordedGlyph& g = f.observer.glyphs[i];
        ASSERT_TRUE(g.hasCell) << i;
        EXPECT_EQ(g.cell.right - g.cell.left, 20) << i;  // never clipped
        EXPECT_EQ(g.cell.bottom - g.cell.top, 20) << i;
        columnsOfFirstPage.insert(g.cell.left);
    }
    EXPECT_EQ(columnsOfFirstPage, (std::set<int32_t>{0, 20, 40, 60, 80}));
    EXPECT_EQ(f.observer.glyphs[15].x, 100);  // the next page starts at the right again
    EXPECT_EQ(f.observer.glyphs[15].y, 0);
}

TEST(LayoutWrapTest, CharactersThatCannotFitStillEndInFinitePages) {
    // A rectangle of 0 x 0 (layout 0) and one narrower than a cell: every character takes
    // its own line or page, and the text ends.
    LayoutFixture empty;
    empty.Font(20);
    empty.window.SetRect(RECT{0, 0, 0, 0});
    empty.window.Home();
    EXPECT_EQ(empty.Run("abc", 20), 3);
    EXPECT_EQ(empty.observer.glyphs.size(), 3u);
    for (const RecordedGlyph& g : empty.observer.glyphs) EXPECT_FALSE(g.hasCell);

    LayoutFixture narrow;
    narrow.Font(20);
    narrow.window.SetRect(RECT{0, 0, 10, 100});
    narrow.window.Home();
    EXPECT_EQ(narrow.Run(Cp932(u8"あいうえおかきくけこ"), 20), 2);
    ASSERT_EQ(narrow.observer.glyphs.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(narrow.observer.glyphs[i].x, 0) << i;
        EXPECT_EQ(narrow.observer.glyphs[i].y, static_cast<int32_t>(i % 5) * 20) << i;
    }
}

TEST(LayoutWrapTest, BytesThatDrawNothingMakeNoBlankLines) {
    // A line filled to the edge, then line feeds and returns: one line break, not three.
    LayoutFixture f;
    f.Font(20);
    f.Run(Cp932(u8"あいうえお") + "\r\n\r\n" + Cp932(u8"か"));
    ASSERT_EQ(f.observer.glyphs.size(), 6u);
    // The first LF breaks (the pen is at the edge), the second ends the line; the returns
    // do nothing.
    EXPECT_EQ(f.observer.glyphs[5].y, 40);
}

}  // namespace
