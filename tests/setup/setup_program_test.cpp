// The setup program run with --answers on real files in a temporary tree.

#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "tests/setup/script_fixture.h"
#include "tests/setup/terminal_session.h"

namespace {

namespace fs = std::filesystem;

// Each test gets its own tree: dist_ is the source folder given to setup, and xdg_ serves as both
// XDG_DATA_HOME and XDG_CONFIG_HOME. Drive C is therefore the folder under xdg_ that OnDriveC
// returns.
class SetupProgram : public ::testing::Test {
protected:
    SetupProgram() {
        fs::create_directories(dist_);
        fs::create_directories(xdg_);
    }

    // The path is relative to the source folder, and missing parent folders are created first.
    void WriteFile(const std::string& relative, const std::string& bytes, time_t modified = 0) {
        const fs::path path = fs::path(dist_) / relative;
        fs::create_directories(path.parent_path());
        ASSERT_TRUE(WriteFileBytes(path.string(), bytes));
        // A modified time of zero leaves the file with the time of its writing.
        if (modified) SetTime(path.string(), modified);
    }
    static void SetTime(const std::string& path, time_t modified) {
        // "touch -d @N" sets the modification time to N seconds since the epoch.
        const ProgramResult r = RunProgram({"touch", "-d", "@" + std::to_string(modified), path});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    // The install folder C:\Inst on the host.
    std::string Installed(const std::string& relative = "") const {
        return OnDriveC("Inst" + (relative.empty() ? "" : "/" + relative));
    }
    // A folder of drive C: on the host.
    std::string OnDriveC(const std::string& relative) const { return xdg_ + "/moonwhistle/drive_c/" + relative; }
    // Runs setup on the script body (after the keyword bindings) with the answers.
    ProgramResult Run(const std::string& body, const std::string& answers) {
        // Assembling into the source folder as Quenfold.QSD is what setup reads when given
        // --source dist_.
        Assemble(kDefines + body, dist_ + "/Quenfold.QSD");
        return RunSetup(answers);
    }
    // Runs setup on the source folder's script with the answers, under a deadline.
    ProgramResult RunSetup(const std::string& answers) {
        const std::string answerFile = root_.File("answers.txt");
        EXPECT_TRUE(WriteFileBytes(answerFile, answers));
        // timeout sends its signal after 120 seconds and a kill 5 seconds after that, so a setup
        // that hangs fails the test instead of blocking it. The answers file stands in for the
        // player.
        return RunProgram(
            {"timeout", "-k", "5", "120", BuiltProgram("setup"), "--answers", answerFile, "--source", dist_}, "",
            {"XDG_DATA_HOME=" + xdg_, "XDG_CONFIG_HOME=" + xdg_});
    }
    // The demonstration installer with a small game beside it.
    void WriteDemonstration() {
        WriteFile("GAME/KOV.TDA", "game archive");
        WriteFile("GAME/Script.TDA", "script archive");
        WriteFile("GAME/Save.TDA", "settings");
        WriteFile("GAME/Music/Track02.ogg", "music");
        WriteFile("README.TXT", "read me");
        std::string source;
        // The demonstration installer is the project's own script text, assembled just as the
        // tests' inline scripts are.
        ASSERT_TRUE(ReadFileBytes(SourcePath("content/installer/Quenfold.txt"), source));
        Assemble(source, dist_ + "/Quenfold.QSD");
    }
    // Keeps the lines that start with prefix, in order; an empty prefix keeps every line. A final
    // line without '\n' is kept, and a trailing '\n' adds no empty line. Example: "a:1\nb:2\na:3"
    // with prefix "a:" gives {"a:1", "a:3"}.
    static std::vector<std::string> Lines(const std::string& out, const std::string& prefix) {
        std::vector<std::string> lines;
        size_t pos = 0;
        while (pos < out.size()) {
            size_t end = out.find('\n', pos);
            if (end == std::string::npos) end = out.size();
            const std::string line = out.substr(pos, end - pos);
            if (line.rfind(prefix, 0) == 0) lines.push_back(line);
            pos = end + 1;
        }
        return lines;
    }

    // root_ is declared first so that it is built before dist_ and xdg_, whose initializers call
    // root_.File.
    TempDir root_;
    std::string dist_ = root_.File("dist");
    std::string xdg_ = root_.File("xdg");
};

// A script whose one choice copies GAME\*.* into C:\Inst\, runs tail and waits again.
std::string InstallScript(const std::string& tail = "") {
    // Copy with an empty target copies into the install folder. `Set CopyResult _` keeps the
    // copy's result so that a tail can show it after `_` changes.
    return Utf8(u8R"(
SetInstallFolder "C:\Inst\"
AddChoice "Install" "Install"
Select
Install:
Copy "GAME\*.*" ""
Set CopyResult _
)") + tail +
           "Select\n";
}

// A script that proposes no install folder, whose one choice copies GAME\*.* into the
// folder typed for it and shows the copy's result.
std::string TypedFolderInstallScript() {
    // There is no SetInstallFolder, so only a typed folder gives the copy a target.
    return Utf8(u8R"(
AddChoice "Install" "Install"
Select
Install:
Copy "GAME\*.*" ""
Message _
Exit
)");
}

TEST_F(SetupProgram, WildcardCopyOfANestedTree) {
    WriteFile("GAME/KOV.TDA", "archive");
    WriteFile("GAME/Script.TDA", "scripts");
    WriteFile("GAME/noext", "no dot");
    WriteFile("GAME/Data/Deep/pic.bmp", "BM");
    WriteFile(Utf8(u8"GAME/Data/表示.txt"), "a name with a 0x5C trail byte in code page 932");
    fs::create_directories(dist_ + "/GAME/Empty");
    // Answer 1 picks Install. The answers then run out at the final Select, which acts as Cancel,
    // so the transcript closes with cancel.
    const ProgramResult r = Run(InstallScript(), "1\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(r.out, "closed:"), std::vector<std::string>{"closed: cancel"});
    // diff -r also checks the empty folder and the name whose code page 932 form has a 0x5C byte,
    // so that byte was not taken as a path separator.
    const ProgramResult diff = RunProgram({"diff", "-r", dist_ + "/GAME", Installed()});
    EXPECT_EQ(diff.exitCode, 0) << diff.out << diff.err << r.out;
    // The modification time comes along.
    EXPECT_EQ(fs::last_write_time(dist_ + "/GAME/Data/Deep/pic.bmp"),
              fs::last_write_time(Installed("Data/Deep/pic.bmp")));
}

TEST_F(SetupProgram, OverwriteQuestionsSkipAndCancel) {
    const time_t base = 1700000000;
    WriteFile("GAME/a.txt", "new a", base);
    WriteFile("GAME/b.txt", "new b", base);
    WriteFile("GAME/c.txt", "new c", base);
    WriteFile("GAME/d.txt", "new d", base);
    fs::create_directories(Installed());
    // a is newer than its source, b older, c as old; d is not there yet.
    const std::pair<const char*, time_t> existing[] = {{"a.txt", base + 60}, {"b.txt", base - 60}, {"c.txt", base}};
    for (const auto& [name, when] : existing) {
        ASSERT_TRUE(WriteFileBytes(Installed(name), std::string("old ") + name));
        SetTime(Installed(name), when);
    }
    const std::string newer = Utf8(u8"転送元よりも日付の新しいファイルが見つかりました。");
    const std::string same = Utf8(u8"すでに転送先に同名ファイルがあります。");

    // Skip a, OK b, skip c: every question asked, d still copied, the result "skip".
    ProgramResult r = Run(InstallScript("Message CopyResult\n"), "1\nskip\nok\nskip\n");
    std::vector<std::string> questions = Lines(r.out, "question:");
    ASSERT_EQ(questions.size(), 3u) << r.out;
    EXPECT_NE(questions[0].find(newer), std::string::npos) << questions[0];
    EXPECT_NE(questions[0].find("C:\\Inst\\a.txt"), std::string::npos) << questions[0];
    // "(5 Bytes)" is the size of the source "new a". The existing "old a.txt" is 9 bytes.
    EXPECT_NE(questions[0].find("(5 Bytes)"), std::string::npos) << questions[0];
    EXPECT_NE(questions[1].find(same), std::string::npos) << questions[1];
    EXPECT_NE(questions[2].find(same), std::string::npos) << questions[2];
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(Installed("a.txt"), bytes));
    EXPECT_EQ(bytes, "old a.txt");
    ASSERT_TRUE(ReadFileBytes(Installed("b.txt"), bytes));
    EXPECT_EQ(bytes, "new b");
    ASSERT_TRUE(ReadFileBytes(Installed("c.txt"), bytes));
    EXPECT_EQ(bytes, "old c.txt");
    ASSERT_TRUE(ReadFileBytes(Installed("d.txt"), bytes));
    EXPECT_EQ(bytes, "new d");

    // Cancel at the first question stops at once: nothing else is asked or copied.
    fs::remove(Installed("d.txt"));
    r = Run(InstallScript(), "1\ncancel\n");
    questions = Lines(r.out, "question:");
    EXPECT_EQ(questions.size(), 1u) << r.out;
    EXPECT_FALSE(fs::exists(Installed("d.txt")));
    ASSERT_TRUE(ReadFileBytes(Installed("b.txt"), bytes));
    // b still holds what the first run copied, because the cancel came at a's question, before b.
    EXPECT_EQ(bytes, "new b");
}

TEST_F(SetupProgram, CopyResultsReachTheScript) {
    WriteFile("GAME/a.txt", "a");
    fs::create_directories(Installed());
    ASSERT_TRUE(WriteFileBytes(Installed("a.txt"), "old"));
    // The answers are 1, skip for the overwrite question, then one ok for each of the three
    // message boxes that follow.
    const ProgramResult r = Run(InstallScript(Utf8(u8R"(
Message CopyResult
Copy "GAME\missing.txt" ""
Message _
)")),
                                "1\nskip\nok\nok\nok\n");
    // The skipped copy gives "skip"; a missing single source is the copy error.
    const std::vector<std::string> messages = Lines(r.out, "message:");
    ASSERT_EQ(messages.size(), 3u) << r.out;
    // A script's Message uses the caption "Quenfold Information". The copy's own error box uses
    // "エラー".
    EXPECT_EQ(messages[0], "message: Quenfold Information: skip");
    EXPECT_EQ(messages[1], Utf8(u8"message: エラー: ファイルコピーに関するエラーが発生しました。"));
    EXPECT_EQ(messages[2], Utf8(u8"message: Quenfold Information: ファイルコピーに関するエラーが発生しました。"));
}

TEST_F(SetupProgram, CopyWithoutInstallFolderFails) {
    WriteFile("GAME/a.txt", "a");
    // Without SetInstallFolder the copy has no target.
    const ProgramResult r = Run(Utf8(u8R"(
Copy "GAME\a.txt" "Sub"
Set CopyResult _
Message CopyResult
Exit
)"),
                                "");
    const std::vector<std::string> messages = Lines(r.out, "message:");
    // The two messages are the copy's error box and Message CopyResult. The empty answers file is
    // enough for both.
    ASSERT_EQ(messages.size(), 2u) << r.out;
    EXPECT_EQ(messages[0], Utf8(u8"message: エラー: ファイルコピーに関するエラーが発生しました。"));
    // The transcript closes with exit because the script's Exit ends it, not a cancel.
    EXPECT_EQ(Lines(r.out, "closed:"), std::vector<std::string>{"closed: exit"});
}

// A text holding a NUL byte names no file: the copy fails with its error and copies
// nothing (the file system would see the text cut at the NUL: "GAME", copied into itself).
TEST_F(SetupProgram, CopyOfAPathWithANulByteFails) {
    WriteFile("GAME/a.txt", "a");
    // Each .bytes line supplies Copy's text operands raw, as tag 02 and a length byte, so the text
    // can hold a NUL.
    const ProgramResult r = Run(Utf8(u8R"(
SetInstallFolder "C:\Inst\"
Copy
.bytes 02 09 47 41 4D 45 00 5C 2A 2E 2A 02 00
Set CopyResult _
Copy "GAME\a.txt"
.bytes 02 04 53 75 62 00
Message CopyResult
Exit
)"),
                                "");
    const std::vector<std::string> messages = Lines(r.out, "message:");
    ASSERT_EQ(messages.size(), 3u) << r.out;
    EXPECT_EQ(messages[0], Utf8(u8"message: エラー: ファイルコピーに関するエラーが発生しました。"));
    // Both copies fail the same way, once for the NUL in the source and once for the NUL in the
    // target.
    EXPECT_EQ(messages[1], messages[0]);
    EXPECT_EQ(messages[2], Utf8(u8"message: Quenfold Information: ファイルコピーに関するエラーが発生しました。"));
    // The install folder does not exist afterwards, so neither copy created anything.
    EXPECT_FALSE(fs::exists(Installed())) << "nothing was copied";
}

// A script that jumps to itself runs until the player stops it: SIGINT (Ctrl-C at the
// terminal) ends the installer at once.
TEST_F(SetupProgram, InterruptEndsAScriptThatLoopsForEver) {
    // SaveRecord writes Quenfold.QAF just before the loop. Its appearance is therefore the sign
    // that the script has reached Goto.
    Assemble(kDefines + Utf8(u8R"(
SetInstallFolder "C:\Inst\"
SaveRecord
Loop:
Goto "Loop"
)"),
             dist_ + "/Quenfold.QSD");
    // The folder must exist for SaveRecord to succeed, as RecordSaveFailureIsReported shows when
    // it is missing.
    fs::create_directories(Installed());
    ChildProgram setup({BuiltProgram("setup"), "--source", dist_},
                       {"XDG_DATA_HOME=" + xdg_, "XDG_CONFIG_HOME=" + xdg_});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(Installed("Quenfold.QAF")); }, 60, "the script reaching its loop"));
    EXPECT_FALSE(setup.Ended()) << "the loop goes on";
    setup.Signal(SIGINT);
    const ProgramResult r = setup.Wait();
    // 128 + SIGINT, that is 130, is the usual status for a program ended by that signal.
    EXPECT_EQ(r.exitCode, 128 + SIGINT) << r.err;
}

TEST_F(SetupProgram, OpenRecordsTheDocument) {
    WriteFile("Docs/README.TXT", "read me");
    fs::create_directories(Installed());
    // The first Open gives a folder relative to the source. The second gives "%", which the
    // expected lines show as the install folder.
    const ProgramResult r = Run(Utf8(u8R"(
SetInstallFolder "C:\Inst\"
AddChoice "Read" "Read"
Select
Read:
Open "docs\readme.txt" "Docs"
Open "Docs\README.TXT" "%"
Select
)"),
                                "Read\n");
    // Paths in the transcript name the source folder in its ViaZ form, with backslashes.
    const std::string source = ViaZ(dist_);
    const std::vector<std::string> expected = {
        "open: " + source + "\\docs\\readme.txt | folder: " + source + "\\Docs",
        "open: " + source + "\\Docs\\README.TXT | folder: C:\\Inst\\",
    };
    // The path is echoed as the script wrote it. "docs\readme.txt" stays lowercase even though the
    // file is README.TXT.
    EXPECT_EQ(Lines(r.out, "open:"), expected) << r.out << r.err;
}

TEST_F(SetupProgram, DialogFlowAndRecordArchive) {
    fs::create_directories(xdg_ + "/moonwhistle");
    // The key is stored in mixed case, while the script reads it in lowercase. Previous receiving
    // C:\Old shows that the lookup ignores case.
    ASSERT_TRUE(WriteFileBytes(xdg_ + "/moonwhistle/registry.txt", "[Software\\Tarnwick\\KOV]\n@=C:\\Old\n"));
    // Answer 2 goes to Later, which adds Hidden and waits again. Later answers give no selection,
    // the about box and finally the name Save. Save copies nothing, because no GAME folder exists,
    // and then writes the record.
    const ProgramResult r = Run(Utf8(u8R"(
Title "インストーラ"
SetInstallFolder "C:\Inst\"
RegRead "software\tarnwick\kov" Previous
RegRead "Software\Nobody" Nothing
Append Greeting "Hello, "
Append Greeting "world"
AddChoice "Save" "Save"
AddChoice "Later" "Later"
Select
Save:
Copy "GAME\*.*" ""
SaveRecord
Exit
Later:
AddChoice "Hidden" "Save"
Select
)"),
                                "2\nnone\nok\nabout\nok\n9\nok\nSave\n");
    EXPECT_EQ(Lines(r.out, "title:"), (std::vector<std::string>{"title: Quenfold", Utf8(u8"title: インストーラ")}));
    // The list is filled once: a choice added later is not shown.
    const std::vector<std::string> lists = Lines(r.out, "choices:");
    // The answers bring the list up five times, and each time it still holds only the first two
    // choices.
    ASSERT_EQ(lists.size(), 5u) << r.out;
    for (const std::string& list : lists) EXPECT_EQ(list, "choices: 1) Save | 2) Later");
    EXPECT_EQ(Lines(r.out, "about:"),
              std::vector<std::string>{Utf8(u8"about: ヴァージョン情報 Setup: Setup Version 1.14")});
    // "none" and "9" name no choice: OK with nothing selected.
    EXPECT_EQ(Lines(r.out, "message:"),
              (std::vector<std::string>(2, Utf8(u8"message: Setup: 実行するものを選択して下さい"))));
    EXPECT_EQ(Lines(r.out, "closed:"), std::vector<std::string>{"closed: choice 1"});

    const ProgramResult list = RunProgram({BuiltProgram("kovtool"), "tda", "list", Installed("Quenfold.QAF")});
    ASSERT_EQ(list.exitCode, 0) << list.err << r.out;
    std::vector<std::string> names;
    // Each line of "tda list" starts with a name followed by a tab. The names are sorted, so the
    // test does not depend on the archive's order.
    for (const std::string& line : Lines(list.out, "")) names.push_back(line.substr(0, line.find('\t')));
    std::sort(names.begin(), names.end());
    // Every variable the run touched is saved, including Nothing from the RegRead of a missing
    // key.
    EXPECT_EQ(names, (std::vector<std::string>{"Greeting", "Nothing", "Previous", "_", "__", "___"}));
    const ProgramResult previous =
        RunProgram({BuiltProgram("kovtool"), "tda", "cat", Installed("Quenfold.QAF"), "Previous"});
    EXPECT_EQ(previous.out, "C:\\Old");
    const ProgramResult greeting =
        RunProgram({BuiltProgram("kovtool"), "tda", "cat", Installed("Quenfold.QAF"), "Greeting"});
    EXPECT_EQ(greeting.out, "Hello, world");
}

TEST_F(SetupProgram, RecordSaveFailureIsReported) {
    // The install folder was never created.
    const ProgramResult r = Run(Utf8(u8R"(
SetInstallFolder "C:\Nowhere\"
SaveRecord
Message _
Exit
)"),
                                "");
    // The first message is the save error box. The second, from Message _, shows the result left
    // in _, which names the record file.
    const std::vector<std::string> messages = Lines(r.out, "message:");
    ASSERT_EQ(messages.size(), 2u) << r.out;
    EXPECT_NE(messages[1].find("Quenfold.QAF"), std::string::npos) << messages[1];
}

TEST_F(SetupProgram, AnswersRunningOutActAsCancel) {
    WriteFile("GAME/a.txt", "a");
    fs::create_directories(Installed());
    ASSERT_TRUE(WriteFileBytes(Installed("a.txt"), "old"));
    // Answer 1 starts the copy, and the overwrite question for a.txt finds no answer left. It acts
    // as cancel, so the copy's result is "cancel" and the dialog closes the same way.
    const ProgramResult r = Run(InstallScript("Message CopyResult\n"), "1\n");
    EXPECT_EQ(Lines(r.out, "question:").size(), 1u);
    EXPECT_EQ(Lines(r.out, "message:"), std::vector<std::string>{"message: Quenfold Information: cancel"});
    EXPECT_EQ(Lines(r.out, "closed:"), std::vector<std::string>{"closed: cancel"});
}

TEST_F(SetupProgram, DemonstrationInstaller) {
    WriteDemonstration();
    // The answers are choice 2, choice 1, and an ok for the one message.
    const ProgramResult r = RunSetup("2\n1\nok\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(r.out, "open:").size(), 1u) << r.out;
    // The folder line appears twice, once for each time the list is shown, both times with the
    // default C:\Moonwhistle\.
    EXPECT_EQ(Lines(r.out, "folder:"), std::vector<std::string>(2, "folder: C:\\Moonwhistle\\")) << r.out;
    EXPECT_EQ(Lines(r.out, "closed:"), std::vector<std::string>{"closed: choice 1"}) << r.out;
    const std::string game = OnDriveC("Moonwhistle");
    // Quenfold.QAF is excluded because the install writes the record into the game folder, and the
    // source has no such file.
    const ProgramResult diff = RunProgram({"diff", "-r", "-x", "Quenfold.QAF", dist_ + "/GAME", game});
    EXPECT_EQ(diff.exitCode, 0) << diff.out << diff.err << r.out;
    const ProgramResult installed =
        RunProgram({BuiltProgram("kovtool"), "tda", "cat", game + "/Quenfold.QAF", "Installed"});
    EXPECT_EQ(installed.out, "1") << installed.err;
}

// The third choice (終了) is told from Cancel, which the dialog's button gives: the
// transcript names the choice, and nothing is installed.
TEST_F(SetupProgram, DemonstrationQuitIsTheThirdChoiceAndCancelIsCancel) {
    WriteDemonstration();
    struct Case {
        const char* answers;
        const char* closed;
    };
    // Choice 3 is reported as a choice. An explicit cancel and running out of answers are both
    // reported as cancel.
    for (const Case& c :
         {Case{"3\n", "closed: choice 3"}, Case{"cancel\n", "closed: cancel"}, Case{"", "closed: cancel"}}) {
        SCOPED_TRACE(c.answers);
        const ProgramResult r = RunSetup(c.answers);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(Lines(r.out, "closed:"), std::vector<std::string>{c.closed}) << r.out;
        EXPECT_FALSE(fs::exists(OnDriveC("Moonwhistle")));
    }
}

TEST_F(SetupProgram, DemonstrationInstallerIntoAHostFolder) {
    WriteDemonstration();
    const std::string games = root_.File("Games");
    // A host path typed as the folder is accepted, and the transcript shows it in its ViaZ form.
    const ProgramResult r = RunSetup("folder " + games + "\n1\nok\n");
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(Lines(r.out, "folder:"), std::vector<std::string>{"folder: " + ViaZ(games) + "\\"}) << r.out;
    const ProgramResult diff = RunProgram({"diff", "-r", "-x", "Quenfold.QAF", dist_ + "/GAME", games});
    EXPECT_EQ(diff.exitCode, 0) << diff.out << diff.err << r.out;
    const ProgramResult installed =
        RunProgram({BuiltProgram("kovtool"), "tda", "cat", games + "/Quenfold.QAF", "Installed"});
    EXPECT_EQ(installed.out, "1") << installed.err;
    EXPECT_FALSE(fs::exists(OnDriveC("Moonwhistle")));
}

TEST_F(SetupProgram, TypedFolderIsTheInstallFolderAtEveryOk) {
    WriteFile("GAME/KOV.TDA", "archive");
    WriteFile("GAME/Data/pic.bmp", "BM");
    // The first choice's own SetInstallFolder does not outlast the next OK: the field holds.
    const ProgramResult r = Run(Utf8(u8R"(
SetInstallFolder "C:\Inst\"
AddChoice "Elsewhere" "Elsewhere"
AddChoice "Install" "Install"
Select
Elsewhere:
SetInstallFolder "C:\Script\"
Select
Install:
Copy "GAME\*.*" ""
Set Done "1"
SaveRecord
Exit
)"),
                                Utf8(u8"folder C:\\ゲーム/表\nElsewhere\nInstall\n"));
    EXPECT_EQ(r.exitCode, 0) << r.err;
    // The typed "C:\ゲーム/表" is shown with the slash turned into a backslash and a final backslash
    // added.
    const std::string typedFolder = Utf8(u8"folder: C:\\ゲーム\\表\\");
    EXPECT_EQ(Lines(r.out, "folder:"), (std::vector<std::string>{typedFolder, typedFolder})) << r.out;
    EXPECT_EQ(Lines(r.out, "closed:"), std::vector<std::string>{"closed: choice 2"}) << r.out;
    const std::string typed = OnDriveC(Utf8(u8"ゲーム/表"));
    const ProgramResult diff = RunProgram({"diff", "-r", "-x", "Quenfold.QAF", dist_ + "/GAME", typed});
    EXPECT_EQ(diff.exitCode, 0) << diff.out << diff.err << r.out;
    const ProgramResult done = RunProgram({BuiltProgram("kovtool"), "tda", "cat", typed + "/Quenfold.QAF", "Done"});
    EXPECT_EQ(done.out, "1") << done.err << r.out;
    EXPECT_FALSE(fs::exists(Installed()));
    EXPECT_FALSE(fs::exists(OnDriveC("Script")));
}

TEST_F(SetupProgram, RefusedFoldersKeepTheOldOne) {
    WriteFile("GAME/a.txt", "a");
    // Four refused answers come in turn: an empty folder, one with a NUL byte, one with a
    // character code page 932 cannot hold, and "Games" with no drive letter. Then 1 installs.
    const std::string answers = "folder\nfolder C:\\a" + std::string(1, '\0') + "b\n" + Utf8(u8"folder C:\\😀\n") +
                                "folder Games\n1\n";
    ProgramResult r = Run(InstallScript(), answers);
    const std::vector<std::string> refusals = Lines(r.err, "setup: answer");
    const char* const reasons[] = {"no folder was given", "NUL byte", "code page 932", "needs a drive letter"};
    // Refusals go to stderr, one per bad answer and in the same order as the reasons listed above.
    ASSERT_EQ(refusals.size(), std::size(reasons)) << r.err;
    for (size_t i = 0; i < refusals.size(); ++i) {
        EXPECT_NE(refusals[i].find(reasons[i]), std::string::npos) << refusals[i];
        EXPECT_NE(refusals[i].find("the install folder stays C:\\Inst\\"), std::string::npos) << refusals[i];
    }
    // Only one folder line appears: the refusals do not bring the list up again.
    EXPECT_EQ(Lines(r.out, "folder:"), std::vector<std::string>{"folder: C:\\Inst\\"}) << r.out;
    EXPECT_TRUE(fs::exists(Installed("a.txt")));

    // With no folder from the script, an empty one is refused too and the copy still fails.
    r = Run(TypedFolderInstallScript(), "folder \n1\nok\nok\n");
    EXPECT_NE(r.err.find("no folder was given"), std::string::npos) << r.err;
    EXPECT_EQ(Lines(r.out, "folder:"), std::vector<std::string>{"folder: "}) << r.out;
    const std::vector<std::string> messages = Lines(r.out, "message:");
    ASSERT_EQ(messages.size(), 2u) << r.out;
    EXPECT_EQ(messages[0], Utf8(u8"message: エラー: ファイルコピーに関するエラーが発生しました。"));
}

TEST_F(SetupProgram, TerminalInstallIntoATypedFolder) {
    WriteFile("GAME/KOV.TDA", "archive");
    WriteFile("GAME/Data/pic.bmp", "BM");
    Assemble(kDefines + InstallScript("SaveRecord\nMessage \"installed\"\nExit\n"), dist_ + "/Quenfold.QSD");
    TerminalSession setup({"env", "XDG_DATA_HOME=" + xdg_, "XDG_CONFIG_HOME=" + xdg_,
                           "KOV_DRIVE_D=", BuiltProgram("setup"), "--source", dist_});
    ASSERT_TRUE(setup.Started());
    // The terminal ends lines with "\r\n", so the waits must match that.
    ASSERT_TRUE(setup.WaitFor(Utf8(u8"Install Folder: インストール先フォルダ\r\n  C:\\Inst\\\r\n"))) << setup.Output();
    ASSERT_TRUE(setup.WaitFor("number (OK) / folder / about / cancel: ")) << setup.Output();
    setup.Type("folder");
    ASSERT_TRUE(setup.WaitFor("new install folder (Enter keeps C:\\Inst\\): ")) << setup.Output();
    setup.Type("D:\\Games");
    ASSERT_TRUE(setup.WaitFor("Refused: drive D: stands for no folder")) << setup.Output();
    ASSERT_TRUE(setup.WaitFor("The install folder stays C:\\Inst\\")) << setup.Output();
    // A lowercase drive letter and a forward slash are accepted and shown as "C:\ゲーム\".
    setup.Type(Utf8(u8"folder c:/ゲーム"));
    ASSERT_TRUE(setup.WaitFor(Utf8(u8"Install Folder: インストール先フォルダ\r\n  C:\\ゲーム\\\r\n")))
        << setup.Output();
    setup.Type("1");
    ASSERT_TRUE(setup.WaitFor("installed")) << setup.Output();
    ASSERT_TRUE(setup.WaitFor("(Enter: OK) ")) << setup.Output();
    // An empty line is Enter, which dismisses the "installed" message. Exit then ends setup.
    setup.Type("");
    EXPECT_EQ(setup.WaitForExit(), 0) << setup.Output();

    const std::string typed = OnDriveC(Utf8(u8"ゲーム"));
    const ProgramResult diff = RunProgram({"diff", "-r", "-x", "Quenfold.QAF", dist_ + "/GAME", typed});
    EXPECT_EQ(diff.exitCode, 0) << diff.out << diff.err << setup.Output();
    EXPECT_TRUE(fs::exists(typed + "/Quenfold.QAF"));
    EXPECT_FALSE(fs::exists(Installed()));
}

// A failed install is no success: after the messages the player sees (the copy error, the
// record error, then the script's own completion message), the transcript ends with the
// errors and setup with 1.
TEST_F(SetupProgram, AFailedInstallEndsWithItsErrorsAndStatusOne) {
    WriteDemonstration();
    // KOV_DRIVE_Q points at a host folder that does not exist, so both the copy and the record
    // save fail.
    ASSERT_TRUE(WriteFileBytes(root_.File("answers.txt"), "folder Q:\\Games\n1\nok\nok\nok\n"));
    const ProgramResult run = RunProgram(
        {"timeout", "-k", "5", "120", BuiltProgram("setup"), "--answers", root_.File("answers.txt"), "--source", dist_},
        "", {"XDG_DATA_HOME=" + xdg_, "XDG_CONFIG_HOME=" + xdg_, "KOV_DRIVE_Q=/nonexistent"});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    const std::vector<std::string> messages = Lines(run.out, "message:");
    ASSERT_EQ(messages.size(), 3u) << run.out;
    EXPECT_EQ(messages[0], Utf8(u8"message: エラー: ファイルコピーに関するエラーが発生しました。"));
    EXPECT_NE(messages[1].find("Quenfold.QAF"), std::string::npos) << messages[1];
    EXPECT_EQ(messages[2], Utf8(u8"message: Quenfold Information: インストールが完了しました。"));
    const std::vector<std::string> lines = Lines(run.out, "");
    ASSERT_GE(lines.size(), 2u);
    // The line before the last closes the dialog. The last line starts with "failed:" and gives
    // the errors joined by " | ".
    EXPECT_EQ(lines[lines.size() - 2], "closed: choice 1");
    const std::string& last = lines.back();
    EXPECT_EQ(last.rfind(Utf8(u8"failed: ファイルコピーに関するエラーが発生しました。 ("), 0), 0u) << last;
    EXPECT_NE(last.find("KOV.TDA: cannot be copied to Q:\\Games\\KOV.TDA)"), std::string::npos) << last;
    EXPECT_NE(last.find(Utf8(u8" | インストール記録「Quenfold.QAF」を保存できませんでした。")), std::string::npos)
        << last;
}

// Each run is judged by its own errors: a choice that failed and left the dialog open does
// not fail the choice that closes it, and closing after a failed run fails.
TEST_F(SetupProgram, TheRunThatClosesTheDialogGivesTheStatus) {
    const std::string script = Utf8(u8R"(
SetInstallFolder "C:\Inst\"
AddChoice "Fails" "Fails"
AddChoice "Works" "Works"
Select
Fails:
Copy "GAME\missing.txt" ""
Select
Works:
Exit
)");
    // Choice 1 fails and shows its error, ok dismisses it, and choice 2 exits. The closing run had
    // no error, so the status is 0.
    ProgramResult r = Run(script, "1\nok\n2\n");
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;
    EXPECT_EQ(Lines(r.out, "failed:"), std::vector<std::string>{}) << r.out;
    // This time cancel closes the dialog right after the failed run, so that failure sets the
    // status to 1.
    r = Run(script, "1\nok\ncancel\n");
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_EQ(Lines(r.out, "closed:"), std::vector<std::string>{"closed: cancel"});
    const std::string missing = ViaZ(dist_) + "\\GAME\\missing.txt: not found";
    EXPECT_EQ(
        Lines(r.out, "failed:"),
        std::vector<std::string>{Utf8(u8"failed: ファイルコピーに関するエラーが発生しました。 (") + missing + ")"})
        << r.out;
    // A script that cannot run is a failure at the start.
    fs::remove(dist_ + "/Quenfold.QSD");
    r = RunSetup("");
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
    EXPECT_EQ(Lines(r.out, "closed:"), std::vector<std::string>{"closed: exit"});
    EXPECT_EQ(Lines(r.out, "failed:").size(), 1u) << r.out;
}

// A file whose name code page 932 cannot hold is never passed over: the copy stops there
// with its error, naming it; the files before it in name order are copied.
TEST_F(SetupProgram, ANameCodePage932CannotHoldFailsTheCopy) {
    // The second name puts the bad character in a folder name rather than a file name.
    for (const std::string& name : {Utf8(u8"GAME/café.txt"), Utf8(u8"GAME/naïve/a.txt")}) {
        SCOPED_TRACE(name);
        fs::remove_all(dist_ + "/GAME");
        fs::remove_all(Installed());
        WriteFile("GAME/a.txt", "a");
        WriteFile(name, "no code page 932 name");
        // a.txt sorts before the bad name and z.txt after it, so which of them exist shows where
        // the copy stopped.
        WriteFile("GAME/z.txt", "z");
        const ProgramResult r = Run(InstallScript("Message CopyResult\n"), "1\nok\nok\n");
        const std::vector<std::string> messages = Lines(r.out, "message:");
        ASSERT_EQ(messages.size(), 2u) << r.out;
        EXPECT_EQ(messages[0], Utf8(u8"message: エラー: ファイルコピーに関するエラーが発生しました。"));
        EXPECT_EQ(messages[1], Utf8(u8"message: Quenfold Information: ファイルコピーに関するエラーが発生しました。"));
        EXPECT_TRUE(fs::exists(Installed("a.txt")));
        EXPECT_FALSE(fs::exists(Installed("z.txt"))) << "the copy stopped at the name";
        const std::vector<std::string> failed = Lines(r.out, "failed:");
        ASSERT_EQ(failed.size(), 1u) << r.out;
        // The name in the failure line shows "?" for the character it cannot hold.
        EXPECT_NE(failed[0].find("?"), std::string::npos) << failed[0];
        EXPECT_NE(failed[0].find("code page 932"), std::string::npos) << failed[0];
        EXPECT_EQ(r.exitCode, 1);
    }
}

// A copy into the folder it copies, or into a folder inside it, fails at once with the copy
// error and makes nothing (it would copy its own copies deeper and deeper).
TEST_F(SetupProgram, ACopyIntoItsOwnSourceFailsAtOnce) {
    WriteFile("GAME/KOV.TDA", "archive");
    WriteFile("GAME/Data/pic.bmp", "BM");
    const std::string game = ViaZ(dist_) + "\\GAME";
    for (const std::string& folder :
         {game + "\\inst\\", game + "\\Data\\deeper\\inst", game + "\\", game + "\\DATA\\..\\x"}) {
        SCOPED_TRACE(folder);
        const ProgramResult r = Run(TypedFolderInstallScript(), "folder " + folder + "\n1\nok\nok\n");
        const std::vector<std::string> messages = Lines(r.out, "message:");
        ASSERT_EQ(messages.size(), 2u) << r.out;
        EXPECT_EQ(messages[0], Utf8(u8"message: エラー: ファイルコピーに関するエラーが発生しました。"));
        EXPECT_EQ(r.exitCode, 1);
        std::vector<std::string> tree;
        // The source tree is listed afterwards to show that no target folder was made inside it.
        for (const auto& entry : fs::recursive_directory_iterator(dist_ + "/GAME"))
            tree.push_back(entry.path().string());
        std::sort(tree.begin(), tree.end());
        EXPECT_EQ(tree, (std::vector<std::string>{dist_ + "/GAME/Data", dist_ + "/GAME/Data/pic.bmp",
                                                  dist_ + "/GAME/KOV.TDA"}))
            << "nothing was made";
    }
}

// At the terminal a failed install ends with its errors, and setup with 1.
TEST_F(SetupProgram, TerminalReportsAFailedInstall) {
    Assemble(kDefines + Utf8(u8R"(
SetInstallFolder "C:\Inst\"
AddChoice "Install" "Install"
Select
Install:
Copy "GAME\missing.txt" ""
Message "done"
Exit
)"),
             dist_ + "/Quenfold.QSD");
    TerminalSession setup(
        {"env", "XDG_DATA_HOME=" + xdg_, "XDG_CONFIG_HOME=" + xdg_, BuiltProgram("setup"), "--source", dist_});
    ASSERT_TRUE(setup.Started());
    // The copy of a missing file fails on the first choice. Its error box and the "done" message
    // each wait for Enter.
    ASSERT_TRUE(setup.WaitFor("number (OK) / folder / about / cancel: ")) << setup.Output();
    setup.Type("1");
    ASSERT_TRUE(setup.WaitFor(Utf8(u8"ファイルコピーに関するエラーが発生しました。"))) << setup.Output();
    ASSERT_TRUE(setup.WaitFor("(Enter: OK) ")) << setup.Output();
    setup.Type("");
    ASSERT_TRUE(setup.WaitFor("done")) << setup.Output();
    ASSERT_TRUE(setup.WaitFor("(Enter: OK) ")) << setup.Output();
    setup.Type("");
    // Only after the last message does the terminal report the failure, before setup exits with 1.
    ASSERT_TRUE(setup.WaitFor(Utf8(u8"The installation failed:\r\n  ファイルコピーに関するエラーが発生しました。 (")))
        << setup.Output();
    EXPECT_EQ(setup.WaitForExit(), 1) << setup.Output();
}

}  // namespace
