#include "setup/setup_dialog.h"

#include "setup/dialog_texts.h"

SetupDialog::SetupDialog(SetupWindow& window) : window_(window), script_(window) {}

int SetupDialog::DoModal() {
    window_.SetTitle(kMainCaption);
    // An Exit before the choices closes the dialog: with no list there is nothing to wait for.
    if (!OnInitDialog()) return kEndedAtStart;
    for (;;) {
        const ChoiceAnswer answer = window_.WaitForChoice(listed_, folderText_);
        switch (answer.kind) {
        case ChoiceAnswer::Kind::Cancel: return kCancelled;
        case ChoiceAnswer::Kind::About: window_.ShowAbout(); break;
        case ChoiceAnswer::Kind::Run:
            if (OnRunSelected(answer.selected)) return answer.selected;
            break;
        }
    }
}

SetupDialog::RunEnd SetupDialog::RunToSelect() {
    for (;;) {
        const std::optional<std::string> result = script_.ExecuteStatement();
        script_.SetVariable("___", script_.GetVariable("__"));
        script_.SetVariable("__", script_.GetVariable("_"));
        script_.SetVariable("_", result.value_or(std::string()));
        if (result == "Select") return RunEnd::Select;
        if (result == "Exit") return RunEnd::Exit;
    }
}

bool SetupDialog::OnInitDialog() {
    script_.OpenScript("Quenfold.QSD");
    if (RunToSelect() == RunEnd::Exit) return false;
    // The list is filled once; choices added later stay in the script's array only.
    listed_.clear();
    for (const SetupScript::ChoicePair& choice : script_.Choices()) listed_.push_back(choice.text);
    folderText_ = script_.InstallFolder();
    return true;
}

bool SetupDialog::OnRunSelected(int selected) {
    script_.SetInstallFolder(folderText_);
    if (selected < 0 || selected >= static_cast<int>(listed_.size())) {
        window_.ShowMessage(kNothingSelected, kProgramName);
        return false;
    }
    // Each run is judged by its own errors.
    script_.ClearFailures();
    script_.Call(script_.Choices()[static_cast<size_t>(selected)].label, "");
    return RunToSelect() == RunEnd::Exit;
}
