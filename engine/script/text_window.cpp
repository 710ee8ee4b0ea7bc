/*
 * Runs the script text one step at a time under a credit budget. Run adds budget times speed to
 * the credit and calls Step while at least one unit remains, charging extra for heavy text work
 * recorded in work_. Step offers the next character to the layout's wrap test, then takes it and
 * either handles a control character, hands "<" to ParseTag or draws it. ParseTag reads tags from
 * the pending script, collecting the plain text in front of them, until a handler consumes one;
 * that text is then put back ahead of the pending script.
 */
#include "engine/script/text_window.h"

#include "engine/script/script_text.h"
#include "platform/text_coding.h"

namespace {

constexpr size_t kMaxTagNameBytes = 30;

bool EndsTagName(char c) { return IsScriptBlank(c) || c == '>'; }

}  // namespace

int32_t FindTagEnd(std::string_view text, size_t start) {
    // Depths may go negative on stray closers, and any depth of 0 or less counts as outside
    // brackets.
    int round = 0;
    int curly = 0;
    int32_t remembered = -1;
    for (size_t i = start; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        switch (c) {
        case '(': ++round; break;
        case ')': --round; break;
        case '{': ++curly; break;
        case '}': --curly; break;
        case '>':
            if (round <= 0 && curly <= 0) return static_cast<int32_t>(i);
            // A protected ">" is remembered, so "<A (x>y" with no later ">" ends at the ">" inside
            // the bracket.
            remembered = static_cast<int32_t>(i);
            break;
        default:
            // Skipping a CP932 trail byte keeps it from counting as ">" or a bracket; a lead byte
            // at the end or before NUL is handled alone.
            if (IsCp932LeadByte(c) && i + 1 < text.size() && text[i + 1] != '\0') ++i;
            break;
        }
    }
    return remembered;
}

TextWindow::TextWindow(TextLayout& layout) {
    // Home runs while layout_ is still null, so construction sets the page-break bit without
    // calling PageStarted.
    Home();
    layout_ = &layout;
}

uint32_t TextWindow::Run(double budget, uint32_t mask) {
    const double granted = budget * speed_;
    credit_ += granted;
    // Only the drawn bit survives into a run; page break and end of text are cleared each time.
    status_ &= kStatusDrawn;
    // A run inside a step (a handler that runs the script at once) counts its own steps;
    // the outer step's count goes on afterwards.
    const ScriptWork outerStep = work_;
    while (credit_ >= 1.0) {
        work_.StartStep();
        Step();
        // Extras are charged even when the loop then breaks: 73728 bytes cost (73728-65536)/4096 =
        // 2 more steps.
        credit_ -= work_.ExtraSteps();
        // The break comes before the base step is paid, so a step that sets a masked bit costs
        // nothing for itself.
        if (status_ & mask) break;
        credit_ -= 1.0;
    }
    work_ = outerStep;
    // Credit kept while the text was empty would otherwise pile up and later turn into
    // one long frame; keep at most one budget of it.
    if ((status_ & mask & kStatusEndOfText) && credit_ > granted) credit_ = granted;
    return status_;
}

uint32_t TextWindow::RunOnSurface(Surface* surface, double budget, uint32_t mask) {
    SetTarget(surface);
    return Run(budget, mask);
}

size_t TextWindow::PeekChar(std::string& out) {
    const size_t length = ScriptCharLength(pending_.View(), 0);
    out.assign(pending_.View().substr(0, length));
    if (length == 0) status_ |= kStatusEndOfText;
    return length;
}

size_t TextWindow::TakeChar(std::string& out) {
    const size_t length = PeekChar(out);
    pending_.Consume(length);
    return length;
}

void TextWindow::Step() {
    PeekChar(character_);
    // "<" gets no wrap test; at the end of text the test runs with an empty character.
    if (character_ != "<") layout_->WrapTest(*this, character_);
    // While the page-break bit is set, each step takes nothing but still costs credit, unless the
    // mask stops the run.
    if (status_ & kStatusPageBreak) return;
    if (TakeChar(character_) == 0) return;
    switch (character_[0]) {
    case '\0':
    case '\r': return;
    case '\n': layout_->LineFeed(*this); return;
    // "#" starts a new page, and Home sets the page-break bit.
    case '#': Home(); return;
    default:
        // Only "<" runs handlers (which may re-enter the runner); any other character is
        // still this step's when it is drawn.
        if (!ParseTag(character_)) layout_->DrawChar(*this, character_);
        return;
    }
}

bool TextWindow::ParseTag(std::string_view character) {
    if (character != "<") return false;
    // The "<" goes back so the tag reader finds the whole tag in the pending text.
    pending_.Prepend("<");
    std::string before;
    std::string scratch;
    std::string arguments;
    for (int handled = 0; handled < kMaxTagsPerStep && !pending_.Empty(); ++handled) {
        std::string_view text = pending_.View();
        const size_t p = text.find('<');
        // With no more tags, the rest moves into before and returns at the end, to be taken
        // character by character in later steps.
        if (p == std::string_view::npos) {
            before.append(text);
            pending_.Clear();
            break;
        }
        before.append(text.substr(0, p));
        const int32_t e = FindTagEnd(text, p);
        // An unclosed tag and everything after it are dropped once OnUnclosedTag has seen them.
        if (e < 0) {
            OnUnclosedTag(text.substr(p));
            pending_.Clear();
            break;
        }
        OnTag(text.substr(p, static_cast<size_t>(e) - p + 1));
        const std::string_view inner = text.substr(p + 1, static_cast<size_t>(e) - p - 1);
        size_t nameLength = 0;
        // For "<SF a b>" the name is "SF" and the arguments are " a b"; a name longer than 30
        // bytes is cut and the rest goes into the arguments.
        while (nameLength < inner.size() && nameLength < kMaxTagNameBytes && !EndsTagName(inner[nameLength])) {
            ++nameLength;
        }
        const CommandCode code = MakeCommandCode(inner.substr(0, nameLength));
        // Each tag read costs 256 bytes of work, handled or not.
        work_.Charge(ScriptWork::kBytesPerTag);
        arguments.assign(inner.substr(nameLength));
        // The tag is consumed before its handler runs, so call.text is the remainder after it,
        // which a jump may replace.
        pending_.Consume(static_cast<size_t>(e) + 1);
        scratch.clear();
        TagCall call{pending_, before, scratch, arguments, code};
        if (HandleTag(call)) break;
    }
    // Collected text goes back ahead of whatever the handler left, including a jumped-to label's
    // text.
    pending_.Prepend(before);
    // True for every "<", so "<" itself is never drawn.
    return true;
}

bool TextWindow::HandleTag(TagCall& call) { return layout_->HandleFormattingTag(*this, call); }

void TextWindow::OnUnclosedTag(std::string_view) {}

void TextWindow::OnTag(std::string_view) {}

void TextWindow::Home() {
    geometry_.penY = geometry_.rectangle.top;
    // In vertical writing the pen starts at the right edge.
    geometry_.penX = geometry_.vertical ? geometry_.rectangle.right : geometry_.rectangle.left;
    geometry_.linePitch = geometry_.lineGap + geometry_.cellHeight;
    status_ |= kStatusPageBreak;
    if (layout_) layout_->PageStarted(*this);
}

void TextWindow::SetRect(const RECT& rectangle) {
    const int32_t s = geometry_.coordinateScale;
    // The scale applies when the value is set; changing coordinateScale later does not rescale the
    // stored values.
    geometry_.rectangle = RECT{rectangle.left * s, rectangle.top * s, rectangle.right * s, rectangle.bottom * s};
}

void TextWindow::SetCellSize(int32_t width, int32_t height) {
    geometry_.cellWidth = width * geometry_.coordinateScale;
    geometry_.cellHeight = height * geometry_.coordinateScale;
}

void TextWindow::SetGap(int32_t characterGap, int32_t lineGap) {
    geometry_.characterGap = characterGap * geometry_.coordinateScale;
    geometry_.lineGap = lineGap * geometry_.coordinateScale;
}
