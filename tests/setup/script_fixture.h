#pragma once
// Helpers for the installer tests: install scripts assembled by kovtool from UTF-8 text,
// a temporary source folder made current, and a window that records what it is asked.

#include <unistd.h>

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "setup/setup_window.h"
#include "tests/support/file_system_paths.h"
#include "tests/support/test_support.h"

// UTF-8 text from a u8 literal (narrow literals are code page 932 here).
inline std::string Utf8(const char8_t* text) { return std::string(reinterpret_cast<const char*>(text)); }

// The keywords of the installer's commands, bound as the demonstration script binds them.
inline const std::string kDefines = Utf8(u8R"(
define Exit 0x10000003
define Select 0x10000201
define AddChoice 0x10000202
define SaveRecord 0x10000301
define SetInstallFolder 0x10000401
define Message 0x10000402
define Title 0x10000403
define RegRead 0x10000501
define Append 0x10000601
define Open 0x10000101
define Copy 0x10000102
define Goto 0x10000001
define Return 0x10000002
define Call 21
define Set 23
define If 24
define Eval 26
define Cal 27
define IfString 28
)");

// A statement of a keyword alone, as a .bytes line: the assembler refuses a keyword that
// no define binds, while a script may hold one (ASCII names).
inline std::string RawKeywordStatement(const std::string& keyword) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string line = ".bytes 00";
    for (const unsigned char byte : std::string(1, static_cast<char>(keyword.size())) + keyword) {
        line += ' ';
        line += kHex[byte >> 4];
        line += kHex[byte & 15];
    }
    return line + "\n";
}

// Assembles UTF-8 source text into hostPath with kovtool; fails the test when it cannot.
inline void Assemble(const std::string& source, const std::string& hostPath) {
    const std::string sourcePath = hostPath + ".txt";
    ASSERT_TRUE(WriteFileBytes(sourcePath, source));
    const ProgramResult r = RunProgram({BuiltProgram("kovtool"), "qsd", "asm", sourcePath, hostPath});
    ASSERT_EQ(r.exitCode, 0) << r.err;
}

// A window that records every call and answers from queues (Cancel when they are empty).
class RecordingWindow : public SetupWindow {
public:
    void ShowMessage(std::string_view text, std::string_view caption) override {
        messages.push_back(std::string(caption) + ": " + std::string(text));
    }
    void SetTitle(std::string_view text) override { titles.emplace_back(text); }
    OverwriteAnswer AskOverwrite(const OverwriteQuestion& question) override {
        questions.push_back(question);
        if (overwriteAnswers.empty()) return OverwriteAnswer::Cancel;
        const OverwriteAnswer answer = overwriteAnswers.front();
        overwriteAnswers.pop_front();
        return answer;
    }
    ChoiceAnswer WaitForChoice(const std::vector<std::string>& choices, std::string&) override {
        shownLists.push_back(choices);
        if (choiceAnswers.empty()) return ChoiceAnswer{ChoiceAnswer::Kind::Cancel, -1};
        const ChoiceAnswer answer = choiceAnswers.front();
        choiceAnswers.pop_front();
        return answer;
    }
    void ShowAbout() override { ++aboutShown; }

    std::vector<std::string> messages;
    std::vector<std::string> titles;
    std::vector<OverwriteQuestion> questions;
    std::vector<std::vector<std::string>> shownLists;
    std::deque<OverwriteAnswer> overwriteAnswers;
    std::deque<ChoiceAnswer> choiceAnswers;
    int aboutShown = 0;
};

// A temporary folder made the current folder for the test's length.
class InFolder {
public:
    InFolder() {
        char* old = getcwd(nullptr, 0);
        previous_ = old ? old : "/";
        free(old);
        EXPECT_EQ(chdir(dir_.Path().c_str()), 0);
    }
    ~InFolder() { (void)!chdir(previous_.c_str()); }
    const TempDir& Dir() const { return dir_; }

private:
    TempDir dir_;
    std::string previous_;
};
