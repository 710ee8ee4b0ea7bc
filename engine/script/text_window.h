#pragma once
// The script text engine: the pending script, the runner with its step credit and status
// bits, the tag reader and the bottom of the handler chain. Characters and formatting tags
// go to a TextLayout; the window itself draws nothing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/script/command_code.h"
#include "engine/script/pending_script.h"
#include "engine/script/script_work.h"
#include "engine/script/tag_call.h"
#include "engine/script/text_layout.h"
#include "platform/win_types.h"

enum TextWindowStatus : uint32_t {
    kStatusPageBreak = 1,  // the page is full; Step takes nothing while set
    kStatusEndOfText = 2,  // a step found the pending script empty
    kStatusDrawn = 4,      // something was drawn or the pen moved; cleared by the owner
};

// Where and how text is laid out, in pixels of the target surface.
struct TextGeometry {
    RECT rectangle{0, 0, 16, 16};
    int32_t cellWidth = 16;
    int32_t cellHeight = 16;
    int32_t characterGap = 0;
    int32_t lineGap = 0;
    int32_t penX = 0;
    int32_t penY = 0;
    int32_t sizeDivisor = 1;      // doubled by sub- and superscript and ruby
    int32_t coordinateScale = 1;  // applied by the setters
    int32_t linePitch = 16;
    int32_t rubyStartX = 0;
    int32_t rubyStartY = 0;
    bool vertical = false;  // vertical writing: columns from right to left
};

// Offset of the ">" ending the tag whose "<" is at start, or -1. Round and curly brackets
// protect a ">"; a double-byte character's trail byte is never taken for one.
int32_t FindTagEnd(std::string_view text, size_t start);

class TextWindow : public CommandInterface {
public:
    // One ParseTag call handles at most this many tags, so a label that jumps to itself
    // with a non-consuming tag cannot hold the window thread.
    static constexpr int kMaxTagsPerStep = 4096;

    explicit TextWindow(TextLayout& layout);
    ~TextWindow() override = default;
    TextWindow(const TextWindow&) = delete;
    TextWindow& operator=(const TextWindow&) = delete;

    // Runs steps while the credit lasts (budget x speed added); stops without spending a
    // step as soon as status AND mask is not 0. A step's text work beyond its share costs
    // more credit (ScriptWork), which may leave the credit below zero for the next run.
    // Returns the status.
    uint32_t Run(double budget, uint32_t mask);
    // The layout's target surface becomes the given one, then as Run.
    uint32_t RunOnSurface(Surface* surface, double budget, uint32_t mask);
    // The surface the layout draws onto from now on (null: none).
    void SetTarget(Surface* surface) { layout_->SetTarget(surface); }
    void PrependScript(std::string_view text) { pending_.Prepend(text); }

    virtual bool ParseTag(std::string_view character);
    virtual void Step();

    // The formatting tags (the layout's).
    bool HandleTag(TagCall& call) override;

    // Pen to the start of the page, line pitch reset, page-break bit set.
    void Home();
    void SetRect(const RECT& rectangle);
    void SetCellSize(int32_t width, int32_t height);
    void SetGap(int32_t characterGap, int32_t lineGap);

    // The next character (0, 1 or 2 bytes); both set the end-of-text bit when there is none.
    size_t PeekChar(std::string& out);
    size_t TakeChar(std::string& out);

    PendingScript& Pending() { return pending_; }
    const PendingScript& Pending() const { return pending_; }
    uint32_t Status() const { return status_; }
    void SetStatus(uint32_t status) { status_ = status; }
    TextGeometry& Geometry() { return geometry_; }
    const TextGeometry& Geometry() const { return geometry_; }
    double StepCredit() const { return credit_; }
    void SetStepCredit(double credit) { credit_ = credit; }
    // The text work of the current step.
    ScriptWork& Work() { return work_; }

protected:
    // Told of a tag whose '>' never comes (the text from its '<' on) before that text is
    // dropped; nothing happens here.
    virtual void OnUnclosedTag(std::string_view text);
    // Told of every tag (its text from '<' to '>', while it is still the pending text's)
    // before it is handled; nothing happens here.
    virtual void OnTag(std::string_view tag);

private:
    double credit_ = 0.0;
    double speed_ = 1.0;
    TextGeometry geometry_;
    PendingScript pending_;
    uint32_t status_ = 0;
    TextLayout* layout_ = nullptr;
    std::string character_;  // the character of the current step
    ScriptWork work_;
};
