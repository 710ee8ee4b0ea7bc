// Command ids in the game object: a named command jumps to its label, anything else goes to
// the current mode's handler; the title commands (new game, prologue, extras, and the load,
// save and quit of command 14 with its item indexes and slots checked); the yes/no answers
// of mode 11; the profile view of mode 51; the command bar's stored set; a save slot's help.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <string>

#include "engine/script/recording_layout.h"
#include "game/game_app.h"
#include "tests/support/frame_engine.h"
#include "tests/support/game_fixture.h"

namespace {

bool FileExists(const std::string& name) {
    struct stat info {};
    return stat(name.c_str(), &info) == 0;
}

class GameCommandsTest : public ::testing::Test {
protected:
    void SetUp() override { app.SetModeNow(2); }

    GameCommands& Commands() { return app.CommandIds(); }
    CommandBar& Bar() { return app.Ui().commandBar; }
    std::string Pending() const { return std::string(app.Pending().View()); }

    ScopedWorkDir workDir;
    RecordingLayout layout;
    GameApp app{layout};
};

TEST_F(GameCommandsTest, ANamedCommandJumpsToItsLabelAndClearsTheBarsChoice) {
    app.ScriptArchive().WriteString("Talk", "t");
    ASSERT_TRUE(Commands().SetCommandName(5, "Talk"));
    Bar().result = 5;
    app.SetModeNow(3);
    EXPECT_TRUE(app.OnCommand(5));
    EXPECT_EQ(Pending(), "<J Talk>");
    EXPECT_EQ(Bar().result, 0);
    // A name that is no label goes to the mode's handler: here the yes of the command query.
    app.ChoiceLabels()[0] = "Yes";
    ASSERT_TRUE(Commands().SetCommandName(16, "Nowhere"));
    app.SetModeNow(11);
    app.Pending().Clear();
    EXPECT_TRUE(app.OnCommand(16));
    EXPECT_EQ(app.Mode(), 3);
    EXPECT_EQ(Pending(), "<J \"Yes\">");
}

TEST_F(GameCommandsTest, CommandNamesAreSixteenBytesForIdsOneToSixtyFour) {
    EXPECT_FALSE(Commands().SetCommandName(0, "x"));
    EXPECT_FALSE(Commands().SetCommandName(65, "x"));
    EXPECT_FALSE(Commands().SetCommandName(-64, "x"));
    EXPECT_TRUE(Commands().SetCommandName(63, "ABCDEFGHIJKLMNOPQRST"));
    EXPECT_EQ(Commands().CommandName(63), "ABCDEFGHIJKLMNOP");
    const auto& stored = app.Record().commandNames[63];
    EXPECT_EQ(std::string(stored.begin(), stored.end()), "ABCDEFGHIJKLMNOP");
    EXPECT_TRUE(Commands().SetCommandName(63, "ab"));
    EXPECT_EQ(Commands().CommandName(63), "ab");
    EXPECT_EQ(stored[2], '\0');
    EXPECT_EQ(stored[15], '\0');
}

// Id 64 is the last id the bar shows a face for; its name is kept in the record's first
// entry, which no other id uses, and without a name it still goes to the mode's handler.
TEST_F(GameCommandsTest, CommandSixtyFourIsNamedInTheFirstEntry) {
    app.SetModeNow(20);
    app.Pending().Clear();
    EXPECT_TRUE(app.OnCommand(64));
    EXPECT_EQ(Pending(), "") << "the music mode has nothing for 64";
    app.ScriptArchive().WriteString("MusicPlay", "p");
    ASSERT_TRUE(Commands().SetCommandName(64, "MusicPlay"));
    EXPECT_EQ(Commands().CommandName(64), "MusicPlay");
    const auto& first = app.Record().commandNames[0];
    EXPECT_EQ(std::string(first.data()), "MusicPlay");
    EXPECT_EQ(Commands().CommandName(63), "");
    Bar().result = 64;
    EXPECT_TRUE(app.OnCommand(64));
    EXPECT_EQ(Pending(), "<J MusicPlay>");
    EXPECT_EQ(Bar().result, 0);
}

TEST_F(GameCommandsTest, TitleCommandsQueueTheirScripts) {
    struct Case {
        int32_t id;
        const char* pending;  // after "x" was pending
    };
    const Case cases[] = {
        {9, "<CAL 0 0 30 0 0 0><J NewGame><MODE 3>x"},
        {10, "x<CAL 0 0 0 0 0 0><J InitPrologue>"},
        {11, "x<MODE 7>"},
        {18, "x"},
        {35, "x"},
        {8, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        app.Pending().Assign("x");
        EXPECT_TRUE(app.OnCommand(c.id));
        EXPECT_EQ(Pending(), c.pending);
    }
}

// Command 14 with save slots whose characters are saved and read (the map module's are not
// there yet), so a save writes its file and a load reads it.
class BarSlotCommandTest : public ::testing::Test {
protected:
    void SetUp() override { engine.SetModeNow(2); }
    void SetBarItems(std::initializer_list<int32_t> ids, int32_t returnIndex) {
        CommandBar& bar = engine.Ui().commandBar;
        bar.items.clear();
        for (int32_t id : ids) {
            ButtonItem item;
            item.id = id;
            bar.items.push_back(item);
        }
        bar.cancelIndex = returnIndex;
    }
    std::string Pending() const { return std::string(engine.Pending().View()); }

    ScopedWorkDir workDir;
    FrameEngine engine;
    SavedGameRecord record;
    RecordingHooks hooks;
    SaveSlots slots{record, engine.VariableStore(), engine.Pending(), hooks};
    GameCommands commands{engine, record, slots};
};

TEST_F(BarSlotCommandTest, CommandFourteenSavesLoadsOrQuitsByTheBarsItems) {
    SetBarItems({13, 29}, 1);  // save into slot 3
    EXPECT_TRUE(commands.OnCommand(14));
    EXPECT_TRUE(FileExists("Save3.TDA"));
    EXPECT_EQ(Pending(), "<HOME>");

    engine.Pending().Clear();
    hooks.calls.clear();
    SetBarItems({12, 29}, 1);  // load slot 3
    EXPECT_TRUE(commands.OnCommand(14));
    EXPECT_EQ(std::count(hooks.calls.begin(), hooks.calls.end(), "LoadCharacters"), 1);
    EXPECT_EQ(Pending(), "<HOME><MODE 3>");

    struct Case {
        std::initializer_list<int32_t> items;
        int32_t index;
        const char* pending;
    };
    const Case cases[] = {
        {{18}, 0, "<MXFV -8192><CDDA><MODE 8>"},  // as the game runs it: the index stays 0
        {{12}, 0, ""},                            // item -1 does not exist
        {{12}, 1, ""},                            // item 1 does not exist
        {{13, 60}, 1, ""},                        // slot 34
        {{12, 25}, 1, ""},                        // slot -1
        {{13, 18}, 1, ""},                        // a save pair wins over the quit item
        {{5, 18}, 1, "<MXFV -8192><CDDA><MODE 8>"},
        {{18}, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        engine.Pending().Clear();
        hooks.calls.clear();
        SetBarItems(c.items, c.index);
        EXPECT_TRUE(commands.OnCommand(14));
        EXPECT_EQ(Pending(), c.pending);
        EXPECT_TRUE(hooks.calls.empty());
    }
    EXPECT_FALSE(FileExists("Save34.TDA"));
    EXPECT_FALSE(FileExists("Save-1.TDA"));
}

TEST_F(GameCommandsTest, YesAndNoReturnToTheAskingModeAndJumpToTheirLabel) {
    app.ChoiceLabels()[0] = "Agree";
    app.ChoiceLabels()[1] = "Refuse";
    for (int32_t id : {16, 17}) {
        SCOPED_TRACE(id);
        app.SetModeNow(3);
        app.SetModeNow(11);
        app.Pending().Clear();
        Bar().result = 7;
        EXPECT_TRUE(app.OnCommand(id));
        EXPECT_EQ(app.Mode(), 3);
        EXPECT_EQ(Bar().result, 0);
        EXPECT_EQ(Pending(), id == 16 ? "<J \"Agree\">" : "<J \"Refuse\">");
    }
    app.SetModeNow(11);
    app.Pending().Clear();
    EXPECT_TRUE(app.OnCommand(20));
    EXPECT_EQ(app.Mode(), 11);
    EXPECT_EQ(Pending(), "");
}

TEST_F(GameCommandsTest, TheProfileViewRunsTheCharactersMessagesThenAsksForHelp) {
    MessageList& list = app.Record().messageLists[1];  // 'B'
    list.count = 1;
    list.numbers[0] = 7;
    app.SetStr("MES007", "m");
    app.SetModeNow(51);
    app.Pending().Clear();
    EXPECT_TRUE(app.OnCommand(22));
    EXPECT_EQ(layout.DrawnText(), "m");
    EXPECT_EQ(Pending(), "<HELP>");
    EXPECT_FALSE(app.Panel().pageWait);
    app.Pending().Clear();
    EXPECT_TRUE(app.OnCommand(26));
    EXPECT_EQ(Pending(), "");
}

TEST_F(GameCommandsTest, TheBarsSetIsStoredInTheSavedGame) {
    CommandBarIds ids{};
    ids[0] = 3;
    ids[1] = -2;
    app.SetCommandBarItems(ids);
    EXPECT_EQ(app.Record().commandBarIds, ids);
    EXPECT_EQ(Bar().pending.size(), 12u);
    app.SetCommandBarItems(CommandBarIds{});
    EXPECT_EQ(app.Record().commandBarIds, ids);
    EXPECT_EQ(Bar().pending[0].id, 3);
}

TEST_F(GameCommandsTest, ASaveSlotsHelpIsItsCaption) {
    app.Pending().Clear();
    EXPECT_TRUE(app.ShowCommandHelpText(33));
    EXPECT_EQ(Pending(), "<STS 1><WTXT><STI 67><HOME>DATA２: 未使用<P><STI -1><STS 0>");
    app.Pending().Clear();
    EXPECT_FALSE(app.ShowCommandHelpText(38));
    app.ScriptArchive().WriteString("II2.038", "h");
    EXPECT_TRUE(app.ShowCommandHelpText(38));
    EXPECT_EQ(Pending(), "<STS 1><WTXT><STI 67>h<STI -1><WTXT><STS 0>");
}

}  // namespace
