// What a DIB section holds while its drawing is batched: the pure-black pixels handed over
// one bit each are the pixels its memory shows after GdiFlush, whatever was drawn, and a
// deleted DIB section's memory comes back zero-filled.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/gdi/dib_black_pixels.h"
#include "tests/platform/gdi/gdi_canvas.h"
#include "tests/support/test_support.h"

namespace {

// 53 pixels at one bit each is 6 bytes and 5 bits, so each ink row ends in a partly used byte.
constexpr int kWidth = 53;  // not a whole number of ink bytes
constexpr int kHeight = 30;

// Owns a memory device context with a 32-bit DIB section of kWidth by kHeight selected, stored
// top-down or bottom-up.
class Dib {
public:
    explicit Dib(bool topDown) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info;
        info.bmiHeader.biWidth = kWidth;
        // A negative height makes the rows top-down in memory.
        info.bmiHeader.biHeight = topDown ? -kHeight : kHeight;
        info.bmiHeader.biBitCount = 32;
        dib_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        // The previous bitmap is selected back before the DIB section is deleted.
        previous_ = SelectObject(dc_, dib_);
        topDown_ = topDown;
    }
    ~Dib() {
        SelectObject(dc_, previous_);
        DeleteObject(dib_);
        DeleteDC(dc_);
    }
    Dib(const Dib&) = delete;
    Dib& operator=(const Dib&) = delete;

    HDC Dc() const { return dc_; }
    HBITMAP Bitmap() const { return dib_; }
    // Pixel (x, y) counted from the top, as the memory holds it.
    uint32_t Pixel(int x, int y) const {
        // Bottom-up memory holds the last row first, so y 0 is memory row 29.
        const int row = topDown_ ? y : kHeight - 1 - y;
        return static_cast<const uint32_t*>(bits_)[row * kWidth + x];
    }
    // Every pixel of the memory becomes value, as a program writing its DIB would.
    void WriteThroughBits(uint32_t value) {
        auto* pixels = static_cast<uint32_t*>(bits_);
        // Written outside GDI, so no batched drawing records it.
        std::fill(pixels, pixels + kWidth * kHeight, value);
    }
    void Fill(int x, int y, int width, int height) { BitBlt(dc_, x, y, width, height, nullptr, 0, 0, WHITENESS); }
    void Text(const std::string& text, int x, int y) {
        RECT rect{x, y, kWidth, kHeight};
        DrawTextA(dc_, text.data(), static_cast<int>(text.size()), &rect, DT_TOP);
    }

private:
    HDC dc_ = nullptr;
    HBITMAP dib_ = nullptr;
    void* bits_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    bool topDown_ = true;
};

// Flattens from the top row, the same order in which the test reads the memory.
std::vector<bool> BlackBits(const MonoBitmap& black) {
    std::vector<bool> bits;
    for (int y = 0; y < black.height; ++y) {
        for (int x = 0; x < black.width; ++x) bits.push_back(black.Test(x, y));
    }
    return bits;
}

TEST(GdiDibBatchTest, TheBlackPixelsAreWhatTheMemoryShowsAfterGdiFlush) {
    const std::string text = IconvToCp932(U8(u8"字あA"));
    ScopedFont font(MakeFont(IconvToCp932(U8(u8"ＭＳ ゴシック")), 24, 12));
    // What the count of black pixels must be: none, some but not all, or every pixel.
    enum class Black { None, Some, All };
    struct Case {
        const char* name;
        std::function<void(Dib&)> draw;
        Black black;
    } cases[] = {
        {"nothing drawn", [](Dib&) {}, Black::All},
        {"filled", [](Dib& d) { d.Fill(0, 0, kWidth, kHeight); }, Black::None},
        {"black text on the fill",
         [&](Dib& d) {
             // The fill reaches past each edge and is clipped to the bitmap.
             d.Fill(-4, -4, 100, 100);
             d.Text(text, 0, 0);
         },
         Black::Some},
        {"black text twice, moved",
         [&](Dib& d) {
             d.Fill(0, 0, kWidth, kHeight);
             d.Text(text, 3, 5);
             d.Text(text, -7, -2);
         },
         Black::Some},
        {"coloured text on the fill",
         [&](Dib& d) {
             d.Fill(0, 0, kWidth, kHeight);
             // Blue 1 is not pure black, so this text adds no black pixels.
             SetTextColor(d.Dc(), RGB(0, 0, 1));
             d.Text(text, 0, 0);
         },
         Black::None},
        {"black then coloured text",
         [&](Dib& d) {
             d.Fill(0, 0, kWidth, kHeight);
             d.Text(text, 0, 0);
             SetTextColor(d.Dc(), RGB(90, 0, 0));
             d.Text(text, 2, 2);
         },
         Black::Some},
        {"black text on part of a fill",
         [&](Dib& d) {
             d.Fill(0, 0, kWidth, kHeight - 1);
             d.Text(text, 0, 0);
         },
         Black::Some},
        {"black text over an opaque background",
         [&](Dib& d) {
             // The opaque background behind the text replaces part of the unfilled black memory,
             // so the expected count is Some.
             SetBkMode(d.Dc(), OPAQUE);
             d.Text(text, 1, 1);
         },
         Black::Some},
        {"black text without a fill", [&](Dib& d) { d.Text(text, 0, 0); }, Black::All},
        {"text, then the fill",
         [&](Dib& d) {
             // The fill drawn after the text covers it, leaving no black.
             d.Text(text, 0, 0);
             d.Fill(0, 0, kWidth, kHeight);
         },
         Black::None},
    };
    for (const Case& c : cases) {
        for (bool topDown : {true, false}) {
            SCOPED_TRACE(std::string(c.name) + (topDown ? " top-down" : " bottom-up"));
            Dib dib(topDown);
            // The transparent background and the font are set on each fresh DIB section before the
            // case draws.
            SetBkMode(dib.Dc(), TRANSPARENT);
            SelectObject(dib.Dc(), font.get());
            c.draw(dib);
            // Read before GdiFlush, so the handed bits must already include drawing that is still
            // batched.
            const MonoBitmap* handed = GetDibBlackPixels(dib.Bitmap());
            ASSERT_NE(handed, nullptr);
            ASSERT_EQ(handed->width, kWidth);
            ASSERT_EQ(handed->height, kHeight);
            const std::vector<bool> black = BlackBits(*handed);
            ASSERT_TRUE(GdiFlush());
            std::vector<bool> shown;
            for (int y = 0; y < kHeight; ++y) {
                // The top byte is ignored, as in IsInk.
                for (int x = 0; x < kWidth; ++x) shown.push_back((dib.Pixel(x, y) & 0x00FFFFFF) == 0);
            }
            EXPECT_EQ(black, shown);
            const auto count = std::count(black.begin(), black.end(), true);
            // None means no black pixel, and All means every one of the 53 * 30.
            EXPECT_EQ(c.black == Black::None, count == 0) << count;
            EXPECT_EQ(c.black == Black::All, count == kWidth * kHeight) << count;
            // Asked again once flushed, the memory gives the same.
            EXPECT_EQ(BlackBits(*GetDibBlackPixels(dib.Bitmap())), black);
        }
    }
    // A null handle and a font handle are not DIB sections, so both give nullptr.
    EXPECT_EQ(GetDibBlackPixels(nullptr), nullptr);
    EXPECT_EQ(GetDibBlackPixels(reinterpret_cast<HBITMAP>(font.get())), nullptr);
}

// The memory of deleted DIB sections is handed out again: drawn into and flushed, only
// batched, or written through the bits pointer, it is zero-filled when a new DIB section of
// about its size gets it.
TEST(GdiDibBatchTest, ADeletedDibSectionsMemoryComesBackZeroFilled) {
    ScopedFont font(MakeFont(IconvToCp932(U8(u8"ＭＳ ゴシック")), 24, 12));
    enum class Use { Flushed, Batched, Written };
    for (Use use : {Use::Flushed, Use::Batched, Use::Written}) {
        for (int round = 0; round < 6; ++round) {
            {
                // Even rounds use a top-down DIB section, odd rounds a bottom-up one.
                Dib used(round % 2 == 0);
                SetBkMode(used.Dc(), TRANSPARENT);
                SelectObject(used.Dc(), font.get());
                used.Fill(0, 0, kWidth, kHeight);
                used.Text("AB", 0, 0);
                // Flushed forces the drawing into memory, Batched leaves it pending, and Written
                // overwrites every pixel with a non-zero value.
                if (use == Use::Flushed) GdiFlush();
                if (use == Use::Written) used.WriteThroughBits(0x00ABCDEFu);
            }
            // used is deleted at the closing brace above, before fresh is made, so its memory is
            // free to be handed out again; every pixel must read 0.
            Dib fresh(true);
            int nonZero = 0;
            for (int y = 0; y < kHeight; ++y) {
                for (int x = 0; x < kWidth; ++x) nonZero += fresh.Pixel(x, y) != 0;
            }
            EXPECT_EQ(nonZero, 0) << static_cast<int>(use) << " round " << round;
        }
    }
}

}  // namespace
