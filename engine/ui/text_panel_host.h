#pragma once
// What the text panel's script commands act on: the script's text window, the panel and its
// text layouts. The game's frame is one host; kovtool's layout runs are another, so that a
// label is laid out by the same commands in both.

#include <cstdint>
#include <string>
#include <string_view>

class DialogPanel;
class ScriptEngine;

class TextPanelHost {
public:
    static constexpr int kWhichAnswers = 3;

    // The text window whose pen, status, step credit and variables the commands change.
    virtual ScriptEngine& Script() = 0;
    virtual DialogPanel& Panel() = 0;
    // A text layout: the panel's place and size, its text surface and the text rectangle.
    virtual void SetTextLayout(int32_t id, bool animatedFrame, bool toggleAllowed, bool immediate) = 0;
    // The last layout 0 or above that a layout replaced, and its animated-frame flag.
    virtual int32_t SavedLayoutId() const = 0;
    virtual bool SavedLayoutAnimated() const = 0;
    // The antialiasing texts that follow the layouts' font texts (the settings' choice).
    virtual const std::string& PanelAntialiasText() const = 0;
    virtual const std::string& PlainAntialiasText() const = 0;
    // HOME's empty page: the text surface filled with the panel's fill colour, no page wait.
    virtual void ClearPage() = 0;
    // STS: glyphs are drawn into the panel's text surface again.
    virtual void DrawIntoPanel() = 0;
    // LOG's line for the map's message log.
    virtual void AddLogLine(int32_t n, std::string_view text) = 0;
    // The label answer i (0 to kWhichAnswers - 1) of the which panel jumps to.
    virtual std::string& ChoiceLabel(int i) = 0;
    // WHIC: the which panel with that many answers (none opens nothing).
    virtual void ShowWhichPanel(int32_t answers) = 0;

protected:
    ~TextPanelHost() = default;
};
