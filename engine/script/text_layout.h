#pragma once
// What the text window's runner hands to layout: every character with its wrap test,
// line feeds, new pages and the formatting tags at the end of the handler chain.
// Layout keeps its pen and page state in the window's TextGeometry and status bits. The
// runner never draws: the target surface is only handed on.

#include <string_view>

#include "engine/script/tag_call.h"

class Surface;
class TextWindow;

class TextLayout {
public:
    virtual ~TextLayout() = default;
    // Before the next character is taken (not for "<"; also for the empty character at the
    // end of the text). May start a new line or set the page-break bit.
    virtual void WrapTest(TextWindow& window, std::string_view character) = 0;
    // A character of the text that is not a tag, a line feed, "#", NUL or CR.
    virtual void DrawChar(TextWindow& window, std::string_view character) = 0;
    // LF in the text.
    virtual void LineFeed(TextWindow& window) = 0;
    // The pen went home for a new page ("#" in the text or a page command).
    virtual void PageStarted(TextWindow& window) = 0;
    // The formatting tags: the last level of the handler chain. False for unknown codes.
    virtual bool HandleFormattingTag(TextWindow& window, TagCall& call) = 0;
    // The surface glyphs are drawn onto from now on (null: none). A layout that draws
    // nothing ignores it.
    virtual void SetTarget(Surface*) {}
};

// The 28 codes of the formatting tags, which reach the layout at the end of the chain.
bool IsFormattingCode(CommandCode code);
