#include "engine/frame/commands/mode_commands.h"

#include <array>
#include <cstdio>

#include "engine/frame/game_engine.h"
#include "platform/sdl/cursor.h"

namespace {

constexpr CommandCode kCodes[] = {
    CodeOf("CURS"), CodeOf("MODE"), CodeOf("SCEN"), CodeOf("CMD"),
    CodeOf("EXEC"), CodeOf("OCMD"), CodeOf("BOPT"), CodeOf("END"),
};

}  // namespace

std::span<const CommandCode> ModeCommands::Codes() const { return kCodes; }

CommandResult ModeCommands::Run(GameCommand& command) {
    ArgumentCursor& args = command.args;
    switch (command.code) {
    case CodeOf("CURS"): ShowCursor(args); return CommandResult::ReadOn;
    case CodeOf("MODE"): ChangeMode(args); break;
    case CodeOf("SCEN"): GoToSite(command); break;
    case CodeOf("CMD"): AskCommand(args); break;
    case CodeOf("EXEC"): {
        int32_t id = 0;
        args.ReadIntArg(id);
        engine_.OnCommand(id);
        break;
    }
    case CodeOf("OCMD"): engine_.OnOcmdTag(command); break;
    case CodeOf("BOPT"): engine_.OnBoptTag(command); break;
    case CodeOf("END"): engine_.OnEndTag(command); break;
    default: return CommandResult::NotAnswered;
    }
    return CommandResult::EndStep;
}

// CURS [n]: above 0 the cursor is shown, else hidden, however often it was hidden or shown
// before.
void ModeCommands::ShowCursor(ArgumentCursor& args) {
    int32_t n = 1;
    args.ReadIntArg(n);
    if (n > 0) {
        while (::ShowCursor(TRUE) < 0) {
        }
    } else {
        while (::ShowCursor(FALSE) >= 0) {
        }
    }
}

// MODE n [now]: a request that waits for the wipe, or at once without the enter hook.
void ModeCommands::ChangeMode(ArgumentCursor& args) {
    int32_t mode = kModeNone;
    int32_t now = 0;
    args.ReadIntArg(mode);
    args.ReadIntArg(now);
    if (now == 0) {
        engine_.RequestModeFromScript(mode);
    } else {
        engine_.SetModeNow(mode);
    }
}

// SCEN [n]: site n is entered next; without a site the map.
void ModeCommands::GoToSite(GameCommand& command) {
    int32_t site = 0;
    command.args.ReadIntArg(site);
    if (site < kFirstSite || site > kLastSite) {
        engine_.RequestModeFromScript(kModeMap);
        return;
    }
    char text[40];
    std::snprintf(text, sizeof text, "<SITE %d><MODE 53>", site);
    command.tag.text.Prepend(text);
}

// CMD id1 label1 ... id6 label6: the menu item list shows the ids (a missing one is 0, which
// ends the list), each label answers its place (a missing one keeps the label before), and
// the command query is the mode at once.
void ModeCommands::AskCommand(ArgumentCursor& args) {
    MenuItemList::Ids ids{};
    static_assert(MenuItemList::kItems == GameEngine::kChoiceLabels, "a label for each item");
    auto& labels = engine_.ChoiceLabels();
    for (size_t i = 0; i < ids.size(); ++i) {
        args.ReadIntArg(ids[i]);
        args.ReadStringArg(labels[i]);
    }
    engine_.Ui().menuItemList.SetItems(ids);
    engine_.SetModeNow(kModeCommandQuery);
}
