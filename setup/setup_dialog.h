#pragma once
// The installer's main dialog, apart from how it is shown: it runs "Quenfold.QSD" until
// the script offers its choices (Select) or ends (Exit), lists the choices beside the
// install folder field, and runs the label of the one confirmed with OK the same way, with
// the field's folder as the install folder. After every statement the results of the last
// three statements are in the variables "_", "__" and "___".

#include <string>
#include <vector>

#include "setup/setup_script.h"
#include "setup/setup_window.h"

class SetupDialog {
public:
    // The results that are no list position, so that Cancel is told from the third choice.
    static constexpr int kEndedAtStart = -1;
    static constexpr int kCancelled = -2;

    explicit SetupDialog(SetupWindow& window);

    // Runs until the dialog closes: the list position whose run ended with Exit,
    // kCancelled, or kEndedAtStart when the script ended before offering choices. The
    // script's Failures are then those of the last run (the start, or the last choice run).
    int DoModal();

    enum class RunEnd { Select, Exit };
    // Runs statements until one gives "Select" or "Exit".
    RunEnd RunToSelect();
    // Opens and runs the main script; false when it ended with Exit.
    bool OnInitDialog();
    // OK with a list position (-1 for none): true when the choice's run ended with Exit.
    bool OnRunSelected(int selected);

    SetupScript& Script() { return script_; }
    const std::vector<std::string>& Failures() const { return script_.Failures(); }
    const std::vector<std::string>& ListedChoices() const { return listed_; }

private:
    SetupWindow& window_;
    SetupScript script_;
    std::vector<std::string> listed_;
    std::string folderText_;
};
