#include "engine/script/recording_layout.h"

void RecordingLayout::WrapTest(TextWindow&, std::string_view) { ++wrapTests_; }

void RecordingLayout::DrawChar(TextWindow&, std::string_view character) {
    events_.push_back(Event{Kind::Character, std::string(character)});
}

void RecordingLayout::LineFeed(TextWindow&) { events_.push_back(Event{Kind::LineFeed, {}}); }

void RecordingLayout::PageStarted(TextWindow&) { events_.push_back(Event{Kind::Page, {}}); }

bool RecordingLayout::HandleFormattingTag(TextWindow&, TagCall& call) {
    if (!IsFormattingCode(call.code)) return false;
    events_.push_back(Event{Kind::FormattingTag, std::string(call.arguments), call.code});
    return true;
}

bool RecordingLayout::IsFormattingCode(CommandCode code) {
    switch (code) {
    case CodeOf("COLO"): case CodeOf("SFC"): case CodeOf("SBGC"): case CodeOf("FONT"):
    case CodeOf("WEIG"): case CodeOf("AA"): case CodeOf("S"): case CodeOf("I"):
    case CodeOf("U"): case CodeOf("/S"): case CodeOf("/I"): case CodeOf("/U"):
    case CodeOf("P"): case CodeOf("BR"): case CodeOf("HR"): case CodeOf("VW"):
    case CodeOf("/VW"): case CodeOf("SUB"): case CodeOf("/SUB"): case CodeOf("SUP"):
    case CodeOf("/SUP"): case CodeOf("RUBY"): case CodeOf("/RUB"): case CodeOf("MOVE"):
    case CodeOf("GAP"): case CodeOf("IMG"): case CodeOf("//"): case CodeOf("!--"):
        return true;
    default:
        return false;
    }
}

std::string RecordingLayout::DrawnText() const {
    std::string text;
    for (const Event& event : events_) {
        if (event.kind == Kind::Character) text += event.text;
    }
    return text;
}
