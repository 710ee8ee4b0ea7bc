/*
 * Serves the setup dialog from a file of answers and writes each thing it shows as one line on the
 * event stream. Every wait reads the next answer line through NextAnswer, which also numbers the
 * answers for the diagnostics on standard error. An answer that fits no question is reported there
 * and taken as the nearest harmless button. Texts pass through OneLine, so that an event never
 * spans lines. RecordOpen, RecordClose and RecordFailures are called by the program itself, around
 * and after DoModal.
 */
#include "setup/scripted_front_end.h"

#include "setup/answers.h"
#include "setup/dialog_texts.h"
#include "setup/setup_dialog.h"

namespace {

// Converts the text for display first, then replaces each line break, so "A\nB" becomes "A / B".
std::string OneLine(std::string_view cp932) {
    const std::string text = DisplayText(cp932);
    std::string line;
    for (char c : text) {
        if (c == '\n') {
            line += " / ";
        } else {
            line += c;
        }
    }
    return line;
}

}  // namespace

ScriptedFrontEnd::ScriptedFrontEnd(FILE* answers, FILE* events) : answers_(answers), events_(events) {}

bool ScriptedFrontEnd::NextAnswer(std::string& answer) {
    if (!ReadAnswerLine(answers_, answer)) return false;
    // Counts only the answers actually read, so the number in a diagnostic is the line's place
    // among the answers.
    ++answerNumber_;
    return true;
}

void ScriptedFrontEnd::Event(const std::string& line) {
    std::fprintf(events_, "%s\n", line.c_str());
    std::fflush(events_);
}

void ScriptedFrontEnd::ShowMessage(std::string_view text, std::string_view caption) {
    Event("message: " + OneLine(caption) + ": " + OneLine(text));
    std::string answer;
    // A message box has OK alone: any answer closes it, as running out does.
    if (NextAnswer(answer) && answer != "ok") {
        std::fprintf(stderr, "setup: answer %d (%s) closes a message box\n", answerNumber_, answer.c_str());
    }
}

void ScriptedFrontEnd::SetTitle(std::string_view text) { Event("title: " + OneLine(text)); }

OverwriteAnswer ScriptedFrontEnd::AskOverwrite(const OverwriteQuestion& question) {
    Event("question: " + OneLine(kOverwriteCaption) + ": " + OneLine(question.question) +
          " | destination: " + OneLine(question.destination) + " | source: " + OneLine(question.source));
    std::string answer;
    // Running out of answers cancels the copy, as closing the question would.
    if (!NextAnswer(answer)) return OverwriteAnswer::Cancel;
    if (const std::optional<OverwriteAnswer> parsed = ParseOverwriteAnswer(answer)) return *parsed;
    std::fprintf(stderr, "setup: answer %d (%s) is not ok, skip or cancel; taken as cancel\n", answerNumber_,
                 answer.c_str());
    return OverwriteAnswer::Cancel;
}

ChoiceAnswer ScriptedFrontEnd::WaitForChoice(const std::vector<std::string>& choices, std::string& folderText) {
    std::string line = "choices:";
    for (size_t i = 0; i < choices.size(); ++i) {
        line += (i == 0 ? " " : " | ") + std::to_string(i + 1) + ") " + OneLine(choices[i]);
    }
    Event(line);
    std::string answer;
    // Folder answers change the field and are followed by another answer, so a run of them is read
    // before one choice.
    while (NextAnswer(answer)) {
        if (const std::optional<ChoiceAnswer> parsed = ParseChoiceAnswer(answer, choices)) {
            // The folder is reported only for a real list position, because OK with nothing
            // selected runs nothing.
            if (parsed->kind == ChoiceAnswer::Kind::Run && parsed->selected >= 0)
                Event("folder: " + OneLine(folderText));
            return *parsed;
        }
        const std::optional<std::string_view> path = FolderAnswerPath(answer);
        if (!path) {
            std::fprintf(stderr, "setup: answer %d (%s) names no choice; OK with nothing selected\n", answerNumber_,
                         answer.c_str());
            // An unknown answer becomes OK with nothing selected, so the dialog shows its message
            // and waits again instead of stopping.
            return ChoiceAnswer{ChoiceAnswer::Kind::Run, -1};
        }
        std::string refusal;
        // A refused folder leaves folderText as it was, and the loop reads the next answer.
        if (!ParseFolderAnswer(*path, folderText, refusal)) {
            std::fprintf(stderr, "setup: answer %d (%s) is refused: %s; the install folder stays %s\n", answerNumber_,
                         answer.c_str(), refusal.c_str(), DisplayText(folderText).c_str());
        }
    }
    // With no answers left the dialog is cancelled.
    return ChoiceAnswer{ChoiceAnswer::Kind::Cancel, -1};
}

void ScriptedFrontEnd::ShowAbout() {
    Event("about: " + OneLine(kAboutCaption) + ": " + OneLine(kAboutVersion));
    std::string answer;
    // Whatever the answer is, it only closes the about box.
    NextAnswer(answer);
}

void ScriptedFrontEnd::RecordOpen(const ShellOpenRequest& request) {
    Event("open: " + OneLine(request.file) + " | folder: " + OneLine(request.directory));
}

void ScriptedFrontEnd::RecordClose(int dialogResult) {
    // The two negative results are checked before treating the value as a position.
    if (dialogResult == SetupDialog::kCancelled) {
        Event("closed: cancel");
    } else if (dialogResult == SetupDialog::kEndedAtStart) {
        Event("closed: exit");
    } else {
        // Adds one, so the number matches the one-based numbers of the choices event.
        Event("closed: choice " + std::to_string(dialogResult + 1));
    }
}

void ScriptedFrontEnd::RecordFailures(const std::vector<std::string>& failures) {
    if (failures.empty()) return;
    std::string line = "failed:";
    for (size_t i = 0; i < failures.size(); ++i) line += (i == 0 ? " " : " | ") + OneLine(failures[i]);
    Event(line);
}
