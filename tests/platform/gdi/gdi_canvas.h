#pragma once
// A memory device context with a 32-bit top-down DIB section selected, for drawing text
// and reading back its pixels, fonts released at the end of the scope, and text widths.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gdi/gdi_text.h"

// The pure-black pixels of a picture: their number and bounding box (empty when none).
struct InkBox {
    int count = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // right and bottom exclusive
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
};

class ScopedFont {
public:
    explicit ScopedFont(HFONT font) : font_(font) {}
    ~ScopedFont() {
        if (font_) DeleteObject(font_);
    }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;
    HFONT get() const { return font_; }

private:
    HFONT font_;
};

// CreateFontA with the renderer's fixed values and the given size, weight and styles.
inline HFONT MakeFont(std::string_view face, int height, int width, int weight = 0, bool italic = false,
                      bool underline = false, bool strikeOut = false) {
    return CreateFontA(height, width, 0, 900, weight, italic, underline, strikeOut, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_LH_ANGLES, PROOF_QUALITY, VARIABLE_PITCH, std::string(face).c_str());
}

class GdiCanvas {
public:
    GdiCanvas(int width, int height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_BITFIELDS;
        const uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
        std::memcpy(info.bmiColors, masks, sizeof masks);
        dib_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
        previousBitmap_ = SelectObject(dc_, dib_);
        SetBkMode(dc_, TRANSPARENT);
        Clear();
    }
    ~GdiCanvas() {
        if (previousFont_) SelectObject(dc_, previousFont_);
        SelectObject(dc_, previousBitmap_);
        DeleteObject(dib_);
        DeleteDC(dc_);
    }
    GdiCanvas(const GdiCanvas&) = delete;
    GdiCanvas& operator=(const GdiCanvas&) = delete;

    bool Valid() const { return dc_ && dib_ && bits_; }
    HDC Dc() const { return dc_; }
    void Select(HFONT font) {
        HGDIOBJ previous = SelectObject(dc_, font);
        if (!previousFont_) previousFont_ = previous;
    }
    // Each drawing ends with GdiFlush, so that the pixels show it.
    void Clear() {
        BitBlt(dc_, 0, 0, width_, height_, nullptr, 0, 0, WHITENESS);
        GdiFlush();
    }
    // Clears, then draws the text at (x, y) in a rectangle reaching to the bitmap's corner.
    int Draw(std::string_view text, int x = 0, int y = 0) {
        BitBlt(dc_, 0, 0, width_, height_, nullptr, 0, 0, WHITENESS);
        RECT rect{x, y, width_, height_};
        const int height = DrawTextA(dc_, text.data(), static_cast<int>(text.size()), &rect, DT_BOTTOM);
        GdiFlush();
        return height;
    }
    uint32_t Pixel(int x, int y) const { return static_cast<const uint32_t*>(bits_)[y * width_ + x]; }
    std::vector<uint32_t> Pixels() const {
        const auto* p = static_cast<const uint32_t*>(bits_);
        return std::vector<uint32_t>(p, p + static_cast<size_t>(width_) * height_);
    }
    bool IsInk(int x, int y) const { return (Pixel(x, y) & 0x00FFFFFF) == 0; }
    InkBox Ink() const {
        InkBox box{0, width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                if (!IsInk(x, y)) continue;
                ++box.count;
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
        }
        if (box.count == 0) box = InkBox{};
        return box;
    }
    int Width() const { return width_; }
    int Height() const { return height_; }

private:
    int width_, height_;
    HDC dc_ = nullptr;
    HBITMAP dib_ = nullptr;
    void* bits_ = nullptr;
    HGDIOBJ previousBitmap_ = nullptr;
    HGDIOBJ previousFont_ = nullptr;
};

// The text's width in the font, as GetTextExtentPoint32A measures it.
inline int TextWidth(HFONT font, std::string_view text) {
    GdiCanvas canvas(1, 1);
    canvas.Select(font);
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(canvas.Dc(), text.data(), static_cast<int>(text.size()), &size));
    return size.cx;
}
