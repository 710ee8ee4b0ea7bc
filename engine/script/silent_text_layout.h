#pragma once
// The layout the game runs with while text is not drawn: the formatting tags are taken
// (so they do not count as unknown) and nothing is drawn; the pen does not move.

#include "engine/script/text_layout.h"

class SilentTextLayout final : public TextLayout {
public:
    void WrapTest(TextWindow&, std::string_view) override {}
    void DrawChar(TextWindow&, std::string_view) override {}
    void LineFeed(TextWindow&) override {}
    void PageStarted(TextWindow&) override {}
    bool HandleFormattingTag(TextWindow&, TagCall& call) override { return IsFormattingCode(call.code); }
};
