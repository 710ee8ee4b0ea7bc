#pragma once
// The front end for a person at a terminal: the install folder and the choices as a
// numbered list, messages and questions as blocks of text, answers typed as lines. The
// end of input is Cancel.

#include <cstdio>

#include "setup/setup_window.h"

class TerminalFrontEnd : public SetupWindow {
public:
    TerminalFrontEnd(FILE* in, FILE* out);

    void ShowMessage(std::string_view text, std::string_view caption) override;
    void SetTitle(std::string_view text) override;
    OverwriteAnswer AskOverwrite(const OverwriteQuestion& question) override;
    ChoiceAnswer WaitForChoice(const std::vector<std::string>& choices, std::string& folderText) override;
    void ShowAbout() override;

    // After the dialog closed: the errors that failed its last run, if any.
    void ReportFailures(const std::vector<std::string>& failures);

private:
    // Prints the prompt and reads one line; false at the end of input.
    bool Ask(const char* prompt, std::string& line);
    void Block(std::string_view caption, std::string_view text);
    void ShowFolder(const std::string& folderText);
    // Takes the typed folder into folderText, asking for it when typed is empty (Enter then
    // keeps the folder); a refused folder is said why and kept as it was.
    void ChangeFolder(std::string_view typed, std::string& folderText);

    FILE* in_;
    FILE* out_;
};
