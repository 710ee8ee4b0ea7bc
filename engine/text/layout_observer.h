#pragma once
// What a layout reports as it draws, for tools and tests: every character with the state
// it was drawn in, every line advance, rule and inline picture.

#include <cstdint>
#include <string_view>

#include "media/color.h"
#include "platform/win_types.h"

struct GlyphEvent {
    std::string_view bytes;  // the character, code page 932
    int32_t penX = 0;        // the pen when the character began
    int32_t penY = 0;
    int32_t width = 0;   // measured, after the scale
    int32_t height = 0;  // the cell height after the divisor
    bool hasCell = false;
    RECT cell{};  // clipped to the text rectangle, when there is one
    Color8888 color;
    bool vertical = false;
    int32_t divisor = 1;
    int32_t scale = 1;
    int32_t weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    std::string_view face;  // the renderer's face, code page 932
};

class LayoutObserver {
public:
    virtual ~LayoutObserver() = default;
    virtual void OnGlyph(const GlyphEvent& glyph) = 0;
    // The pen after a move to the next line or column.
    virtual void OnLineAdvance(int32_t penX, int32_t penY) = 0;
    virtual void OnRule(const RECT& rule, bool drawn) = 0;
    // drawn false: the picture could not be drawn and width and height are 0.
    virtual void OnImage(std::string_view name, int32_t x, int32_t y, bool drawn, int32_t width, int32_t height) = 0;
};
