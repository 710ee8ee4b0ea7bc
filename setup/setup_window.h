#pragma once
// What the install commands and the main dialog need of the window that shows them: a
// front end (terminal or scripted) implements it.

#include <string>
#include <string_view>
#include <vector>

// The overwrite question's three texts (the caption and labels are fixed).
struct OverwriteQuestion {
    std::string question;
    std::string destination;  // "time (size Bytes)\r\npath" of the file that is there
    std::string source;       // the same for the file that would replace it
};

// The buttons of the overwrite question, by their dialog results.
enum class OverwriteAnswer { Ok = 1, Cancel = 2, Skip = 3 };

// The main dialog's answer while it shows the choice list.
struct ChoiceAnswer {
    enum class Kind { Run, Cancel, About } kind = Kind::Cancel;
    int selected = -1;  // with Run: the list position, or -1 for OK with nothing selected
};

class SetupWindow {
public:
    virtual ~SetupWindow() = default;

    // A message box with an OK button; returns when it is closed.
    virtual void ShowMessage(std::string_view text, std::string_view caption) = 0;
    virtual void SetTitle(std::string_view text) = 0;
    virtual OverwriteAnswer AskOverwrite(const OverwriteQuestion& question) = 0;
    // Shows the list beside the install folder field and waits for OK (with the selected
    // position), Cancel or the about item. The user may change folderText (code page 932)
    // before OK; the dialog reads it when a choice runs.
    virtual ChoiceAnswer WaitForChoice(const std::vector<std::string>& choices, std::string& folderText) = 0;
    // The about box; returns when it is closed.
    virtual void ShowAbout() = 0;
};
