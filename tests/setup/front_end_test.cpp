#include <cstdio>

#include "setup/answers.h"
#include "setup/terminal_front_end.h"
#include "tests/setup/script_fixture.h"

namespace {

// A stream holding text, read from its start.
FILE* StreamOf(const std::string& text) {
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    return f;
}

std::string StreamText(FILE* f) {
    std::rewind(f);
    std::string text;
    for (int c; (c = std::fgetc(f)) != EOF;) text += static_cast<char>(c);
    return text;
}

TEST(Answers, ChoiceAnswers) {
    const std::vector<std::string> choices = {"Install", IconvToCp932(Utf8(u8"説明書")), "2"};
    struct Case {
        std::string answer;
        std::optional<ChoiceAnswer::Kind> kind;
        int selected;
    };
    const Case cases[] = {
        {"1", ChoiceAnswer::kRun, 0},          {"3", ChoiceAnswer::kRun, 2},
        {"4", ChoiceAnswer::kRun, -1},         {"0", ChoiceAnswer::kRun, -1},
        {"Install", ChoiceAnswer::kRun, 0},    {Utf8(u8"説明書"), ChoiceAnswer::kRun, 1},
        {"install", std::nullopt, -1},         {"ok", ChoiceAnswer::kRun, -1},
        {"cancel", ChoiceAnswer::kCancel, -1}, {"about", ChoiceAnswer::kAbout, -1},
        {"99999999999999", std::nullopt, -1},  {"", std::nullopt, -1},
    };
    for (const Case& c : cases) {
        const std::optional<ChoiceAnswer> answer = ParseChoiceAnswer(c.answer, choices);
        ASSERT_EQ(answer.has_value(), c.kind.has_value()) << c.answer;
        if (!answer) continue;
        EXPECT_EQ(answer->kind, *c.kind) << c.answer;
        if (answer->kind == ChoiceAnswer::kRun) {
            EXPECT_EQ(answer->selected, c.selected) << c.answer;
        }
    }
    EXPECT_EQ(ParseOverwriteAnswer("skip"), OverwriteAnswer::kSkip);
    EXPECT_EQ(ParseOverwriteAnswer("OK"), std::nullopt);
}

TEST(TerminalFrontEnd, ListsChoicesAndRepromptsUntilAnAnswerFits) {
    FILE* in = StreamOf("what\r\n 2 \n");
    FILE* out = std::tmpfile();
    TerminalFrontEnd terminal(in, out);
    const ChoiceAnswer answer = terminal.WaitForChoice({"Install", IconvToCp932(Utf8(u8"終了"))});
    EXPECT_EQ(answer.kind, ChoiceAnswer::kRun);
    EXPECT_EQ(answer.selected, 1);
    const std::string shown = StreamText(out);
    EXPECT_NE(shown.find(Utf8(u8"Method: 希望するものを選んで下さい")), std::string::npos) << shown;
    EXPECT_NE(shown.find(Utf8(u8"  2. 終了\n")), std::string::npos) << shown;
    std::fclose(in);
    std::fclose(out);
}

TEST(TerminalFrontEnd, EndOfInputIsCancel) {
    FILE* in = StreamOf("maybe\n");
    FILE* out = std::tmpfile();
    TerminalFrontEnd terminal(in, out);
    OverwriteQuestion question{IconvToCp932(Utf8(u8"上書きしてよろしいですか？")), "d\r\nC:\\a", "s\r\nZ:\\b"};
    EXPECT_EQ(terminal.AskOverwrite(question), OverwriteAnswer::kCancel);
    EXPECT_EQ(terminal.WaitForChoice({"x"}).kind, ChoiceAnswer::kCancel);
    const std::string shown = StreamText(out);
    EXPECT_NE(shown.find(Utf8(u8"File Copy: ファイルのコピー")), std::string::npos) << shown;
    EXPECT_NE(shown.find("d\nC:\\a"), std::string::npos) << shown;
    std::fclose(in);
    std::fclose(out);
}

}  // namespace
