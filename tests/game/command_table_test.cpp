// The command table of the whole game: every code a family lists is answered by that
// family's handler, and no code is listed by two families; kovtool runs or consumes every
// one of them as the game does.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/script/recording_layout.h"
#include "game/game_app.h"
#include "tests/support/game_fixture.h"
#include "tools/kovtool/game_only_commands.h"
#include "tools/kovtool/tool_script_engine.h"

namespace {

std::string CodeName(CommandCode code) {
    std::string name;
    for (int i = 0; i < 4; ++i) name += static_cast<char>((code >> (8 * i)) & 0xFF);
    return "\"" + name + "\"";
}

CommandResult RunWithoutArguments(GameApp& app, CommandFamily& family, CommandCode code) {
    PendingScript text;
    std::string before, scratch;
    TagCall tag{text, before, scratch, "", code};
    ArgumentCursor args("", app);
    GameCommand command{code, args, tag};
    return family.Run(command);
}

TEST(CommandTableTest, EveryListedCodeIsAnsweredByItsOwnFamilyAlone) {
    ScopedWorkDir workDir;
    RecordingLayout layout;
    GameApp app(layout);
    const CommandTable& table = app.Commands();
    ASSERT_FALSE(table.Families().empty());

    std::set<CommandCode> listed;
    for (CommandFamily* family : table.Families()) {
        for (CommandCode code : family->Codes()) {
            EXPECT_TRUE(listed.insert(code).second) << CodeName(code) << " is listed by two families";
            EXPECT_EQ(table.Find(code), family) << CodeName(code);
            EXPECT_NE(RunWithoutArguments(app, *family, code), CommandResult::NotAnswered) << CodeName(code);
        }
    }
    // A family answers only its own codes.
    for (CommandFamily* family : table.Families()) {
        for (CommandCode code : listed) {
            if (table.Find(code) == family) continue;
            EXPECT_EQ(RunWithoutArguments(app, *family, code), CommandResult::NotAnswered) << CodeName(code);
        }
        for (const char* name : {"J", "SF", "COLO", "FOO", "    "}) {
            EXPECT_EQ(RunWithoutArguments(app, *family, MakeCommandCode(name)), CommandResult::NotAnswered) << name;
        }
    }
}

// kovtool runs the script language's commands and the text panel's; every other code of the
// game's families is in its list of the game's commands, which it consumes with the game's
// result (ending the step or not) so that text after one is laid out at the game's step.
TEST(CommandTableTest, KovtoolRunsOrConsumesEveryGameCommandAsTheGameDoes) {
    ScopedWorkDir workDir;
    RecordingLayout layout;
    GameApp app(layout);
    RecordingLayout toolLayout;
    ToolScriptEngine tool(toolLayout, "script");
    std::set<CommandCode> run;
    for (CommandFamily* family : tool.Commands().Families()) run.insert(family->Codes().begin(), family->Codes().end());
    std::set<CommandCode> consumed;
    for (const GameOnlyCommand& command : GameOnlyCommands()) {
        EXPECT_TRUE(consumed.insert(command.code).second) << CodeName(command.code) << " is listed twice";
        EXPECT_FALSE(run.contains(command.code)) << CodeName(command.code) << " is run and consumed";
    }
    for (CommandFamily* family : app.Commands().Families()) {
        for (CommandCode code : family->Codes()) {
            if (run.contains(code)) continue;
            const GameOnlyCommand* command = FindGameOnlyCommand(code);
            ASSERT_NE(command, nullptr) << CodeName(code) << " is neither run nor consumed by kovtool";
            EXPECT_EQ(command->endsStep, RunWithoutArguments(app, *family, code) == CommandResult::EndStep)
                << CodeName(code);
            consumed.erase(code);
        }
    }
    for (CommandCode code : consumed) ADD_FAILURE() << CodeName(code) << " is no command of the game";
}

}  // namespace
