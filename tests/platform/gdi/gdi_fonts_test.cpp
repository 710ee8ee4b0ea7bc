// Faces, sizes, metrics and the font objects of the GDI stand-in, on the real IPA fonts.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "platform/gdi/face_resolver.h"
#include "platform/gdi/font_info.h"
#include "tests/platform/gdi/gdi_canvas.h"
#include "tests/support/test_support.h"

namespace {

// Converts a UTF-8 literal to the CP932 bytes the GDI functions take, so face names and texts
// reach the code under test in the encoding it reads.
std::string Cp932(const char8_t* utf8) { return IconvToCp932(U8(utf8)); }

// EXPECT rather than ASSERT: a refused handle records a failure but still returns a default
// FontDescription, so the caller goes on checking its other fields.
FontDescription Describe(HFONT font) {
    FontDescription d;
    EXPECT_TRUE(DescribeFont(font, d));
    return d;
}

TEST(GdiFaceTest, WindowsJapaneseFacesMapToTheIpaFamilies) {
    struct Case {
        const char8_t* face;
        const char* family;
        bool vertical;
    } cases[] = {
        {u8"ＭＳ ゴシック", "IPAGothic", false}, {u8"MS Gothic", "IPAGothic", false},
        {u8"ms gothic", "IPAGothic", false},     {u8"ＭＳ 明朝", "IPAMincho", false},
        {u8"MS Mincho", "IPAMincho", false},     {u8"ＭＳ Ｐゴシック", "IPAPGothic", false},
        {u8"ＭＳ Ｐ明朝", "IPAPMincho", false},  {u8"MS PGothic", "IPAPGothic", false},
        {u8"ms pgothic", "IPAPGothic", false},   {u8"MS PMincho", "IPAPMincho", false},
        {u8"@MS PMincho", "IPAPMincho", true},   {u8"@ＭＳ ゴシック", "IPAGothic", true},
        {u8"@ＭＳ 明朝", "IPAMincho", true},
    };
    // Each face is checked twice, by MapFaceName alone and through a font made from it, so the
    // mapping and what MakeFont loads must agree. A leading "@" only sets vertical and keeps the
    // family, and ASCII case does not matter ("ms gothic").
    for (const Case& c : cases) {
        const std::string face = Cp932(c.face);
        const FaceMapping mapping = MapFaceName(face);
        EXPECT_EQ(mapping.family, c.family) << U8(c.face);
        EXPECT_EQ(mapping.vertical, c.vertical) << U8(c.face);
        ScopedFont font(MakeFont(face, 24, 12));
        ASSERT_NE(font.get(), nullptr) << U8(c.face);
        const FontDescription d = Describe(font.get());
        EXPECT_EQ(d.family, c.family);
        EXPECT_EQ(d.vertical, c.vertical);
        struct stat st;
        // The described file must exist on disk, not just carry a family name.
        EXPECT_EQ(stat(d.file.c_str(), &st), 0) << d.file;
    }
}

TEST(GdiFaceTest, OtherFacesGetAJapaneseFont) {
    // A family that does not exist, one without Japanese, the empty face and a name that is
    // no text: every one still draws Japanese at full width.
    for (const std::string& face :
         {std::string("No Such Family 12345"), std::string("DejaVu Sans"), std::string(), std::string("\x82")}) {
        // Even the empty face and a lone lead byte (0x82) give a font with a family, whose
        // full-width あ is exactly the em, 24, wide.
        ScopedFont font(MakeFont(face, 24, 12));
        ASSERT_NE(font.get(), nullptr) << face;
        EXPECT_FALSE(Describe(font.get()).family.empty());
        EXPECT_EQ(TextWidth(font.get(), Cp932(u8"あ")), 24) << face;
    }
    // A look-alike of a Windows name is not taken for it: its trail byte differs only in case.
    std::string lookAlike = Cp932(u8"ＭＳ ゴシック");
    // find returns the first 0x53 byte, which here is a trail byte and not a letter of its own.
    // The empty family below shows this name is not matched to the Gothic face the way the ASCII
    // case variants above are.
    lookAlike[lookAlike.find('S')] = 's';
    EXPECT_TRUE(MapFaceName(lookAlike).family.empty());
}

TEST(GdiFontSizeTest, TheEmDecidesHeightAndAdvancesAtEveryScale) {
    // FONT 24 as the renderer asks for it: height 24 x scale, width (24 x scale) / 2.
    for (int scale = 1; scale <= 16; ++scale) {
        // Width is half the height, yet both ppems come out equal: the em stays square.
        ScopedFont font(MakeFont(Cp932(u8"ＭＳ ゴシック"), 24 * scale, 12 * scale));
        const FontDescription d = Describe(font.get());
        EXPECT_EQ(d.yPpem, 24 * scale);
        EXPECT_EQ(d.xPpem, 24 * scale);
        EXPECT_EQ(d.height, 24 * scale);
        // IPAGothic's typographic ascender is 1802 of 2048 units.
        EXPECT_EQ(d.ascent, (1802 * 24 * scale + 1024) / 2048) << scale;
        // Two full-width characters take two ems. "Ag" is two half-width characters, one em in
        // all, and the single byte 0xB1 takes half an em.
        EXPECT_EQ(TextWidth(font.get(), Cp932(u8"あ、")), 48 * scale) << scale;
        EXPECT_EQ(TextWidth(font.get(), "Ag"), 24 * scale) << scale;
        EXPECT_EQ(TextWidth(font.get(), "\xB1"), 12 * scale) << scale;  // half-width katakana
    }
}

TEST(GdiFontSizeTest, HeightAndWidthFields) {
    struct Case {
        int height, width;
        int yPpem, xPpem;
    } cases[] = {
        {0, 0, 16, 16},          {-20, 0, 20, 20},          {20, 5, 20, 10},
        {20, -5, 20, 10},        {100000, 0, 16384, 16384}, {INT32_MIN, INT32_MIN, 16384, 16384},
        {24, 100000, 24, 16384},
    };
    // Height 0 gives the default em of 16, and a negative height counts by its size. Width 0 gives
    // a square em, while a nonzero width gives twice its size, so 5 and -5 both give 10. Both are
    // capped at 16384, even for INT32_MIN, whose negation does not fit in an int.
    for (const Case& c : cases) {
        ScopedFont font(MakeFont("MS Gothic", c.height, c.width));
        ASSERT_NE(font.get(), nullptr);
        const FontDescription d = Describe(font.get());
        EXPECT_EQ(d.yPpem, c.yPpem) << c.height << " " << c.width;
        EXPECT_EQ(d.xPpem, c.xPpem) << c.height << " " << c.width;
    }
    // The default em is 16: a full-width character is 16 wide.
    ScopedFont font(MakeFont("MS Gothic", 0, 0));
    EXPECT_EQ(TextWidth(font.get(), Cp932(u8"字")), 16);
}

TEST(GdiFontSizeTest, ControlBytesMeasureNothingAndOtherBytesCount) {
    ScopedFont font(MakeFont("MS Gothic", 24, 12));
    // The length 6 makes the embedded NUL part of the text, and it too measures 0.
    EXPECT_EQ(TextWidth(font.get(), std::string("\0\x01\t\n\r\x1F", 6)), 0);
    // Each & keeps its own half-width advance, 12, so && is not folded into one.
    EXPECT_EQ(TextWidth(font.get(), "&"), 12);  // no prefix processing
    EXPECT_EQ(TextWidth(font.get(), "&&"), 24);
    EXPECT_EQ(TextWidth(font.get(), "\x82"), 0);  // a lone lead byte is no character
    // The lead byte followed by "A" measures one half-width advance, 12, not the 24 of a
    // full-width character.
    EXPECT_EQ(TextWidth(font.get(), "\x82"
                                    "A"),
              12);
    EXPECT_EQ(TextWidth(font.get(), ""), 0);
    // Proportional faces measure by the glyph: "i" is narrower than "W".
    ScopedFont proportional(MakeFont(Cp932(u8"ＭＳ Ｐゴシック"), 24, 12));
    EXPECT_LT(TextWidth(proportional.get(), "i"), TextWidth(proportional.get(), "W"));
}

TEST(GdiFontObjectTest, GetObjectReturnsTheLogFontAsAskedFor) {
    // The arguments are height -30, width 7, escapement 0, orientation 900, weight 700, italic,
    // underline, no strike-out. Every field comes back exactly as given, including ones drawing
    // does not use, such as orientation and clip precision.
    ScopedFont font(CreateFontA(-30, 7, 0, 900, 700, 1, 1, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_LH_ANGLES,
                                PROOF_QUALITY, VARIABLE_PITCH, "MS Mincho"));
    LOGFONTA lf;
    // A null buffer asks for the size, and a buffer one byte short gets 0 and no copy.
    EXPECT_EQ(GetObjectA(font.get(), 0, nullptr), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_EQ(GetObjectA(font.get(), sizeof lf - 1, &lf), 0);
    ASSERT_EQ(GetObjectA(font.get(), sizeof lf, &lf), static_cast<int>(sizeof(LOGFONTA)));
    EXPECT_EQ(lf.lfHeight, -30);
    EXPECT_EQ(lf.lfWidth, 7);
    EXPECT_EQ(lf.lfOrientation, 900);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfUnderline, 1);
    EXPECT_EQ(lf.lfStrikeOut, 0);
    EXPECT_EQ(lf.lfClipPrecision, CLIP_LH_ANGLES);
    EXPECT_STREQ(lf.lfFaceName, "MS Mincho");
    // The same LOGFONTA makes the same font again.
    ScopedFont again(CreateFontIndirectA(&lf));
    EXPECT_EQ(Describe(again.get()).family, "IPAMincho");
    EXPECT_EQ(Describe(again.get()).yPpem, 30);
}

TEST(GdiFontObjectTest, LongFacesAreCutToThirtyOneBytesWithoutSplittingACharacter) {
    const std::string ascii(300, 'x');
    ScopedFont font(MakeFont(ascii, 24, 12));
    ASSERT_NE(font.get(), nullptr);
    LOGFONTA lf;
    ASSERT_NE(GetObjectA(font.get(), sizeof lf, &lf), 0);
    // lfFaceName holds 32 bytes, so 31 name bytes plus the terminator are kept.
    EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'x'));
    // 16 double-byte characters are 32 bytes: 15 of them fit.
    std::string wide;
    // 16 characters of 2 bytes each make 32 bytes. A cut at 31 would leave half of the 16th
    // character, so the name drops back to 30 bytes.
    for (int i = 0; i < 16; ++i) wide += Cp932(u8"字");
    ScopedFont wideFont(MakeFont(wide, 24, 12));
    ASSERT_NE(GetObjectA(wideFont.get(), sizeof lf, &lf), 0);
    EXPECT_EQ(std::string(lf.lfFaceName), wide.substr(0, 30));
    // A LOGFONTA without a terminator is read up to its last byte.
    LOGFONTA unterminated;
    // All 32 bytes are 'y' with no terminator. The name still ends up 31 bytes long, cut the same
    // way as an over-long name.
    std::memset(unterminated.lfFaceName, 'y', sizeof unterminated.lfFaceName);
    ScopedFont fromUnterminated(CreateFontIndirectA(&unterminated));
    ASSERT_NE(GetObjectA(fromUnterminated.get(), sizeof lf, &lf), 0);
    EXPECT_EQ(std::string(lf.lfFaceName), std::string(31, 'y'));
}

TEST(GdiFontObjectTest, HandlesAreChecked) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HFONT font = MakeFont("MS Gothic", 24, 12);
    // Selecting returns the font the new context held before, which is put back below so that the
    // test font can be deleted.
    HGDIOBJ defaultFont = SelectObject(dc, font);
    ASSERT_NE(defaultFont, nullptr);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    // A font selected into a context cannot be deleted. Once deselected it can, and a second
    // delete fails because the handle is gone.
    EXPECT_FALSE(DeleteObject(font));  // still selected
    EXPECT_EQ(SelectObject(dc, defaultFont), font);
    EXPECT_TRUE(DeleteObject(font));
    EXPECT_FALSE(DeleteObject(font));  // gone
    EXPECT_EQ(SelectObject(dc, font), nullptr);
    EXPECT_EQ(GetObjectA(font, sizeof(LOGFONTA), nullptr), 0);
    int local = 0;
    // A pointer to a local int is not taken for a GDI object by either DeleteObject or
    // SelectObject.
    EXPECT_FALSE(DeleteObject(&local));
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(&local), defaultFont), nullptr);
    // Setters return the previous value on success and 0 for a mode they do not know. A new
    // context starts with OPAQUE and black text.
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_TEXT);
    EXPECT_EQ(SetMapMode(dc, 8), 0);
    EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
    EXPECT_EQ(SetBkMode(dc, 7), 0);
    EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), 0u);
    EXPECT_EQ(SetTextColor(dc, 0), RGB(1, 2, 3));
    EXPECT_TRUE(DeleteDC(dc));
    // A deleted context fails a second delete and answers null for its font.
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), nullptr);
}

TEST(GdiBitmapTest, DibSectionsAreCheckedAndSelectedIntoOneContextAtATime) {
    auto header = [](LONG width, LONG height, WORD bits, DWORD compression) {
        BITMAPINFO info;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height;
        info.bmiHeader.biBitCount = bits;
        info.bmiHeader.biCompression = compression;
        // These are the three masks given to every header. BI_RGB headers carry them too, but they
        // matter only for BI_BITFIELDS.
        const uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
        std::memcpy(info.bmiColors, masks, sizeof masks);
        return info;
    };
    // A non-null start value lets the loop see a failed call set bits to null.
    void* bits = reinterpret_cast<void*>(1);
    struct Case {
        BITMAPINFO info;
        bool made;
    } cases[] = {
        {header(4, -3, 32, BI_BITFIELDS), true},   {header(4, 3, 32, BI_RGB), true},
        {header(4, 3, 24, BI_RGB), false},         {header(0, 3, 32, BI_RGB), false},
        {header(4, 0, 32, BI_RGB), false},         {header(16385, 1, 32, BI_RGB), false},
        {header(1, -16385, 32, BI_RGB), false},    {header(16384, 16384, 32, BI_RGB), false},  // 1 GiB
        {header(4, INT32_MIN, 32, BI_RGB), false},
    };
    for (const Case& c : cases) {
        HBITMAP dib = CreateDIBSection(nullptr, &c.info, DIB_RGB_COLORS, &bits, nullptr, 0);
        EXPECT_EQ(dib != nullptr, c.made) << c.info.bmiHeader.biWidth << "x" << c.info.bmiHeader.biHeight;
        EXPECT_EQ(bits != nullptr, c.made);
        if (dib) {
            const auto* p = static_cast<const uint8_t*>(bits);
            // Every case that is made is 4 × 3 pixels × 4 bytes = 48 bytes, all zeroed.
            EXPECT_EQ(std::count(p, p + 48, 0), 48);  // zero-filled
            EXPECT_TRUE(DeleteObject(dib));
        }
    }
    BITMAPINFO wrongMasks = header(4, 3, 32, BI_BITFIELDS);
    // Changing one byte of the first mask leaves a BI_BITFIELDS layout other than the one above,
    // and it is refused.
    wrongMasks.bmiColors[0].rgbBlue = 1;
    EXPECT_EQ(CreateDIBSection(nullptr, &wrongMasks, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);

    const BITMAPINFO info = header(4, 4, 32, BI_RGB);
    HBITMAP dib = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HGDIOBJ firstDefault = SelectObject(first, dib);
    EXPECT_NE(firstDefault, nullptr);
    // A DIB lives in one context at a time, so a second context cannot select it, and it cannot be
    // deleted while selected. Deleting the holding context frees it.
    EXPECT_EQ(SelectObject(second, dib), nullptr);
    EXPECT_FALSE(DeleteObject(dib));
    EXPECT_TRUE(DeleteDC(first));  // releases what was selected
    EXPECT_TRUE(DeleteObject(dib));
    EXPECT_TRUE(DeleteDC(second));
}

TEST(GdiRectTest, IntersectRect) {
    struct Case {
        RECT a, b, out;
        BOOL result;
    } cases[] = {
        {{0, 0, 10, 10}, {5, 5, 20, 20}, {5, 5, 10, 10}, TRUE},
        {{0, 0, 10, 10}, {10, 0, 20, 10}, {0, 0, 0, 0}, FALSE},
        {{0, 0, 0, 0}, {0, 0, 10, 10}, {0, 0, 0, 0}, FALSE},
        {{-5, -5, 5, 5}, {0, 0, 10, 10}, {0, 0, 5, 5}, TRUE},
        {{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}, {1, 2, 3, 4}, {1, 2, 3, 4}, TRUE},
        {{INT32_MIN, 0, INT32_MAX, 10}, {-5, -5, INT32_MAX, 5}, {-5, 0, INT32_MAX, 5}, TRUE},
        {{5, 5, 1, 1}, {0, 0, 10, 10}, {0, 0, 0, 0}, FALSE},
    };
    for (const Case& c : cases) {
        // Prefilling with 9s shows that out is written even on failure. An empty result, such as
        // edges that only touch, an empty input or an inverted one, gives FALSE and all zeros. The
        // INT32 bounds give a plain intersection.
        RECT out{9, 9, 9, 9};
        EXPECT_EQ(IntersectRect(&out, &c.a, &c.b), c.result);
        EXPECT_EQ(out.left, c.out.left);
        EXPECT_EQ(out.top, c.out.top);
        EXPECT_EQ(out.right, c.out.right);
        EXPECT_EQ(out.bottom, c.out.bottom);
    }
}

}  // namespace
