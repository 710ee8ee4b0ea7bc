#pragma once
// The script commands of the text panel: HOME (an empty page without ending the run), TEXT
// (a text layout with its font), STXT and WTXT (the panel opened or closed), STS (where
// glyphs go), STI (the panel's icon), HELP, BST and PROF (the help strip, the status line
// and the profile with their fonts), LOG (a line for the map's message log) and WHIC (a
// question with up to three answers in the panel).

#include <string_view>

#include "engine/script/command_family.h"
#include "engine/ui/text_panel_host.h"

class PanelCommands : public CommandFamily {
public:
    explicit PanelCommands(TextPanelHost& host) : host_(host) {}

    std::span<const CommandCode> Codes() const override;
    CommandResult Run(GameCommand& command) override;

private:
    void EmptyPage();
    void ShowTextLayout(GameCommand& command);
    void SwitchPanel(ArgumentCursor& args);
    void SetSurface(ArgumentCursor& args);
    void SetIcon(ArgumentCursor& args);
    // A layout of the help family, with its font text and the panel's antialiasing, read
    // next.
    void ShowHelpLayout(GameCommand& command, int32_t layout, bool animatedFrame, bool toggleAllowed,
                        std::string_view fontText);
    void AddLogLine(ArgumentCursor& args);
    void AskWhich(ArgumentCursor& args);

    TextPanelHost& host_;
};
