// Every formatting tag's result and the state it leaves, colour texts, and bad arguments.

#include "engine/text/text_colors.h"
#include "tests/engine/text/layout_fixture.h"

namespace {

uint32_t ColorValue(LayoutFixture& f, int index) {
    Color& c = f.layout.Renderer().ColorAt(index);
    c.Convert(Color::Format8888);
    return c.Form8888().Value();
}

TEST(ColorTextTest, PairsAreRedGreenBlueAlpha) {
    struct Case {
        const char* text;
        uint32_t value;  // A<<24 | R<<16 | G<<8 | B
    } cases[] = {
        {"FF0000", 0x00FF0000},
        {"FFFFFF", 0x00FFFFFF},
        {"11223344", 0x44112233},
        {"abcdef", 0x00ABCDEF},
        {"1", 0x00010000},
        {"ABC", 0x00AB0C00},
        {"", 0},
        {"zz", 0},
        {"12zz34", 0x00120000},
        {"1122334455", 0x44112233},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseColorText(c.text).Value(), c.value) << c.text;
}

TEST(FormattingTagTest, ColourTags) {
    LayoutFixture f;
    EXPECT_TRUE(f.Tag("COLOR", " FF0000"));
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(ColorValue(f, i), 0x00FF0000u) << i;
    EXPECT_TRUE(f.Tag("COLO", " FFFFFF 000000"));
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(ColorValue(f, i), i <= 2 ? 0x00FFFFFFu : 0u) << i;
    EXPECT_TRUE(f.Tag("SFC", "\t11111111 22222222\n33333333 44444444"));
    const uint32_t four[] = {0x11111111, 0x11111111, 0x22222222, 0x33333333, 0x44444444};
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(ColorValue(f, i), four[i]) << i;
    EXPECT_TRUE(f.Tag("SFC", " 01 02 03"));  // an empty fourth reads as 0
    EXPECT_EQ(ColorValue(f, 4), 0u);
    EXPECT_EQ(ColorValue(f, 5), 0u);
    EXPECT_TRUE(f.Tag("SBGC", " 0000FF80 ignored"));
    EXPECT_EQ(ColorValue(f, 5), 0x800000FFu);
    EXPECT_EQ(ColorValue(f, 0), 0x00010000u);                   // untouched by SBGC
    EXPECT_TRUE(f.Tag("COLOR", " " + std::string(5000, 'F')));  // a long word is read whole
    EXPECT_EQ(ColorValue(f, 0), 0xFFFFFFFFu);
    f.layout.ResetColors(0x80402010);
    for (int i = 0; i <= 4; ++i) EXPECT_EQ(ColorValue(f, i), 0x80402010u);
    EXPECT_EQ(ColorValue(f, 5), 0x800000FFu);
}

TEST(FormattingTagTest, FontTags) {
    LayoutFixture f;
    EXPECT_TRUE(f.Tag("FONT"));  // without a face nothing happens
    EXPECT_EQ(f.layout.Renderer().CurrentFont(), nullptr);
    EXPECT_TRUE(f.Tag("FONT", " '" + Cp932(u8"ＭＳ 明朝") + "' 20 22"));
    EXPECT_EQ(f.G().cellWidth, 20);
    EXPECT_EQ(f.G().cellHeight, 22);
    EXPECT_EQ(f.layout.Renderer().Face(), Cp932(u8"ＭＳ 明朝"));
    EXPECT_EQ(f.layout.Renderer().GlyphHeight(), 22);
    EXPECT_EQ(f.layout.Renderer().TextWidth(Cp932(u8"あ")), 20);
    EXPECT_TRUE(f.Tag("FONT", " MS Gothic"));  // the size defaults to the cell's
    EXPECT_EQ(f.G().cellWidth, 20);
    EXPECT_EQ(f.layout.Renderer().Face(), "MS");  // a bare word ends at the blank
    // Italic, underline and strike-out change the current font; FONT, AA and WEIG make it
    // anew, upright and plain.
    LOGFONTA lf;
    for (const char* on : {"I", "U", "S"}) EXPECT_TRUE(f.Tag(on));
    ASSERT_TRUE(f.layout.Renderer().ReadLogFont(lf));
    EXPECT_EQ(lf.lfItalic + lf.lfUnderline + lf.lfStrikeOut, 3);
    EXPECT_TRUE(f.Tag("/U"));
    ASSERT_TRUE(f.layout.Renderer().ReadLogFont(lf));
    EXPECT_EQ(lf.lfUnderline, 0);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_TRUE(f.Tag("FONT", " 'MS Gothic' 24 24"));
    ASSERT_TRUE(f.layout.Renderer().ReadLogFont(lf));
    EXPECT_EQ(lf.lfItalic + lf.lfUnderline + lf.lfStrikeOut, 0);
    EXPECT_TRUE(f.Tag("I"));
    EXPECT_TRUE(f.Tag("WEIGHT", " 700"));
    ASSERT_TRUE(f.layout.Renderer().ReadLogFont(lf));
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 0);
    EXPECT_TRUE(f.Tag("WEIG"));
    EXPECT_EQ(f.layout.Renderer().Weight(), 0);
    EXPECT_TRUE(f.Tag("AA", " 4"));
    ASSERT_TRUE(f.layout.Renderer().ReadLogFont(lf));
    EXPECT_EQ(lf.lfHeight, 96);
    EXPECT_EQ(lf.lfWidth, 48);
    EXPECT_TRUE(f.Tag("AA"));
    EXPECT_EQ(f.layout.Renderer().Scale(), 1);
}

TEST(FormattingTagTest, StyleTagsBeforeAnyFontOnlySkipTheFont) {
    LayoutFixture f;
    for (const char* tag : {"I", "U", "S", "/I", "/U", "/S", "SUP", "/SUP"}) EXPECT_TRUE(f.Tag(tag)) << tag;
    EXPECT_EQ(f.layout.Renderer().CurrentFont(), nullptr);
    EXPECT_TRUE(f.Tag("SUB"));
    EXPECT_EQ(f.G().sizeDivisor, 2);
    EXPECT_EQ(f.G().penY, 8);
    EXPECT_TRUE(f.Tag("RUBY"));
    EXPECT_EQ(f.G().sizeDivisor, 4);
    EXPECT_EQ(f.G().penY, 4);
    EXPECT_EQ(f.layout.Renderer().CurrentFont(), nullptr);
}

TEST(FormattingTagTest, SubSupAndRuby) {
    LayoutFixture f;
    f.Font(24);
    f.G().penX = 10;
    f.G().penY = 30;
    EXPECT_TRUE(f.Tag("SUB"));
    EXPECT_EQ(f.G().sizeDivisor, 2);
    EXPECT_EQ(f.G().penY, 42);
    EXPECT_TRUE(f.window.Status() & kStatusDrawn);
    LOGFONTA lf;
    ASSERT_TRUE(f.layout.Renderer().ReadLogFont(lf));
    EXPECT_EQ(lf.lfHeight, 12);
    EXPECT_EQ(lf.lfWidth, 6);
    EXPECT_EQ(f.layout.Renderer().TextWidth(Cp932(u8"あ")), 12);
    EXPECT_TRUE(f.Tag("/SUB"));
    EXPECT_EQ(f.G().sizeDivisor, 1);
    EXPECT_EQ(f.G().penY, 30);
    ASSERT_TRUE(f.layout.Renderer().ReadLogFont(lf));
    EXPECT_EQ(lf.lfHeight, 24);
    // Without SUB the end tag moves the pen up by a whole cell and is not consumed.
    EXPECT_FALSE(f.Tag("/SUB"));
    EXPECT_EQ(f.G().penY, 6);
    EXPECT_TRUE(f.Tag("SUP"));
    EXPECT_EQ(f.G().penY, 6);
    EXPECT_EQ(f.G().sizeDivisor, 2);
    EXPECT_TRUE(f.Tag("/SUP"));
    EXPECT_FALSE(f.Tag("/SUP"));
    EXPECT_EQ(f.G().sizeDivisor, 1);
    // Ruby: the reading goes half a cell above, the end tag brings the pen back.
    f.G().penX = 40;
    f.G().penY = 30;
    EXPECT_TRUE(f.Tag("RUBY"));
    EXPECT_EQ(f.G().penY, 18);
    f.G().penX = 64;
    EXPECT_TRUE(f.Tag("/RUBY"));
    EXPECT_EQ(f.G().penX, 40);
    EXPECT_EQ(f.G().penY, 30);
    EXPECT_EQ(f.G().sizeDivisor, 1);
    EXPECT_FALSE(f.Tag("/RUB"));
    // In vertical writing the moves are across the columns.
    f.Tag("VW");
    f.G().penX = 100;
    EXPECT_TRUE(f.Tag("SUB"));
    EXPECT_EQ(f.G().penX, 88);
    EXPECT_TRUE(f.Tag("/SUB"));
    EXPECT_TRUE(f.Tag("RUBY"));
    EXPECT_EQ(f.G().penX, 112);
}

TEST(FormattingTagTest, RubyTextIsDrawnSmallAboveItsBase) {
    LayoutFixture f(200, 100);
    f.Font(24);
    f.G().penY = 30;
    f.Run("<RUBY>" + Cp932(u8"かんじ") + "</RUBY>" + Cp932(u8"漢字"));
    ASSERT_EQ(f.observer.glyphs.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(f.observer.glyphs[i].y, 18);
        EXPECT_EQ(f.observer.glyphs[i].x, 12 * i);
        EXPECT_EQ(f.observer.glyphs[i].height, 12);
        EXPECT_EQ(f.observer.glyphs[i].divisor, 2);
    }
    EXPECT_EQ(f.observer.glyphs[3].x, 0);
    EXPECT_EQ(f.observer.glyphs[3].y, 30);
    EXPECT_EQ(f.observer.glyphs[3].width, 24);
}

// On the first line (first column) the reading's place lies outside the text rectangle: it
// is clipped away, and nothing is drawn on the surface outside the rectangle, while the base
// text is drawn in it.
TEST(FormattingTagTest, RubyOnTheFirstLineStaysInsideTheTextRectangle) {
    const std::string text = "<COLOR FFFFFF><RUBY>" + Cp932(u8"かな") + "</RUBY>" + Cp932(u8"漢");
    struct Case {
        const char* name;
        RECT rectangle;
        std::string face;
        std::string direction;
    };
    const Case cases[] = {
        {"horizontal", RECT{0, 30, 100, 100}, Cp932(u8"ＭＳ ゴシック"), ""},
        {"vertical", RECT{0, 0, 70, 100}, Cp932(u8"@ＭＳ 明朝"), "<VW>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutFixture f(100, 100);
        f.window.SetRect(c.rectangle);
        f.Font(24, c.face);
        f.Run(c.direction + "<P>" + text);
        ASSERT_EQ(f.observer.glyphs.size(), 3u);
        EXPECT_FALSE(f.observer.glyphs[0].hasCell);
        EXPECT_FALSE(f.observer.glyphs[1].hasCell);
        EXPECT_TRUE(f.observer.glyphs[2].hasCell);
        int inside = 0, outside = 0;
        for (int y = 0; y < 100; ++y) {
            for (int x = 0; x < 100; ++x) {
                if ((f.Pixel32(x, y) & 0x00FFFFFFu) == 0) continue;
                const bool in = x >= c.rectangle.left && x < c.rectangle.right && y >= c.rectangle.top &&
                                y < c.rectangle.bottom;
                ++(in ? inside : outside);
            }
        }
        EXPECT_EQ(outside, 0);
        EXPECT_GT(inside, 30) << "the base text";
    }
}

TEST(FormattingTagTest, NestedSizeTagsSaturate) {
    LayoutFixture f;
    f.Font(24);
    std::string text;
    for (int i = 0; i < 40; ++i) text += "<SUB>";
    f.Run(text + Cp932(u8"字") + "<RUBY>a<SUP>b");
    EXPECT_EQ(f.G().sizeDivisor, GlyphLayout::kMaxDivisor);
    ASSERT_EQ(f.observer.glyphs.size(), 3u);
    EXPECT_EQ(f.observer.glyphs[0].height, 0);
    // Sixteen halvings undo the saturated doubling: the divisor ends at 1 and later text is
    // full size again.
    std::string back;
    for (int i = 0; i < 42; ++i) back += "</SUP>";
    f.Run(back + Cp932(u8"字"));
    EXPECT_EQ(f.G().sizeDivisor, 1);
    EXPECT_EQ(f.observer.glyphs.back().height, 24);
    EXPECT_EQ(f.observer.glyphs.back().width, 24);
}

TEST(FormattingTagTest, WritingDirection) {
    LayoutFixture f;
    f.Font(24);
    f.G().penX = 10;
    EXPECT_TRUE(f.Tag("VW"));
    EXPECT_TRUE(f.G().vertical);
    EXPECT_EQ(f.G().penX, 34);
    EXPECT_FALSE(f.Tag("VW"));  // already vertical: not consumed
    EXPECT_EQ(f.G().penX, 34);
    EXPECT_TRUE(f.Tag("/VW"));
    EXPECT_FALSE(f.G().vertical);
    EXPECT_EQ(f.G().penY, -24);  // MovePen (-cell height, 0) in vertical writing
    EXPECT_FALSE(f.Tag("/VW"));
    // Two VW tags in a row: the second is not consumed, so its step goes on to the text.
    LayoutFixture g;
    g.Font(24);
    g.window.Pending().Assign("<VW><VW>a");
    g.window.Run(2.0, 3);
    EXPECT_TRUE(g.G().vertical);
    EXPECT_EQ(g.window.Pending().Str(), "a");
    EXPECT_TRUE(g.observer.glyphs.empty());
}

TEST(FormattingTagTest, PageLineAndPenTags) {
    LayoutFixture f;
    f.Font(20);
    f.G().penX = 50;
    f.G().penY = 20;
    EXPECT_TRUE(f.Tag("BR"));
    EXPECT_EQ(f.G().penX, 100);
    EXPECT_TRUE(f.Tag("BR"));
    EXPECT_EQ(f.G().penX, 0);
    EXPECT_EQ(f.G().penY, 40);
    EXPECT_TRUE(f.Tag("P"));
    EXPECT_EQ(f.G().penY, 0);
    EXPECT_TRUE(f.window.Status() & kStatusPageBreak);
    f.window.SetStatus(0);
    EXPECT_TRUE(f.Tag("MOVE", " 5 -3"));
    EXPECT_EQ(f.G().penX, 5);
    EXPECT_EQ(f.G().penY, -3);
    EXPECT_TRUE(f.window.Status() & kStatusDrawn);
    EXPECT_TRUE(f.Tag("MOVE"));
    EXPECT_TRUE(f.Tag("MOVE", " 7"));
    EXPECT_EQ(f.G().penX, 12);
    EXPECT_TRUE(f.Tag("MOVE", " 2147483647 x"));  // wraps
    EXPECT_EQ(f.G().penX, static_cast<int32_t>(12u + 2147483647u));
    f.Tag("VW");
    f.G().penX = 100;
    f.G().penY = 0;
    EXPECT_TRUE(f.Tag("MOVE", " 5 3"));
    EXPECT_EQ(f.G().penX, 97);
    EXPECT_EQ(f.G().penY, 5);
    f.G().penY = 30;
    EXPECT_TRUE(f.Tag("BR"));
    EXPECT_EQ(f.G().penY, 100);
    EXPECT_TRUE(f.Tag("BR"));
    EXPECT_EQ(f.G().penX, 77);
    EXPECT_EQ(f.G().penY, 0);
    // GAP sets the gaps; the line pitch follows at the next advance.
    EXPECT_TRUE(f.Tag("GAP", " 3 6"));
    EXPECT_EQ(f.G().characterGap, 3);
    EXPECT_EQ(f.G().lineGap, 6);
    EXPECT_EQ(f.G().linePitch, 20);
    f.layout.AdvanceLine(f.window);
    EXPECT_EQ(f.G().linePitch, 26);
    EXPECT_TRUE(f.Tag("GAP"));
    EXPECT_EQ(f.G().characterGap, 0);
    EXPECT_TRUE(f.Tag("GAP", " 99999999999 -5"));  // read with 32-bit wrapping
    EXPECT_EQ(f.G().characterGap, static_cast<int32_t>(static_cast<uint32_t>(99999999999ll)));
    EXPECT_EQ(f.G().lineGap, -5);
    EXPECT_TRUE(f.Tag("//", " anything > at all"));
    EXPECT_TRUE(f.Tag("!--"));
    EXPECT_FALSE(f.Tag("XYZ"));
    EXPECT_FALSE(f.Tag(""));
}

TEST(FormattingTagTest, RulesAreGradientsOfTheFourCorners) {
    LayoutFixture f(40, 40);
    f.Font(10);
    f.Tag("COLOR", " 00000000 FF000000 00FF0000 0000FF00");
    f.G().penX = 5;
    f.G().penY = 10;
    EXPECT_TRUE(f.Tag("HR", " 4"));
    ASSERT_EQ(f.observer.rules.size(), 1u);
    // The line feed only moved the pen to the right edge; the rule spans the line.
    EXPECT_EQ(f.observer.rules[0].left, 0);
    EXPECT_EQ(f.observer.rules[0].top, 10);
    EXPECT_EQ(f.observer.rules[0].right, 40);
    EXPECT_EQ(f.observer.rules[0].bottom, 14);
    EXPECT_TRUE(f.observer.rulesDrawn[0]);
    EXPECT_EQ(f.G().penY, 14);
    EXPECT_EQ(f.Pixel32(0, 10), 0x00000000u);  // colour 1, top left
    EXPECT_EQ(f.Pixel32(0, 9), 0u);
    EXPECT_GT(f.Pixel32(39, 10) & 0x00FF0000u, 0x00E00000u);  // colour 2 (red), top right
    EXPECT_GT(f.Pixel32(0, 13) & 0x0000FF00u, 0x0000A000u);   // colour 3 (green), bottom left
    EXPECT_EQ(f.Pixel32(0, 14), 0u);
    // Vertical writing: a column rule at the pen, corners 3, 1, 4, 2.
    f.Tag("VW");
    f.G().penX = 30;
    f.G().penY = 0;
    EXPECT_TRUE(f.Tag("HR", " 2"));
    EXPECT_EQ(f.observer.rules[1].left, 28);
    EXPECT_EQ(f.observer.rules[1].top, 0);
    EXPECT_EQ(f.observer.rules[1].right, 30);
    EXPECT_EQ(f.observer.rules[1].bottom, 40);
    EXPECT_GT(f.Pixel32(28, 0) & 0x0000FF00u, 0x0000E000u);  // colour 3 at the top left
    EXPECT_EQ(f.G().penX, 28);
    // A rule that leaves the surface or has no height is not drawn; the pen still moves.
    EXPECT_TRUE(f.Tag("HR", " 0"));
    EXPECT_FALSE(f.observer.rulesDrawn.back());
    f.Tag("/VW");
    EXPECT_TRUE(f.Tag("HR", " 2147483647"));
    EXPECT_FALSE(f.observer.rulesDrawn.back());
}

TEST(FormattingTagTest, PicturesInText) {
    ScopedWorkDir work;
    RunConvert({"-size", "10x6", "xc:#FF0000", "-type", "TrueColor", "BMP3:" + work.File("pic.bmp")});
    LayoutFixture f(40, 40);
    f.Font(16);
    f.G().penX = 4;
    f.G().penY = 2;
    EXPECT_FALSE(f.Tag("IMG"));  // without a name it is not consumed
    EXPECT_TRUE(f.Tag("IMG", " pic.bmp"));
    ASSERT_EQ(f.observer.images.size(), 1u);
    EXPECT_EQ(f.observer.images[0], "pic.bmp 4 2 10 6");
    EXPECT_EQ(f.Pixel32(4, 2) & 0x00FFFFFFu, 0x00FF0000u);
    EXPECT_EQ(f.Pixel32(13, 7) & 0x00FFFFFFu, 0x00FF0000u);
    EXPECT_EQ(f.Pixel32(14, 2), 0u);
    EXPECT_EQ(f.G().penX, 20);  // by the cell width the tag passes
    EXPECT_TRUE(f.Tag("IMG", " pic.bmp 0 0"));
    EXPECT_EQ(f.G().penX, 30);  // by the picture's own width
    f.G().linePitch = 2;
    EXPECT_TRUE(f.Tag("IMG", " pic.bmp 1 9"));
    EXPECT_EQ(f.G().linePitch, 9);
    EXPECT_TRUE(f.Tag("IMG", " missing.bmp"));
    EXPECT_EQ(f.observer.images.back(), "missing.bmp 31 2 -");
    EXPECT_EQ(f.G().penX, 31);
}

TEST(FormattingTagTest, ScaleZeroDrawsNothingAndMeasuresTheDefaultFont) {
    LayoutFixture f;
    f.Font(24);
    f.Tag("COLOR", " FFFFFF");
    EXPECT_TRUE(f.Tag("AA", " 0"));
    const std::string before = PixelBytes(f.surface);
    f.Run(Cp932(u8"字字"));
    EXPECT_TRUE(PixelBytes(f.surface) == before);
    ASSERT_EQ(f.observer.glyphs.size(), 2u);
    EXPECT_EQ(f.observer.glyphs[0].width, 16);  // the em of a font of height 0
    EXPECT_EQ(f.observer.glyphs[1].x, 16);
    EXPECT_EQ(f.layout.Renderer().DrawText(nullptr, "A", DT_BOTTOM), 0);
    EXPECT_TRUE(f.Tag("AA", " 1"));
    f.Run(Cp932(u8"字"));
    EXPECT_FALSE(PixelBytes(f.surface) == before);
}

TEST(FormattingTagTest, BadInputEndsCleanly) {
    struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"40 nested SUB",
         [] {
             std::string t = "<FONT 'MS Gothic' 24 24>";
             for (int i = 0; i < 40; ++i) t += "<SUB>";
             return t + "abc";
         }()},
        {"a 300-byte face", "<FONT '" + std::string(300, 'F') + "' 24 24>abc"},
        {"MOVE to the limit", "<FONT 'MS Gothic' 24 24><MOVE 2147483647 2147483647>abc<MOVE -2147483648>d"},
        {"AA 100000", "<FONT 'MS Gothic' 24 24><AA 100000>abc<FONT 'MS Gothic' 100000 100000>d"},
        {"AA 17", "<AA 17><FONT 'MS Gothic' 24 24>abc"},
        {"negative AA", "<AA -4><FONT 'MS Gothic' 24 24>abc"},
        {"a lone lead byte", "<FONT 'MS Gothic' 24 24>a\x82"},
        {"huge gaps", "<FONT 'MS Gothic' 24 24><GAP 2147483647 2147483647>abc\nd<HR 5>e"},
        {"huge cell", "<FONT 'MS Gothic' 2147483647 -2147483648>ab<SUB>c<RUBY>d"},
        {"vertical at the limits", "<FONT '@MS Gothic' 24 24><VW><MOVE 0 2147483647>abc<BR><BR>d<HR 3>"},
    };
    for (const Case& c : cases) {
        LayoutFixture f;
        f.Run(c.text, 200);
        EXPECT_TRUE(f.window.Status() & kStatusEndOfText) << c.name;
    }
}

}  // namespace
