/*
 * Runs the calendar tags: Run matches the tag's code, reads its integer arguments through the
 * cursor, changes the saved game's calendar and then publishes the date variables again, so the
 * script reads the new date at once. A code outside the four returns NotAnswered; each of the four
 * ends the step.
 */
#include "game/story/calendar_commands.h"

#include "game/story/calendar_record.h"

namespace {

constexpr CommandCode kCodes[] = {CodeOf("CAL"), CodeOf("SD"), CodeOf("SP"), CodeOf("DATE")};

}  // namespace

std::span<const CommandCode> CalendarCommands::Codes() const { return kCodes; }

CommandResult CalendarCommands::Run(GameCommand& command) {
    switch (command.code) {
    case CodeOf("CAL"): StartFromDate(command.args); break;
    case CodeOf("SD"):
    case CodeOf("SP"): StepCalendar(command.code, command.args); break;
    case CodeOf("DATE"): PublishCalendar(game_.Calendar(), variables_); break;
    default: return CommandResult::NotAnswered;
    }
    return CommandResult::EndStep;
}

void CalendarCommands::StartFromDate(ArgumentCursor& args) {
    int32_t second = 0, phase = 0, day = 0, month = 0, year = 0, turn = 0;
    // The six values are read in the order of SetCalendarDate's parameters: second, phase, day,
    // month, year, turn.
    for (int32_t* field : {&second, &phase, &day, &month, &year, &turn}) args.ReadIntArg(*field);
    game_.StartNewGameOn(SetCalendarDate(second, phase, day, month, year, turn));
    PublishCalendar(game_.Calendar(), variables_);
}

void CalendarCommands::StepCalendar(CommandCode code, ArgumentCursor& args) {
    // Both start at 1 before their arguments are read; any non-zero notify asks the hook to
    // announce the step.
    int32_t n = 1;
    int32_t notify = 1;
    args.ReadIntArg(n);
    args.ReadIntArg(notify);
    if (code == CodeOf("SD")) AdvanceDays(game_.Calendar(), n);
    else AdvancePhases(game_.Calendar(), n);
    // The hook runs after the calendar has moved and before the variables are published, so it
    // sees the new date.
    stepHook_.OnCalendarStep(notify != 0);
    PublishCalendar(game_.Calendar(), variables_);
}
