/*
 * Forwards each text panel host call to the GameEngine it was built with, so the panel's commands
 * reach the engine's panel, layouts, antialiasing texts, message log and which panel.
 */
#include "engine/frame/game_panel_host.h"

#include "engine/frame/game_engine.h"

ScriptEngine& GamePanelHost::Script() { return engine_; }
DialogPanel& GamePanelHost::Panel() { return engine_.Panel(); }

void GamePanelHost::SetTextLayout(int32_t id, bool animatedFrame, bool toggleAllowed, bool immediate) {
    engine_.SetTextLayout(id, animatedFrame, toggleAllowed, immediate);
}

int32_t GamePanelHost::SavedLayoutId() const { return engine_.SavedLayoutId(); }
bool GamePanelHost::SavedLayoutAnimated() const { return engine_.SavedLayoutAnimated(); }
const std::string& GamePanelHost::PanelAntialiasText() const { return engine_.PanelAntialiasText(); }
const std::string& GamePanelHost::PlainAntialiasText() const { return engine_.PlainAntialiasText(); }
void GamePanelHost::ClearPage() { engine_.Panel().ClearPage(); }
void GamePanelHost::DrawIntoPanel() { engine_.SetRendererTarget(&engine_.Panel().textSurface); }
// A log line goes through the OnLogTag hook, so the scene class that defines that hook decides
// what it does.
void GamePanelHost::AddLogLine(int32_t n, std::string_view text) { engine_.OnLogTag(n, text); }
// i must be non-negative and within the engine's labels; the cast turns a negative i into a huge
// index.
std::string& GamePanelHost::ChoiceLabel(int i) { return engine_.ChoiceLabels()[static_cast<size_t>(i)]; }
void GamePanelHost::ShowWhichPanel(int32_t answers) { engine_.ShowWhichPanel(answers); }
