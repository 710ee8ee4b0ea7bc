/*
 * Holds a GDI memory DC with the current font for measuring and drawing text. SetFont creates a
 * font at the scale times the size and passes its LOGFONT to SetLogFont, which selects the font
 * kept in font_; TextWidth measures in that DC; DrawText draws black on white into a DIB enlarged
 * by the scale and hands its black pixels to TransferInk for the target surface.
 */
#include "engine/text/text_renderer.h"

#include <algorithm>
#include <cstring>

#include "platform/ddraw/ddraw.h"
#include "platform/gdi/dib_black_pixels.h"

namespace {

int32_t ClampToInt32(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

TextRenderer::TextRenderer()
    : colors_{Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0),
              Color(0, 0, 0, 0), Color(0, 0, 0, 0), Color(0, 0, 0, 0)} {}

TextRenderer::~TextRenderer() {
    ReleaseDc();
    if (font_) DeleteObject(font_);
}

void TextRenderer::ReleaseDc() {
    if (!memoryDc_) return;
    SelectObject(memoryDc_, previousFont_);
    DeleteDC(memoryDc_);
    memoryDc_ = nullptr;
}

bool TextRenderer::SetFont(int32_t width, int32_t height, std::string_view face) {
    glyphWidth_ = width;
    glyphHeight_ = height;
    face_.assign(face);
    const int32_t deviceHeight = ClampToInt32(int64_t{scale_} * height);
    // Height is scaled; width is scaled and halved: scale 4 with 24 x 24 gives height 96 and width
    // 48.
    const int32_t deviceWidth = ClampToInt32((int64_t{scale_} * width) >> 1);
    HFONT made = CreateFontA(deviceHeight, deviceWidth, 0, 900, weight_, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_LH_ANGLES, PROOF_QUALITY, VARIABLE_PITCH, face_.c_str());
    ReleaseDc();
    memoryDc_ = CreateCompatibleDC(nullptr);
    SetMapMode(memoryDc_, MM_TEXT);
    LOGFONTA logFont;
    // The created font serves as a template: SetLogFont makes its own font from the copied
    // LOGFONT, so this one is deleted either way.
    const bool fontMade = made && GetObjectA(made, sizeof logFont, &logFont) != 0 && SetLogFont(logFont);
    if (made) DeleteObject(made);
    return fontMade;
}

bool TextRenderer::SetScale(int32_t scale) {
    scale_ = scale;
    return SetFont(glyphWidth_, glyphHeight_, face_);
}

bool TextRenderer::SetLogFont(const LOGFONTA& logFont) {
    if (!memoryDc_) return false;
    // The previous font is reselected first because GDI will not delete a font still selected into
    // a DC.
    SelectObject(memoryDc_, previousFont_);
    if (font_) DeleteObject(font_);
    font_ = CreateFontIndirectA(&logFont);
    previousFont_ = SelectObject(memoryDc_, font_);
    // Black text on a transparent background leaves the white fill elsewhere, so only glyph pixels
    // are black ink.
    SetTextColor(memoryDc_, 0);
    SetBkMode(memoryDc_, TRANSPARENT);
    return true;
}

bool TextRenderer::ReadLogFont(LOGFONTA& out) const {
    HGDIOBJ current = GetCurrentObject(memoryDc_, OBJ_FONT);
    return current && GetObjectA(current, sizeof out, &out) != 0;
}

int32_t TextRenderer::TextWidth(std::string_view text) const {
    SIZE size;
    if (!GetTextExtentPoint32A(memoryDc_, text.data(), static_cast<int>(text.size()), &size)) return 0;
    return size.cx;
}

int32_t TextRenderer::DrawText(const RECT* rect, std::string_view text, UINT format) {
    if (!target_ || !target_->Interface()) return -1;
    RECT area;
    if (rect) {
        area = *rect;
    } else if (FAILED(target_->GetRect(&area))) {
        return -1;
    }
    // A scale below 1 draws nothing and returns 0; the other failures return -1.
    if (scale_ < 1) return 0;
    if (scale_ > kMaxScale || !memoryDc_) return -1;
    const int64_t width = (int64_t{area.right} - area.left) * scale_;
    const int64_t height = (int64_t{area.bottom} - area.top) * scale_;
    // At scale 4 a 24 x 24 area becomes a 96 x 96 DIB of 36864 bytes, checked against these limits
    // before the section is made.
    if (width < 1 || height < 1 || width > kMaxSurfaceSide || height > kMaxSurfaceSide ||
        static_cast<uint64_t>(width * height * 4) > kMaxSurfaceBytes) {
        return -1;
    }
    BITMAPINFO info;
    info.bmiHeader.biWidth = static_cast<LONG>(width);
    // A negative height makes the DIB top-down, so row 0 is the top row.
    info.bmiHeader.biHeight = static_cast<LONG>(-height);
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_BITFIELDS;
    info.bmiHeader.biSizeImage = static_cast<DWORD>(width * height * 4);
    const uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
    std::memcpy(info.bmiColors, masks, sizeof masks);
    // The pixels are read as the DIB's ink below, not through the bits pointer.
    HBITMAP dib = CreateDIBSection(memoryDc_, &info, DIB_RGB_COLORS, nullptr, nullptr, 0);
    if (!dib) return -1;
    HGDIOBJ previousBitmap = SelectObject(memoryDc_, dib);
    BitBlt(memoryDc_, 0, 0, static_cast<int>(width), static_cast<int>(height), nullptr, 0, 0, WHITENESS);
    RECT whole{0, 0, static_cast<LONG>(width), static_cast<LONG>(height)};
    const int drawn = DrawTextA(memoryDc_, text.data(), static_cast<int>(text.size()), &whole, format);
    if (const MonoBitmap* ink = GetDibBlackPixels(dib)) TransferInk(area, *ink);
    SelectObject(memoryDc_, previousBitmap);
    DeleteObject(dib);
    // DrawTextA's height is in DIB pixels; dividing by the scale gives target pixels.
    return drawn / scale_;
}
