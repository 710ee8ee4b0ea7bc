/*
 * Carries the text panel's commands out on the tool's drawing surface. A new text layout moves the
 * engine's text rectangle and fills the whole surface, while a page clear fills only that
 * rectangle. The message log and the which panel only produce notes through the engine. Fill is
 * the one drawing path, and it draws nothing until DrawOnto has given a surface.
 */
#include "tools/kovtool/tool_panel_host.h"

#include "engine/ui/text_layouts.h"
#include "media/surface.h"
#include "platform/gdi/gdi_text.h"
#include "platform/text_coding.h"
#include "tools/kovtool/tool_script_engine.h"

ScriptEngine& ToolPanelHost::Script() { return engine_; }

// The game keeps the layout a layout 0 or above replaces, with the new one's frame flag.
void ToolPanelHost::SetTextLayout(int32_t id, bool animatedFrame, bool, bool) {
    if (layoutId_ >= 0) {
        savedLayoutId_ = layoutId_;
        savedLayoutAnimated_ = animatedFrame;
    }
    layoutId_ = id;
    engine_.SetRect(TextLayoutRect(id));
    Fill(nullptr);
}

void ToolPanelHost::ClearPage() {
    const RECT area = engine_.Geometry().rectangle;
    Fill(&area);
}

// With an area, only its part inside the surface is filled; an area wholly outside it, or a
// surface whose rectangle cannot be read, draws nothing.
void ToolPanelHost::Fill(const RECT* area) {
    if (!surface_) return;
    if (!area) {
        surface_->ColorFill(fill_, nullptr);
        return;
    }
    RECT clipped, whole;
    if (FAILED(surface_->GetRect(&whole)) || !IntersectRect(&clipped, area, &whole)) return;
    surface_->ColorFill(fill_, &clipped);
}

void ToolPanelHost::AddLogLine(int32_t, std::string_view) {
    engine_.Note("LOG opens the map's message log in the game, whose pages are labels of their own");
}

void ToolPanelHost::ShowWhichPanel(int32_t answers) {
    if (answers <= 0) return;
    std::string question, note = "WHIC asks ";
    engine_.GetStr("WHICH", question);
    note += '"' + Cp932ToUtf8Lossy(question) + "\" with the answers";
    // Answers past kWhichAnswers go unlisted, since choiceLabels_ holds only that many labels.
    for (int32_t i = 0; i < answers && i < kWhichAnswers; ++i) {
        std::string answer;
        engine_.GetStr("WHICH" + std::to_string(i), answer);
        const std::string& label = choiceLabels_[static_cast<size_t>(i)];
        note += (i == 0 ? " " : ", ") + std::to_string(i + 1) + " \"" + Cp932ToUtf8Lossy(answer) + "\" (to " +
                Cp932ToUtf8Lossy(label) + (engine_.ScriptArchive().FindEntry(label) ? ")" : ", which is no label)");
    }
    engine_.Note(note + "; the game waits there for the answer, whose label replaces the text after it");
}
