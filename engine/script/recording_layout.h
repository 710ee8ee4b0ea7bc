#pragma once
// A layout that draws nothing and records, in order, what the runner hands to it. The
// formatting tags are recorded and counted as handled when their code is one of the 28
// formatting codes; the pen does not move.

#include <string>
#include <vector>

#include "engine/script/text_layout.h"

class RecordingLayout : public TextLayout {
public:
    enum class Kind { Character, LineFeed, Page, FormattingTag };
    struct Event {
        Kind kind;
        std::string text;  // the character, or the tag's argument text
        CommandCode code = 0;
    };

    void WrapTest(TextWindow& window, std::string_view character) override;
    void DrawChar(TextWindow& window, std::string_view character) override;
    void LineFeed(TextWindow& window) override;
    void PageStarted(TextWindow& window) override;
    bool HandleFormattingTag(TextWindow& window, TagCall& call) override;

    const std::vector<Event>& Events() const { return events_; }
    void ClearEvents() { events_.clear(); }
    // The drawn characters joined (code page 932 bytes).
    std::string DrawnText() const;
    int WrapTests() const { return wrapTests_; }

private:
    std::vector<Event> events_;
    int wrapTests_ = 0;
};
