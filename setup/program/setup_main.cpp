// setup: the installer. Runs the install script "Quenfold.QSD" of the source folder (the
// current folder, or --source DIR) with a terminal front end, or with the answers of
// --answers FILE (also taken from standard input when it is no terminal). Ends with 0 when
// the last run (the start, or the choice that closed the dialog) showed no error, 1 when it
// did (the errors are listed last), 2 when it cannot start.

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "platform/shell_execute.h"
#include "setup/scripted_front_end.h"
#include "setup/setup_dialog.h"
#include "setup/terminal_front_end.h"

namespace {

constexpr int kExitInstalled = 0;
constexpr int kExitFailed = 1;
constexpr int kExitCannotStart = 2;

int Usage() {
    std::fprintf(stderr, "usage: setup [--answers FILE] [--source DIR]\n");
    return kExitCannotStart;
}

int ExitStatus(const SetupDialog& dialog) { return dialog.Failures().empty() ? kExitInstalled : kExitFailed; }

}  // namespace

int main(int argc, char** argv) {
    std::string answersPath, sourceFolder;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--answers" || arg == "--source") && i + 1 < argc) {
            (arg == "--answers" ? answersPath : sourceFolder) = argv[++i];
        } else {
            return Usage();
        }
    }
    FILE* answers = stdin;
    if (!answersPath.empty()) {
        answers = std::fopen(answersPath.c_str(), "rb");
        if (!answers) {
            std::fprintf(stderr, "setup: %s: %s\n", answersPath.c_str(), std::strerror(errno));
            return kExitCannotStart;
        }
    }
    if (!sourceFolder.empty() && chdir(sourceFolder.c_str()) != 0) {
        std::fprintf(stderr, "setup: %s: %s\n", sourceFolder.c_str(), std::strerror(errno));
        return kExitCannotStart;
    }

    if (answersPath.empty() && isatty(STDIN_FILENO)) {
        TerminalFrontEnd terminal(stdin, stdout);
        SetupDialog dialog(terminal);
        dialog.DoModal();
        terminal.ReportFailures(dialog.Failures());
        return ExitStatus(dialog);
    }
    ScriptedFrontEnd scripted(answers, stdout);
    SetShellOpenRecorder([&scripted](const ShellOpenRequest& request) { scripted.RecordOpen(request); });
    SetupDialog dialog(scripted);
    scripted.RecordClose(dialog.DoModal());
    scripted.RecordFailures(dialog.Failures());
    SetShellOpenRecorder(nullptr);
    if (answers != stdin) std::fclose(answers);
    return ExitStatus(dialog);
}
