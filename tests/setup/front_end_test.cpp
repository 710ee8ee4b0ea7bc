/*
 * Tests how typed answers are understood and how the terminal front end talks to the user. Choice
 * answers can be a 1-based number, an exact choice name or one of the keywords ok, cancel and
 * about. Folder answers are typed drive paths or host paths, which become code-page-932 folders in
 * the form scripts use, or a refusal. TerminalFrontEnd reads one line at a time from its input
 * stream and writes menus and prompts to its output stream. It asks again on an answer that does
 * not fit, and it treats end of input as Cancel.
 */
#include <cstdio>

#include "setup/answers.h"
#include "setup/terminal_front_end.h"
#include "tests/setup/script_fixture.h"

namespace {

// A stream holding text, read from its start.
FILE* StreamOf(const std::string& text) {
    // The data is written and the stream rewound, so the front end reads from the first byte.
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

std::string StreamText(FILE* f) {
    // Writing left the position at the end, so the stream is rewound before everything shown is
    // read back.
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(Answers, ChoiceAnswers) {
    // Choices are held in code page 932, while typed answers arrive as UTF-8.
    const std::vector<std::string> choices = {"Install", IconvToCp932(Utf8(u8"説明書")), "2"};
    using Kind = ChoiceAnswer::Kind;
    struct Case {
        std::string answer;
        std::optional<Kind> kind;
        int selected;
    };
    // Numbers out of range, such as "4" and "0", still give Run, but with -1 selected. Names match
    // exactly, so "install" fits nothing, while a number too large to read gives no answer.
    const Case cases[] = {
        {"1", Kind::Run, 0},
        {"3", Kind::Run, 2},
        {"4", Kind::Run, -1},
        {"0", Kind::Run, -1},
        {"Install", Kind::Run, 0},
        {Utf8(u8"説明書"), Kind::Run, 1},
        {"install", std::nullopt, -1},
        {"ok", Kind::Run, -1},
        {"cancel", Kind::Cancel, -1},
        {"about", Kind::About, -1},
        {"99999999999999", std::nullopt, -1},
        {"", std::nullopt, -1},
    };
    for (const Case& c : cases) {
        const std::optional<ChoiceAnswer> answer = ParseChoiceAnswer(c.answer, choices);
        ASSERT_EQ(answer.has_value(), c.kind.has_value()) << c.answer;
        if (!answer) continue;
        EXPECT_EQ(answer->kind, *c.kind) << c.answer;
        if (answer->kind == ChoiceAnswer::Kind::Run) {
            EXPECT_EQ(answer->selected, c.selected) << c.answer;
        }
    }
    EXPECT_EQ(ParseOverwriteAnswer("skip"), OverwriteAnswer::Skip);
    // "OK" is not an overwrite answer.
    EXPECT_EQ(ParseOverwriteAnswer("OK"), std::nullopt);
}

TEST(Answers, FolderAnswers) {
    EXPECT_EQ(FolderAnswerPath("folder C:\\a b"), "C:\\a b");
    // A bare "folder" gives an empty path rather than no answer. Spaces around the path are
    // dropped, and "folders" is not the keyword.
    EXPECT_EQ(FolderAnswerPath("folder"), "");
    EXPECT_EQ(FolderAnswerPath("folder   "), "");
    EXPECT_EQ(FolderAnswerPath("folder  C:\\a b  "), "C:\\a b");
    EXPECT_EQ(FolderAnswerPath("folders C:\\a"), std::nullopt);
    EXPECT_EQ(FolderAnswerPath("1"), std::nullopt);
}

TEST(Answers, TypedFoldersTakeTheFormScriptsUse) {
    TempDir data;
    // These variables hold only for the test's scope. They place the C: drive under the data
    // folder and map E: to the same folder.
    const ScopedEnv dataHome("XDG_DATA_HOME", data.Path());
    const ScopedEnv driveE("KOV_DRIVE_E", data.Path());
    const struct {
        std::string typed;
        std::string folder;  // UTF-8
    } accepted[] = {
        {"C:\\Games", "C:\\Games\\"},
        {"c:/Games//Moon/", "C:\\Games\\Moon\\"},
        {"C:\\", "C:\\"},
        {"E:\\x", "E:\\x\\"},
        // "表" ends with the byte 0x5C in code page 932, which is no separator: a closing
        // one is added after it, and a real one after it is kept.
        {Utf8(u8"C:\\表"), Utf8(u8"C:\\表\\")},
        {Utf8(u8"C:\\表\\ゲーム\\"), Utf8(u8"C:\\表\\ゲーム\\")},
        // Host paths take the drive whose folder holds them most closely.
        {"/tmp/x y", "Z:\\tmp\\x y\\"},
        {data.Path() + "/moonwhistle/drive_c/Games", "C:\\Games\\"},
    };
    for (const auto& c : accepted) {
        // The folder is given a value first so that the check shows a successful parse replaces
        // it.
        std::string folder = "old", refusal;
        EXPECT_TRUE(ParseFolderAnswer(c.typed, folder, refusal)) << c.typed << ": " << refusal;
        EXPECT_EQ(folder, IconvToCp932(c.folder)) << c.typed;
    }

    // An empty KOV_DRIVE_Q leaves Q: standing for no folder.
    const ScopedEnv driveQ("KOV_DRIVE_Q", "");
    const struct {
        std::string typed;
        std::string why;
    } refused[] = {
        {"", "no folder was given"},
        {std::string("C:\\a\0b", 6), "NUL byte"},
        {"C:\\a\x1b[D", "control character 0x1B"},
        {Utf8(u8"C:\\😀"), "code page 932"},
        {"C:\\\xff", "code page 932"},
        {"Games", "needs a drive letter"},
        {"C:Games", "needs a drive letter"},
        {"\\\\server\\share", "needs a drive letter"},
        {"q:\\x", "drive Q: stands for no folder (KOV_DRIVE_Q can name one)"},
    };
    for (const auto& c : refused) {
        std::string folder = "C:\\Old\\", refusal;
        EXPECT_FALSE(ParseFolderAnswer(c.typed, folder, refusal)) << c.typed;
        EXPECT_NE(refusal.find(c.why), std::string::npos) << c.typed << ": " << refusal;
        // A refusal must name its reason and leave the folder exactly as it was.
        EXPECT_EQ(folder, "C:\\Old\\") << c.typed;
    }
}

TEST(TerminalFrontEnd, ChangesTheFolderAndRefusesBadOnes) {
    const ScopedEnv driveQ("KOV_DRIVE_Q", "");
    // The lines trace as follows. "folder" asks for a path and "Q:\x" is refused. "folder
    // c:/Games" changes the folder in one line. "folder" followed by an empty line keeps
    // C:\Games\. The last "folder" then meets the end of input.
    FILE* in = StreamOf("folder\nQ:\\x\nfolder c:/Games\nfolder\n\nfolder\n");
    FILE* out = std::tmpfile();
    TerminalFrontEnd terminal(in, out);
    std::string folder = "C:\\Old\\";
    // The input ends while the folder is asked for: the folder stays and the list cancels.
    EXPECT_EQ(terminal.WaitForChoice({"Install"}, folder).kind, ChoiceAnswer::Kind::Cancel);
    EXPECT_EQ(folder, "C:\\Games\\");
    const std::string shown = StreamText(out);
    const std::string expected[] = {
        Utf8(u8"Install Folder: インストール先フォルダ\n  C:\\Old\\\n"),
        "  folder: change the install folder\n",
        "new install folder (Enter keeps C:\\Old\\): ",
        "Refused: drive Q: stands for no folder (KOV_DRIVE_Q can name one). The install folder stays C:\\Old\\\n",
        Utf8(u8"Install Folder: インストール先フォルダ\n  C:\\Games\\\n"),
        "new install folder (Enter keeps C:\\Games\\): ",
        "new install folder (Enter keeps C:\\Games\\): ",
    };
    // Each fragment is searched for after the end of the previous match, so the output must hold
    // them in this order.
    size_t at = 0;
    for (const std::string& text : expected) {
        const size_t found = shown.find(text, at);
        ASSERT_NE(found, std::string::npos) << "missing in order: " << text << "\n" << shown;
        at = found + text.size();
    }
    std::fclose(in);
    std::fclose(out);
}

TEST(TerminalFrontEnd, ListsChoicesAndRepromptsUntilAnAnswerFits) {
    // "what" fits no answer, so the list is shown again. The CR is dropped and the spaces around "
    // 2 " are trimmed, giving 2, which is index 1.
    FILE* in = StreamOf("what\r\n 2 \n");
    FILE* out = std::tmpfile();
    TerminalFrontEnd terminal(in, out);
    std::string folder = "C:\\Old\\";
    const ChoiceAnswer answer = terminal.WaitForChoice({"Install", IconvToCp932(Utf8(u8"終了"))}, folder);
    EXPECT_EQ(answer.kind, ChoiceAnswer::Kind::Run);
    EXPECT_EQ(answer.selected, 1);
    const std::string shown = StreamText(out);
    EXPECT_NE(shown.find(Utf8(u8"Method: 希望するものを選んで下さい")), std::string::npos) << shown;
    // Choices are numbered from 1 and shown in UTF-8.
    EXPECT_NE(shown.find(Utf8(u8"  2. 終了\n")), std::string::npos) << shown;
    EXPECT_NE(shown.find(Utf8(u8"Install Folder: インストール先フォルダ\n  C:\\Old\\\n")), std::string::npos) << shown;
    EXPECT_EQ(folder, "C:\\Old\\");
    std::fclose(in);
    std::fclose(out);
}

TEST(TerminalFrontEnd, EndOfInputIsCancel) {
    FILE* in = StreamOf("maybe\n");
    FILE* out = std::tmpfile();
    TerminalFrontEnd terminal(in, out);
    OverwriteQuestion question{IconvToCp932(Utf8(u8"上書きしてよろしいですか？")), "d\r\nC:\\a", "s\r\nZ:\\b"};
    // "maybe" is not an overwrite answer, so the question is asked again. The input then ends,
    // giving Cancel.
    EXPECT_EQ(terminal.AskOverwrite(question), OverwriteAnswer::Cancel);
    std::string folder;
    // Once the input has ended, the choice list cancels at once.
    EXPECT_EQ(terminal.WaitForChoice({"x"}, folder).kind, ChoiceAnswer::Kind::Cancel);
    const std::string shown = StreamText(out);
    EXPECT_NE(shown.find(Utf8(u8"File Copy: ファイルのコピー")), std::string::npos) << shown;
    // CRLF inside the question's paths is shown as a plain LF.
    EXPECT_NE(shown.find("d\nC:\\a"), std::string::npos) << shown;
    std::fclose(in);
    std::fclose(out);
}

}  // namespace
