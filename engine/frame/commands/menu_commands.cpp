/*
 * Run switches on the command code, reads at most one integer and sets visibility or the text
 * layout on the engine's interface layer. Each known code ends the step.
 */
#include "engine/frame/commands/menu_commands.h"

#include "engine/frame/game_engine.h"

namespace {

constexpr CommandCode kCodes[] = {CodeOf("SCV"), CodeOf("SPAL"), CodeOf("STGE")};

}  // namespace

std::span<const CommandCode> MenuCommands::Codes() const { return kCodes; }

CommandResult MenuCommands::Run(GameCommand& command) {
    UiLayer& ui = engine_.Ui();
    int32_t n = 0;
    switch (command.code) {
    case CodeOf("SCV"):
        n = 1;
        command.args.ReadIntArg(n);
        // A negative number leaves the bar as it was; 0 hides it and any positive number shows it.
        if (n >= 0) ui.commandBar.visible = n != 0;
        return CommandResult::EndStep;
    case CodeOf("SPAL"):
        command.args.ReadIntArg(n);
        if (n != 0) {
            ui.menuItemList.Show();
        } else {
            ui.menuItemList.Hide();
        }
        return CommandResult::EndStep;
    case CodeOf("STGE"):
        // Without its number the command does nothing: no layout is a safe guess.
        if (!command.args.ReadIntArg(n)) return CommandResult::EndStep;
        // The flag is the inverse of the number: STGE 0 sets the flag and chooses layout 0, while
        // any other value clears it and chooses layout 1.
        ui.menuItemList.flag = n == 0;
        engine_.SetTextLayout(n != 0 ? 1 : 0, false, true, false);
        return CommandResult::EndStep;
    default: return CommandResult::NotAnswered;
    }
}
