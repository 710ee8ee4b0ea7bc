// Mode 11, the command query that the CMD command opens: the menu item list's buttons stand
// for the choice labels. A left press runs the button's label and returns to the mode that
// asked; a right press shows the label's CMDI help.

#include <cstdio>
#include <string>

#include "engine/frame/game_engine.h"

bool GameEngine::UpdateCommandQuery() {
    UpdateMapAnimation();
    MenuItemList& menu = ui_.menuItemList;
    if (menu.state < MenuItemList::kFullyShown) return true;
    const int32_t index = menu.HitTest(mouse_.Pointer());
    if (index < 0 || index >= kChoiceLabels) return true;
    const std::string& label = choiceLabels_[static_cast<size_t>(index)];
    if (mouse_.down & MouseRecord::kLeft) {
        PlayClickSound();
        ui_.panel.ClearPage();
        Home();
        Pending().Append("<J " + label + ">");
        menu.Hide();
        ReturnToPreviousMode();
    } else if (mouse_.down & MouseRecord::kRight) {
        AppendHelpText(MarkedHelpText("CMDI." + label));
        hoverHelp_.helpActive = true;
    }
    return true;
}
