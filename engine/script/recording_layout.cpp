/*
 * Appends an event for each character, line feed, page start and formatting tag, in the order they
 * arrive. Wrap tests are only counted, never recorded. DrawnText rebuilds the drawn text from the
 * character events alone.
 */
#include "engine/script/recording_layout.h"

void RecordingLayout::WrapTest(TextWindow&, std::string_view) { ++wrapTests_; }

void RecordingLayout::DrawChar(TextWindow&, std::string_view character) {
    events_.push_back(Event{Kind::Character, std::string(character)});
}

void RecordingLayout::LineFeed(TextWindow&) { events_.push_back(Event{Kind::LineFeed, {}}); }

void RecordingLayout::PageStarted(TextWindow&) { events_.push_back(Event{Kind::Page, {}}); }

bool RecordingLayout::HandleFormattingTag(TextWindow&, TagCall& call) {
    // For any other code it returns false, so the caller handles the tag.
    if (!IsFormattingCode(call.code)) return false;
    events_.push_back(Event{Kind::FormattingTag, std::string(call.arguments), call.code});
    return true;
}

std::string RecordingLayout::DrawnText() const {
    std::string text;
    for (const Event& event : events_) {
        if (event.kind == Kind::Character) text += event.text;
    }
    return text;
}
