// Help for commands: what the command bar reports (its choice, its hover help, the mode's
// guide when it opens, its click), and the hover help over the menu item list's buttons,
// which waits for the pointer to rest on a button and clears itself when it leaves.

#include <cstdio>
#include <string>

#include "engine/frame/game_engine.h"
#include "engine/ui/command_ids.h"

namespace {

bool IsSlotCommand(int32_t command) { return command >= kFirstSlotButton && command <= kLastSlotButton; }

// Every help text begins by putting the help's mark on the panel and ends with this tag.
constexpr char kHelpStart[] = "<STS 1><WTXT><STI 67>";
constexpr std::string_view kHelpEnd = "<STS 0>";

}  // namespace

void GameEngine::OnBarSelect(int32_t id) { OnCommand(id); }

void GameEngine::OnBarHover(int32_t label, int32_t index) { ShowCommandHelp(label, index); }

// Back after a choice, the bar leaves the command's own message in the help strip; the
// guide comes back when the pointer leaves the bar.
void GameEngine::OnBarOpened() {
    if (ui_.commandBar.ReopensAfterChoice() && textLayoutId_ == kHelpStripLayout && ui_.panel.open) return;
    char text[64];
    std::snprintf(text, sizeof text, "<HELP><J GUIDE%02d.%02d.%02d>", mode_, 0, 0);
    Pending().Append(text);
}

void GameEngine::PlayBarSound(std::string_view) { PlayClickSound(); }

// The first of the two HELP labels that exists replaces the rest of the text; without
// either the text "HELP n" itself is shown.
bool GameEngine::ShowCommandHelp(int32_t label, int32_t index) {
    if (label == kTopicCommand) {
        ShowMapCommandHelp(index);
    } else if (label > 0) {
        char text[128];
        std::snprintf(text, sizeof text, "<HELP><J HELP%02d.%02d><J HELP%02d.%02d.%02d>HELP %d", mode_, label, mode_,
                      label, label, label);
        Pending().Append(text);
    } else if (label == 0) {
        OnBarOpened();
    }
    RunScript(false);
    return true;
}

bool GameEngine::ShowCommandHelpText(int32_t command) {
    if (IsSlotCommand(command)) {
        const std::string caption = SaveSlotHelpCaption(command - kFirstSlotButton + 1);
        AppendHelpText(kHelpStart + ("<HOME>" + caption) + "<P><STI -1>" + std::string(kHelpEnd));
        return true;
    }
    char label[32];
    std::snprintf(label, sizeof label, "II%d.%03d", mode_, command);
    if (!ScriptArchive().FindEntry(label)) return false;
    AppendHelpText(MarkedHelpText(label));
    return true;
}

// The label's text stands between the tags that mark the panel as showing a help and the
// tags that take the mark off again: a jump to the label would drop the rest of the script
// and leave the mark on every later text.
std::string GameEngine::MarkedHelpText(std::string_view label) {
    std::string text;
    ScriptArchive().ReadString(label, text);
    return kHelpStart + text + "<STI -1><WTXT>" + std::string(kHelpEnd);
}

// The script holds nothing but help texts when it is empty, or when help texts went into it
// that way and nothing came after the last one.
void GameEngine::AppendHelpText(std::string_view text) {
    hoverHelp_.helpOnly = Pending().Empty() || (hoverHelp_.helpOnly && Pending().View().ends_with(kHelpEnd));
    Pending().Append(text);
}

// A page that waits before the last help's end has run is that help's.
bool GameEngine::HelpPageWaits() {
    return ui_.panel.pageWait && hoverHelp_.helpOnly && Pending().View().find(kHelpEnd) != std::string_view::npos;
}

// A help shows once the pointer has rested 31 frames on a button (at once on a save slot),
// or on a right press; leaving the buttons clears it. Mode 11 has its own right press.
bool GameEngine::UpdateCommandHelp() {
    if (mode_ == kModeCommandQuery) return false;
    CommandHoverHelp& help = hoverHelp_;
    const int32_t command = ui_.menuItemList.IdAt(mouse_.Pointer());
    const bool leftDown = mouse_.down & MouseRecord::kLeft;
    const bool rightDown = mouse_.down & MouseRecord::kRight;
    if (command > 0 && leftDown) PlayClickSound();
    if (!help.helpActive && command != help.helpItem) {
        if (command < 1) {
            // Leaving a button forgets its help; at the start there was none, and a page
            // that waits then is the script's own.
            const bool leftAButton = help.helpItem > 0;
            help.helpItem = command;
            if (leftAButton) ResetHelp();
            return true;
        }
        if (command != help.helpLastItem) {
            help.helpCounter = CommandHoverHelp::kRestFrames;
            help.helpLastItem = command;
        }
        if (help.helpEnabled) {
            ++help.helpCounter;
            if ((help.helpCounter > 0 || IsSlotCommand(command)) && (help.helpItem != 0 || Pending().Empty())) {
                help.helpItem = command;
                ResetHelp();
                if (ShowCommandHelpText(command)) help.helpCounter = 1;
            }
        }
    }
    if (help.helpItem < 1 && rightDown) {
        if (command < 1) return false;
        if (help.helpCounter > 0) ResetHelp();
        if (ShowCommandHelpText(command)) {
            help.helpActive = true;
            help.helpCounter = 1;
        }
        return true;
    }
    if (command < 1 || !rightDown) return false;
    mouse_.ClearEvents();
    return false;
}
