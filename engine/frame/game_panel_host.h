#pragma once
// The game's host of the text panel's commands: the engine's panel, its text layouts, its
// antialiasing texts, the map's message log and the which panel.

#include "engine/ui/text_panel_host.h"

class GameEngine;

class GamePanelHost final : public TextPanelHost {
public:
    explicit GamePanelHost(GameEngine& engine) : engine_(engine) {}

    ScriptEngine& Script() override;
    DialogPanel& Panel() override;
    void SetTextLayout(int32_t id, bool animatedFrame, bool toggleAllowed, bool immediate) override;
    int32_t SavedLayoutId() const override;
    bool SavedLayoutAnimated() const override;
    const std::string& PanelAntialiasText() const override;
    const std::string& PlainAntialiasText() const override;
    void ClearPage() override;
    void DrawIntoPanel() override;
    void AddLogLine(int32_t n, std::string_view text) override;
    std::string& ChoiceLabel(int i) override;
    void ShowWhichPanel(int32_t answers) override;

private:
    GameEngine& engine_;
};
