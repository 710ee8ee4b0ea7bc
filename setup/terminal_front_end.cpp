/*
 * Runs the setup dialog at a terminal. Prompts are printed to out_ and answers read from in_ with
 * Ask, which trims spaces and reports the end of input. Each wait repeats its prompt until a line
 * parses. At the end of input every wait gives its Cancel answer, and a message or about box
 * simply returns. The install folder field is shown above the choices and is changed in place by
 * "folder" answers. After the dialog closes, the program calls ReportFailures with the errors of
 * the last run.
 */
#include "setup/terminal_front_end.h"

#include <string>

#include "setup/answers.h"
#include "setup/dialog_texts.h"

TerminalFrontEnd::TerminalFrontEnd(FILE* in, FILE* out) : in_(in), out_(out) {}

bool TerminalFrontEnd::Ask(const char* prompt, std::string& line) {
    std::fprintf(out_, "%s", prompt);
    std::fflush(out_);
    const bool any = ReadAnswerLine(in_, line);
    // At the end of input the cursor is still on the prompt line, so a line break keeps the next
    // output on a line of its own.
    if (!any) std::fprintf(out_, "\n");
    while (!line.empty() && line.back() == ' ') line.pop_back();
    while (!line.empty() && line.front() == ' ') line.erase(0, 1);
    return any;
}

void TerminalFrontEnd::Block(std::string_view caption, std::string_view text) {
    std::fprintf(out_, "\n[ %s ]\n%s\n", DisplayText(caption).c_str(), DisplayText(text).c_str());
}

void TerminalFrontEnd::ShowMessage(std::string_view text, std::string_view caption) {
    Block(caption, text);
    std::string line;
    // Any line, or the end of input, closes the message.
    Ask("(Enter: OK) ", line);
}

void TerminalFrontEnd::SetTitle(std::string_view text) {
    std::fprintf(out_, "\n=== %s ===\n", DisplayText(text).c_str());
    std::fflush(out_);
}

OverwriteAnswer TerminalFrontEnd::AskOverwrite(const OverwriteQuestion& question) {
    Block(kOverwriteCaption, question.question);
    std::fprintf(out_, "%s\n  %s\n", DisplayText(kDestinationLabel).c_str(), DisplayText(question.destination).c_str());
    std::fprintf(out_, "%s\n  %s\n", DisplayText(kSourceLabel).c_str(), DisplayText(question.source).c_str());
    std::string line;
    // Lines that are none of the three answers are asked again.
    while (Ask("ok / skip / cancel: ", line)) {
        if (const std::optional<OverwriteAnswer> answer = ParseOverwriteAnswer(line)) return *answer;
    }
    return OverwriteAnswer::Cancel;
}

ChoiceAnswer TerminalFrontEnd::WaitForChoice(const std::vector<std::string>& choices, std::string& folderText) {
    ShowFolder(folderText);
    std::fprintf(out_, "%s\n", DisplayText(kMethodLabel).c_str());
    for (size_t i = 0; i < choices.size(); ++i) {
        std::fprintf(out_, "  %zu. %s\n", i + 1, DisplayText(choices[i]).c_str());
    }
    std::fprintf(out_, "  folder: change the install folder\n");
    std::fprintf(out_, "  about: %s\n", DisplayText(kAboutMenuItem).c_str());
    std::string line;
    while (Ask("number (OK) / folder / about / cancel: ", line)) {
        // A line that is neither a choice nor a folder answer just brings the prompt back, and the
        // list is not printed again.
        if (const std::optional<ChoiceAnswer> answer = ParseChoiceAnswer(line, choices)) return *answer;
        if (const std::optional<std::string_view> path = FolderAnswerPath(line)) ChangeFolder(*path, folderText);
    }
    return ChoiceAnswer{ChoiceAnswer::Kind::Cancel, -1};
}

void TerminalFrontEnd::ShowFolder(const std::string& folderText) {
    std::fprintf(out_, "\n%s\n  %s\n", DisplayText(kFolderLabel).c_str(), DisplayText(folderText).c_str());
}

void TerminalFrontEnd::ChangeFolder(std::string_view typed, std::string& folderText) {
    std::string line(typed);
    // A bare "folder" asks for the path. An empty reply, or the end of input, keeps the current
    // folder.
    if (line.empty()) {
        const std::string prompt = "new install folder (Enter keeps " + DisplayText(folderText) + "): ";
        if (!Ask(prompt.c_str(), line) || line.empty()) return;
    }
    std::string refusal;
    // A refused path leaves folderText unchanged and prints why.
    if (ParseFolderAnswer(line, folderText, refusal)) {
        ShowFolder(folderText);
    } else {
        std::fprintf(out_, "Refused: %s. The install folder stays %s\n", refusal.c_str(),
                     DisplayText(folderText).c_str());
    }
}

void TerminalFrontEnd::ShowAbout() {
    Block(kAboutCaption, kAboutVersion);
    std::string line;
    Ask("(Enter: OK) ", line);
}

// Prints nothing when the last run showed no errors.
void TerminalFrontEnd::ReportFailures(const std::vector<std::string>& failures) {
    if (failures.empty()) return;
    std::fprintf(out_, "\nThe installation failed:\n");
    for (const std::string& failure : failures) std::fprintf(out_, "  %s\n", DisplayText(failure).c_str());
    std::fflush(out_);
}
