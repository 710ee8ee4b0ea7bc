// Drawing text into DIB sections: bilevel ink where the font puts it, the vertical faces,
// the synthesised styles, clipping, and the ink cache.

#include <gtest/gtest.h>

#include <algorithm>

#include <set>
#include <string>

#include "platform/gdi/font_info.h"
#include "tests/platform/gdi/gdi_canvas.h"
#include "tests/support/test_support.h"

namespace {

std::string Cp932(const char8_t* utf8) { return IconvToCp932(U8(utf8)); }

const std::string& Gothic() {
    static const std::string face = Cp932(u8"ＭＳ ゴシック");
    return face;
}
const std::string& VerticalGothic() {
    static const std::string face = "@" + Gothic();
    return face;
}

InkBox DrawnInk(HFONT font, std::string_view text, int width = 64, int height = 64) {
    GdiCanvas canvas(width, height);
    canvas.Select(font);
    canvas.Draw(text);
    return canvas.Ink();
}

// The text drawn by ImageMagick with the same font file, baseline and pixel size, as the
// bounding box of its pixels darker than half.
InkBox ImageMagickInk(const std::string& fontFile, int pixels, int baseline, const std::string& utf8, int width,
                      int height) {
    std::string text;  // ImageMagick reads a backslash as an escape
    for (char c : utf8) text += c == '\\' ? std::string(2, c) : std::string(1, c);
    const ProgramResult r =
        RunProgram({"/usr/bin/convert", "-size", std::to_string(width) + "x" + std::to_string(height), "xc:white",
                    "-font", fontFile, "-pointsize", std::to_string(pixels), "-density", "72", "-fill", "black",
                    "-annotate", "+0+" + std::to_string(baseline), text, "-depth", "8", "gray:-"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    InkBox box{0, width, height, 0, 0};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const size_t i = static_cast<size_t>(y) * width + x;
            if (i >= r.out.size() || static_cast<unsigned char>(r.out[i]) >= 128) continue;
            ++box.count;
            box.left = std::min(box.left, x);
            box.top = std::min(box.top, y);
            box.right = std::max(box.right, x + 1);
            box.bottom = std::max(box.bottom, y + 1);
        }
    }
    return box;
}

TEST(GdiDrawTest, InkIsBilevelAndTheRestStaysWhite) {
    GdiCanvas canvas(160, 48);
    ASSERT_TRUE(canvas.Valid());
    for (uint32_t p : canvas.Pixels()) ASSERT_EQ(p, 0x00FFFFFFu);
    for (const std::string& face : {Gothic(), VerticalGothic(), Cp932(u8"ＭＳ Ｐ明朝")}) {
        for (int weight : {0, 700}) {
            ScopedFont font(MakeFont(face, 40, 20, weight, weight != 0, weight != 0, weight != 0));
            canvas.Select(font.get());
            EXPECT_EQ(canvas.Draw(Cp932(u8"漢字Ag、") + "\\~"), 40);
            std::set<uint32_t> values;
            for (uint32_t p : canvas.Pixels()) values.insert(p);
            EXPECT_EQ(values, (std::set<uint32_t>{0x00000000u, 0x00FFFFFFu})) << face;
        }
    }
}

TEST(GdiDrawTest, GlyphsSitWhereImageMagickPutsThemWithTheSameFont) {
    for (int pixels : {24, 48}) {
        ScopedFont font(MakeFont(Gothic(), pixels, pixels / 2));
        FontDescription d;
        ASSERT_TRUE(DescribeFont(font.get(), d));
        // 0x5C is the code point of the backslash (whatever glyph the font gives it).
        for (const char8_t* text : {u8"あ", u8"字", u8"A", u8"g", u8"Aあ", u8"「", u8"\\", u8"&"}) {
            const InkBox ours = DrawnInk(font.get(), Cp932(text), 3 * pixels, 2 * pixels);
            const InkBox theirs = ImageMagickInk(d.file, pixels, d.ascent, U8(text), 3 * pixels, 2 * pixels);
            ASSERT_GT(ours.count, 0);
            EXPECT_NEAR(ours.left, theirs.left, 1) << U8(text) << " " << pixels;
            EXPECT_NEAR(ours.right, theirs.right, 1) << U8(text) << " " << pixels;
            EXPECT_NEAR(ours.top, theirs.top, 1) << U8(text) << " " << pixels;
            EXPECT_NEAR(ours.bottom, theirs.bottom, 1) << U8(text) << " " << pixels;
        }
    }
}

TEST(GdiDrawTest, ControlBytesDrawNothing) {
    ScopedFont font(MakeFont(Gothic(), 48, 24));
    EXPECT_EQ(DrawnInk(font.get(), std::string("\x01\t\x1F", 3)).count, 0);
    EXPECT_EQ(DrawnInk(font.get(), std::string("A\x01", 2)).count, DrawnInk(font.get(), "A").count);
}

TEST(GdiDrawTest, VerticalFacesTurnDoubleByteCharactersAndLeaveSingleBytes) {
    ScopedFont across(MakeFont(Gothic(), 48, 24));
    ScopedFont down(MakeFont(VerticalGothic(), 48, 24));
    // A character without a vertical form is turned a quarter turn counter-clockwise inside
    // its em box: the ink box turns with it.
    for (const char8_t* text : {u8"あ", u8"字", u8"一"}) {
        const InkBox h = DrawnInk(across.get(), Cp932(text));
        const InkBox v = DrawnInk(down.get(), Cp932(text));
        EXPECT_NEAR(v.Width(), h.Height(), 1) << U8(text);
        EXPECT_NEAR(v.Height(), h.Width(), 1) << U8(text);
        EXPECT_NEAR(v.count, h.count, h.count / 50 + 2) << U8(text);
        EXPECT_LE(v.right, 48);
        EXPECT_LE(v.bottom, 48);
    }
    const InkBox stroke = DrawnInk(down.get(), Cp932(u8"一"));
    EXPECT_GT(stroke.Height(), 4 * stroke.Width());
    // The long vowel mark takes its vertical form (a vertical bar), turned it lies across.
    const InkBox vowelAcross = DrawnInk(across.get(), Cp932(u8"ー"));
    const InkBox vowelDown = DrawnInk(down.get(), Cp932(u8"ー"));
    EXPECT_GT(vowelAcross.Width(), 4 * vowelAcross.Height());
    EXPECT_GT(vowelDown.Width(), 4 * vowelDown.Height());
    // The ideographic comma's vertical form sits at the top right; turned, at the top left.
    const InkBox comma = DrawnInk(down.get(), Cp932(u8"、"));
    EXPECT_LT(comma.right, 24);
    EXPECT_LT(comma.bottom, 24);
    // Single-byte characters are drawn as in the horizontal face.
    GdiCanvas a(48, 48), b(48, 48);
    a.Select(across.get());
    b.Select(down.get());
    a.Draw("Ag");
    b.Draw("Ag");
    EXPECT_EQ(a.Pixels(), b.Pixels());
}

// Emboldening, from weight 600 on, as the text output it stands in for does it: each glyph
// drawn again one pixel to the right, so that its ink covers the regular ink, and each
// advance one pixel wider, at every size, in the vertical faces too. At 1600 pixels a glyph
// is too large to keep and is drawn on its own, clipped to the picture; a glyph that large is
// rasterised in bands, whose drop-out pixels may settle a few pixels apart between pictures
// of other sizes.
TEST(GdiDrawTest, BoldDrawsEachGlyphAgainOnePixelRightAndWidensItsAdvance) {
    const std::string first = Cp932(u8"国"), second = Cp932(u8"あ");
    for (const std::string& face : {Gothic(), VerticalGothic(), Cp932(u8"ＭＳ Ｐ明朝")}) {
        for (int em : {14, 20, 48, 80, 1600}) {
            SCOPED_TRACE(std::to_string(em) + " " + face);
            ScopedFont plain(MakeFont(face, em, em / 2));
            ScopedFont bold(MakeFont(face, em, em / 2, 700));
            ScopedFont almostBold(MakeFont(face, em, em / 2, 599));
            const int w1 = TextWidth(plain.get(), first), w2 = TextWidth(plain.get(), second);
            EXPECT_EQ(TextWidth(bold.get(), first), w1 + 1);
            EXPECT_EQ(TextWidth(bold.get(), first + "Ai" + second), TextWidth(plain.get(), first + "Ai" + second) + 4);
            EXPECT_EQ(TextWidth(almostBold.get(), first + second), w1 + w2);
            EXPECT_EQ(TextWidth(bold.get(), "\x01"), 0);  // control bytes still measure nothing
            // Two characters in bold: each regular glyph at its pen and one pixel right of
            // it, the second pen one pixel further on. The regular glyphs are drawn a margin
            // in from the left, so that ink left of the pen is kept.
            const int margin = 4, width = w1 + w2 + 4, height = em + 2;
            std::vector<uint32_t> expected(static_cast<size_t>(width) * height, 0x00FFFFFFu);
            GdiCanvas part(width + margin, height);
            part.Select(plain.get());
            for (const auto& [text, x] : {std::pair{first, 0}, {first, 1}, {second, w1 + 1}, {second, w1 + 2}}) {
                part.Draw(text, margin);
                for (int y = 0; y < height; ++y) {
                    for (int from = 0; from < width + margin; ++from) {
                        const int to = from - margin + x;
                        if (to >= 0 && to < width && part.IsInk(from, y))
                            expected[static_cast<size_t>(y) * width + to] = 0;
                    }
                }
            }
            GdiCanvas drawn(width, height), regular(width, height);
            drawn.Select(bold.get());
            drawn.Draw(first + second);
            if (em < 1600) {
                EXPECT_EQ(drawn.Pixels(), expected);
            } else {
                const std::vector<uint32_t> pixels = drawn.Pixels();
                size_t differing = 0;
                for (size_t i = 0; i < pixels.size(); ++i) differing += pixels[i] != expected[i];
                EXPECT_LE(differing, 8u);
            }
            regular.Select(plain.get());
            regular.Draw(first + second);
            drawn.Select(almostBold.get());
            drawn.Draw(first + second);
            EXPECT_EQ(drawn.Pixels(), regular.Pixels());
        }
    }
    // Italic leans right: the top of the glyph moves right, its foot stays.
    ScopedFont plain(MakeFont(Gothic(), 48, 24));
    ScopedFont italic(MakeFont(Gothic(), 48, 24, 0, true));
    const InkBox base = DrawnInk(plain.get(), first);
    const InkBox slanted = DrawnInk(italic.get(), first);
    EXPECT_GT(slanted.right, base.right + 4);
    EXPECT_NEAR(slanted.bottom, base.bottom, 1);
}

// Underline and strike-out are whole rows across the text's advance, added to its ink, in a
// bitmap exactly the em high: the cell the text renderer draws a character into, at every
// size and supersampling scale, in the vertical faces too. The IPA fonts put the underline
// (centre 298 of 2048 units below the baseline, 104 thick) partly below the em, so it takes
// the lowest rows; the strike-out (top 858 units above the baseline, 160 thick in the Gothic
// faces and 94 in the Mincho ones) stays where the font puts it.
TEST(GdiDrawTest, UnderlineAndStrikeOutStayInsideACellOfTheEmsHeight) {
    const struct {
        std::string face;
        int strikeOutUnits;
    } faces[] = {{Gothic(), 160}, {VerticalGothic(), 160}, {Cp932(u8"ＭＳ 明朝"), 94}};
    const auto units = [](int value, int em) { return std::max(1, (value * em + 1024) / 2048); };
    const std::string text = Cp932(u8"あいう");
    for (const auto& f : faces) {
        for (int size : {14, 18, 20, 24, 48}) {
            for (int scale : {1, 4, 6}) {
                const int em = size * scale, width = 3 * em;
                SCOPED_TRACE(std::to_string(em) + " " + f.face);
                ScopedFont plain(MakeFont(f.face, em, em / 2));
                GdiCanvas canvas(width, em);
                canvas.Select(plain.get());
                canvas.Draw(text);
                const std::vector<uint32_t> plainPixels = canvas.Pixels();
                FontDescription d;
                ASSERT_TRUE(DescribeFont(plain.get(), d));
                for (bool under : {true, false}) {
                    ScopedFont styled(MakeFont(f.face, em, em / 2, 0, false, under, !under));
                    canvas.Select(styled.get());
                    canvas.Draw(text);
                    const int rows = under ? units(104, em) : units(f.strikeOutUnits, em);
                    const int top = under ? em - rows : d.ascent - (858 * em + 1024) / 2048;
                    for (int y = 0; y < em; ++y) {
                        for (int x = 0; x < width; ++x) {
                            const bool bar = y >= top && y < top + rows;
                            const bool ink = bar || plainPixels[static_cast<size_t>(y) * width + x] == 0;
                            ASSERT_EQ(canvas.IsInk(x, y), ink)
                                << (under ? "underline" : "strike-out") << " at " << x << "," << y;
                        }
                    }
                }
            }
        }
    }
}

TEST(GdiDrawTest, TheBitmapClipsAndTheRectangleMovesTheText) {
    ScopedFont font(MakeFont(Gothic(), 48, 24));
    GdiCanvas whole(96, 48), part(30, 20);
    whole.Select(font.get());
    part.Select(font.get());
    whole.Draw(Cp932(u8"あい"));
    part.Draw(Cp932(u8"あい"));
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 30; ++x) ASSERT_EQ(part.Pixel(x, y), whole.Pixel(x, y)) << x << "," << y;
    }
    // Drawn from (10, 5): the same ink moved by (10, 5); from outside the bitmap, nothing.
    GdiCanvas moved(96, 64);
    moved.Select(font.get());
    moved.Draw(Cp932(u8"あ"), 10, 5);
    const InkBox a = DrawnInk(font.get(), Cp932(u8"あ"), 96, 64);
    const InkBox b = moved.Ink();
    EXPECT_EQ(b.left, a.left + 10);
    EXPECT_EQ(b.top, a.top + 5);
    EXPECT_EQ(b.count, a.count);
    EXPECT_EQ(moved.Draw(Cp932(u8"あ"), 200, 0), 48);
    EXPECT_EQ(moved.Ink().count, 0);
}

TEST(GdiDrawTest, TextColourAndFormats) {
    ScopedFont font(MakeFont(Gothic(), 24, 12));
    GdiCanvas canvas(24, 24);
    canvas.Select(font.get());
    SetTextColor(canvas.Dc(), RGB(0x12, 0x34, 0x56));
    canvas.Draw(Cp932(u8"田"));
    std::set<uint32_t> values;
    for (uint32_t p : canvas.Pixels()) values.insert(p);
    EXPECT_EQ(values, (std::set<uint32_t>{0x00123456u, 0x00FFFFFFu}));
    RECT rect{0, 0, 24, 24};
    EXPECT_EQ(DrawTextA(canvas.Dc(), "A", 1, &rect, 0x20), 0);  // single-line: not supported
    EXPECT_EQ(DrawTextA(canvas.Dc(), "A", 0, &rect, DT_TOP), 0);
    EXPECT_EQ(DrawTextA(canvas.Dc(), "A", -1, &rect, DT_TOP), 24);
    EXPECT_EQ(DrawTextA(canvas.Dc(), "A", 1, nullptr, DT_TOP), 0);
    // An opaque background is white behind the text's advance only.
    SetBkMode(canvas.Dc(), OPAQUE);
    BitBlt(canvas.Dc(), 0, 0, 24, 24, nullptr, 0, 0, 0x00000042);  // BLACKNESS is not supported
    EXPECT_FALSE(BitBlt(canvas.Dc(), 0, 0, 24, 24, nullptr, 0, 0, 0x00000042));
}

TEST(GdiInkCacheTest, CachedInkIsTheSameByteForByte) {
    const std::string texts[] = {Cp932(u8"あ"), Cp932(u8"漢字"), "Ag", Cp932(u8"、"), Cp932(u8"あ")};
    auto drawAll = [&](int round) {
        std::vector<uint32_t> all;
        for (const std::string& face : {Gothic(), VerticalGothic()}) {
            for (int weight : {0, 800}) {
                ScopedFont font(MakeFont(face, 36, 18, weight, weight != 0, false, weight != 0));
                for (const std::string& text : texts) {
                    GdiCanvas canvas(40 + round % 2, 40);  // two sizes of bitmap
                    canvas.Select(font.get());
                    canvas.Draw(text);
                    const std::vector<uint32_t> pixels = canvas.Pixels();
                    all.insert(all.end(), pixels.begin(), pixels.end());
                }
            }
        }
        return all;
    };
    SetInkCacheEnabled(false);
    const std::vector<uint32_t> fresh0 = drawAll(0);
    const std::vector<uint32_t> fresh1 = drawAll(1);
    EXPECT_EQ(GetInkCacheStats().entries, 0u);
    SetInkCacheEnabled(true);
    const InkCacheStats before = GetInkCacheStats();
    EXPECT_EQ(drawAll(0), fresh0);
    EXPECT_EQ(drawAll(1), fresh1);
    EXPECT_EQ(drawAll(0), fresh0);
    const InkCacheStats after = GetInkCacheStats();
    EXPECT_GT(after.hits, before.hits + 20);
    EXPECT_GT(after.entries, 0u);
}

// A glyph rasterised once and laid again wherever the pen is gives the pixels of a fresh
// rasterisation, clipped at every side of the bitmap: a text of repeated glyphs drawn at
// offsets that cut it on the left, the top, the right and the bottom, with the caches off
// and then on (each offset misses the ink cache, so the kept glyphs are laid).
TEST(GdiGlyphCacheTest, KeptGlyphsLaidAnywhereAreTheFreshPixels) {
    const std::string text = Cp932(u8"ああ漢字Agあ");
    auto drawAll = [&] {
        std::vector<uint32_t> all;
        for (const std::string& face : {Gothic(), VerticalGothic()}) {
            for (int weight : {0, 800}) {
                for (int height : {36, 150}) {
                    ScopedFont font(MakeFont(face, height, height / 2, weight, weight != 0));
                    GdiCanvas canvas(height * 2 + 5, height + 9);
                    canvas.Select(font.get());
                    for (int x : {-height - 3, -5, 0, 3, height + 1}) {
                        for (int y : {-height / 2 - 1, 0, 7, height / 2 + 3}) {
                            canvas.Draw(text, x, y);
                            const std::vector<uint32_t> pixels = canvas.Pixels();
                            all.insert(all.end(), pixels.begin(), pixels.end());
                        }
                    }
                }
            }
        }
        return all;
    };
    SetInkCacheEnabled(false);
    const std::vector<uint32_t> fresh = drawAll();
    SetInkCacheEnabled(true);
    EXPECT_EQ(drawAll(), fresh);
    EXPECT_GT(std::count(fresh.begin(), fresh.end(), 0u), 10000) << "the texts left ink";
}

}  // namespace
