// The which panel: up to three answers rendered once by the text engine itself into the
// choice menu's surfaces (grey and white), then shown in the text panel by the menu. It runs
// inside the WHIC command, so its runs nest in the run that read the command.

#include <algorithm>
#include <cstdio>

#include "engine/frame/game_engine.h"

namespace {

constexpr RECT kAnswerRects[ChoiceMenu::kItems] = {
    {67, 356, 572, 374},
    {67, 374, 572, 392},
    {67, 392, 572, 410},
};
constexpr POINT kAnswersOrigin{67, 356};

}  // namespace

void GameEngine::RunInto(Surface& target) {
    SetRendererTarget(&target);
    if (TextLock() <= 0) TextWindow::Run(kScriptBudget, kScriptStopMask);
}

bool GameEngine::ShowWhichPanel(int32_t count) {
    if (count <= 0) return false;
    count = std::min(count, ChoiceMenu::kItems);
    Pending().Assign("<TEXT 4 1>");
    RunInto(ui_.panel.textSurface);
    for (int32_t i = 0; i < ChoiceMenu::kItems; ++i) {
        choiceMenu_.SetItem(DirectDraw(), displayFormat_, 2 * i, kAnswerRects[i], kAnswersOrigin);
    }
    // An answer's surface is one line high: the half of a line gap that goes above a line
    // would put its glyphs past the surface's bottom, where none is drawn. The answers are
    // laid out without it, and the text after them has the gap again.
    TextGeometry& geometry = Geometry();
    const int32_t lineGap = geometry.lineGap;
    const int32_t linePitch = geometry.linePitch;
    geometry.lineGap = 0;
    for (int32_t k = 0; k < 2 * ChoiceMenu::kItems; ++k) {
        char text[80];
        std::snprintf(text, sizeof text, "<SBGC 000000><COLOR %s><PF WHICH%d><P>", k % 2 ? "FFFFFF" : "808080", k / 2);
        PrependScript(text);
        RunInto(*choiceMenu_.ItemSurface(k));
    }
    geometry.lineGap = lineGap;
    geometry.linePitch = linePitch;
    SetRendererTarget(&ui_.panel.textSurface);
    PrependScript("<SBGC 000000><LOCK 40>");
    choiceMenu_.Open(count);
    return true;
}
