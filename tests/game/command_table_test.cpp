// The command table of the whole game: every code a family lists is answered by that
// family's handler, and no code is listed by two families.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/script/recording_layout.h"
#include "game/game_app.h"
#include "tests/support/game_fixture.h"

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

}  // namespace
