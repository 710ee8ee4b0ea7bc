/*
 * Run dispatches each command of this family by its code, reads its arguments from the command's
 * cursor and writes them onto the engine's widgets. Every answered command ends the step.
 */
#include "engine/frame/commands/interface_commands.h"

#include <string>

#include "engine/frame/game_engine.h"

namespace {

// Run's switch answers exactly these four codes.
constexpr CommandCode kCodes[] = {CodeOf("CPRO"), CodeOf("SSSP"), CodeOf("SCAL"), CodeOf("FADE")};

}  // namespace

std::span<const CommandCode> InterfaceCommands::Codes() const { return kCodes; }

CommandResult InterfaceCommands::Run(GameCommand& command) {
    ArgumentCursor& args = command.args;
    switch (command.code) {
    case CodeOf("CPRO"): {
        std::string name;
        args.ReadStringArg(name);
        engine_.OnCproTag(name);
        return CommandResult::EndStep;
    }
    case CodeOf("SSSP"): {
        int32_t x = 0, y = 0, flipX = 0, flipY = 0;
        args.ReadIntArg(x);
        args.ReadIntArg(y);
        args.ReadIntArg(flipX);
        args.ReadIntArg(flipY);
        StatusIcons& icons = engine_.Icons();
        icons.x = x;
        icons.y = y;
        // Any nonzero flip argument turns that flip on.
        icons.flipX = flipX != 0;
        icons.flipY = flipY != 0;
        return CommandResult::EndStep;
    }
    case CodeOf("SCAL"): {
        int32_t shown = 0;
        args.ReadIntArg(shown);
        // One argument sets both the date widget and the calendar sheet, so SCAL never leaves them
        // differing.
        engine_.Ui().dateWidget.visible = shown != 0;
        engine_.Ui().calendarSheetVisible = shown != 0;
        return CommandResult::EndStep;
    }
    case CodeOf("FADE"): {
        // Delay and direction start at -1 rather than 0 and go to SetFade as they stand after the
        // reads.
        int32_t step = 0, delay = -1, vertical = -1;
        args.ReadIntArg(step);
        args.ReadIntArg(delay);
        args.ReadIntArg(vertical);
        engine_.Ui().wipe.SetFade(step, delay, vertical);
        return CommandResult::EndStep;
    }
    // A code outside the four is not answered here.
    default: return CommandResult::NotAnswered;
    }
}
