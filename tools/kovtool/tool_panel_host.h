#pragma once
// kovtool's host of the text panel's commands, so that the tool lays a label out with the
// game's own HOME, TEXT, HELP, BST and PROF: a text layout makes its rectangle, on the
// screen as the game places it, the text rectangle of the drawing surface (the old layout's
// text gone); HOME empties the rectangle. The panel's animation, icon and surfaces have
// nothing to show here. The antialiasing texts are the game's with its default settings
// (none). The map's message log and the which panel are only noted, on standard error.

#include <array>
#include <cstdint>
#include <string>

#include "engine/ui/dialog_panel.h"
#include "engine/ui/text_panel_host.h"

class Surface;
class ToolScriptEngine;

class ToolPanelHost final : public TextPanelHost {
public:
    explicit ToolPanelHost(ToolScriptEngine& engine) : engine_(engine) {}

    // The surface the text is drawn onto, and the raw pixel value an empty page has (no
    // surface: nothing to fill).
    void DrawOnto(Surface* surface, uint32_t fill) {
        surface_ = surface;
        fill_ = fill;
    }

    ScriptEngine& Script() override;
    DialogPanel& Panel() override { return panel_; }
    void SetTextLayout(int32_t id, bool animatedFrame, bool toggleAllowed, bool immediate) override;
    int32_t SavedLayoutId() const override { return savedLayoutId_; }
    bool SavedLayoutAnimated() const override { return savedLayoutAnimated_; }
    const std::string& PanelAntialiasText() const override { return noAntialiasing_; }
    const std::string& PlainAntialiasText() const override { return noAntialiasing_; }
    void ClearPage() override;
    void DrawIntoPanel() override {}
    void AddLogLine(int32_t n, std::string_view text) override;
    std::string& ChoiceLabel(int i) override { return choiceLabels_[static_cast<size_t>(i)]; }
    void ShowWhichPanel(int32_t answers) override;

private:
    void Fill(const RECT* area);

    ToolScriptEngine& engine_;
    DialogPanel panel_;
    Surface* surface_ = nullptr;
    uint32_t fill_ = 0;
    // As the game stands when its first label runs: layout 0, saved as 0.
    int32_t layoutId_ = 0;
    int32_t savedLayoutId_ = 0;
    bool savedLayoutAnimated_ = false;
    const std::string noAntialiasing_;
    std::array<std::string, kWhichAnswers> choiceLabels_;
};
