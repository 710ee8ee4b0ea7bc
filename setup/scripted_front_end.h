#pragma once
// The front end for tests and unattended runs: answers come one a line from a file, in
// order, whenever the dialog waits; when they run out it acts as Cancel. "folder PATH"
// answers before a choice's answer fill the install folder field. Every event (title,
// choices shown, the install folder when a choice runs, messages, questions, the about
// box, documents opened, the close, and last the errors that failed the run) is one UTF-8
// line on the event stream, line breaks in texts shown as " / ".

#include <cstdio>
#include <string>

#include "platform/shell_execute.h"
#include "setup/setup_window.h"

class ScriptedFrontEnd : public SetupWindow {
public:
    ScriptedFrontEnd(FILE* answers, FILE* events);

    void ShowMessage(std::string_view text, std::string_view caption) override;
    void SetTitle(std::string_view text) override;
    OverwriteAnswer AskOverwrite(const OverwriteQuestion& question) override;
    ChoiceAnswer WaitForChoice(const std::vector<std::string>& choices, std::string& folderText) override;
    void ShowAbout() override;

    // A document the dialog would open (documents are recorded, not opened).
    void RecordOpen(const ShellOpenRequest& request);
    // How the dialog closed (its DoModal result).
    void RecordClose(int dialogResult);
    // "failed: ERROR | ERROR ..." when the run that closed the dialog showed errors.
    void RecordFailures(const std::vector<std::string>& failures);

private:
    // The next answer, or none when they have run out.
    bool NextAnswer(std::string& answer);
    void Event(const std::string& line);

    FILE* answers_;
    FILE* events_;
    int answerNumber_ = 0;
};
