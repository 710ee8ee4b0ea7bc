// The compiled install script interpreter with the installer's commands on an input
// "Quenfold.QSD": run as the dialog runs it, to its choices and then each choice in turn,
// with the scripted front end answering, copying from a small source folder into the
// install folder, all inside the scratch folder. Each run is bounded in statements: a
// script may loop for ever, which the dialog leaves to the player's Cancel.

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "fuzz/fuzz_scratch.h"
#include "fuzz/fuzz_target.h"
#include "setup/scripted_front_end.h"
#include "setup/setup_script.h"

namespace {

constexpr int kStatementsPerRun = 20000;
constexpr size_t kChoicesRun = 3;
// The front end's answers, in turn to every message, question and choice list.
constexpr char kAnswers[] = "ok\nok\nskip\nok\ncancel\nok\nskip\nok\n";

class FileHandle {
public:
    explicit FileHandle(FILE* file) : file_(file) {}
    ~FileHandle() {
        if (file_) std::fclose(file_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    FILE* Get() const { return file_; }

private:
    FILE* file_;
};

// Runs statements until one gives "Select" or "Exit", as the dialog does; false on Exit
// or when the run is cut off.
bool RunToSelect(SetupScript& script) {
    for (int i = 0; i < kStatementsPerRun; ++i) {
        const std::optional<std::string> result = script.ExecuteStatement();
        script.SetVariable("___", script.GetVariable("__"));
        script.SetVariable("__", script.GetVariable("_"));
        script.SetVariable("_", result.value_or(std::string()));
        if (result == "Select") return true;
        if (result == "Exit") return false;
    }
    return false;
}

// Runs the main script to its choices, then each choice in turn, as the dialog would.
void RunDialog(SetupScript& script) {
    script.OpenScript("Quenfold.QSD");
    if (!RunToSelect(script)) return;
    // The dialog lists the choices once, with the install folder the script proposed.
    const std::vector<SetupScript::ChoicePair> listed = script.Choices();
    const std::string folder = script.InstallFolder();
    for (size_t choice = 0; choice < kChoicesRun && choice < listed.size(); ++choice) {
        script.SetInstallFolder(folder);
        script.Call(listed[choice].label, "");
        if (!RunToSelect(script)) return;
    }
}

}  // namespace

void FuzzInstallScript(std::string_view input) {
    if (!WriteScratchFile("Quenfold.QSD", input) || !WriteScratchFile("README.TXT", "read me\r\n") ||
        !WriteScratchFile("GAME/KOV.TDA", "game") || !WriteScratchFile("GAME/DATA/Save.TDA", "settings")) {
        return;
    }
    FileHandle answers(fmemopen(const_cast<char*>(kAnswers), sizeof kAnswers - 1, "r"));
    FileHandle events(std::fopen("/dev/null", "w"));
    if (!answers.Get() || !events.Get()) return;
    ScriptedFrontEnd frontEnd(answers.Get(), events.Get());
    // Documents are recorded, not opened, as the installer does with a scripted front end.
    SetShellOpenRecorder([&frontEnd](const ShellOpenRequest& request) { frontEnd.RecordOpen(request); });
    SetupScript script(frontEnd);
    RunDialog(script);
    SetShellOpenRecorder(nullptr);
}
