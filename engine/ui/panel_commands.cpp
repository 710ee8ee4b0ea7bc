#include "engine/ui/panel_commands.h"

#include <string>
#include <utility>

#include "engine/script/script_engine.h"
#include "engine/ui/dialog_panel.h"

namespace {

constexpr CommandCode kCodes[] = {
    CodeOf("HOME"), CodeOf("TEXT"), CodeOf("STXT"), CodeOf("WTXT"), CodeOf("STS"),  CodeOf("STI"),
    CodeOf("HELP"), CodeOf("BST"),  CodeOf("PROF"), CodeOf("LOG"),  CodeOf("WHIC"),
};

// The layouts of the help family.
constexpr int32_t kHelpStrip = -1;
constexpr int32_t kProfile = -2;
constexpr int32_t kStatusLine = -3;

// The layouts whose font text differs from the plain one.
constexpr int32_t kFullPage = 3;
constexpr int32_t kMessageLayout = 2;  // its toggle is allowed unless TEXT says otherwise
constexpr int32_t kMapMessage = 6;     // always allows the toggle

// STXT's switches (-1 closes as 0 does).
constexpr int32_t kCloseAnimated = 0;
constexpr int32_t kOpenAnimated = 1;
constexpr int32_t kCloseAtOnce = 2;
constexpr int32_t kMarkOpen = 16;
constexpr int32_t kMarkClosed = 17;

constexpr char kFullPageFont[] = "<FONT 'ＭＳ ゴシック' 24 24><HOME><COLOR FFFFFF>";
constexpr char kDarkFont[] = "<FONT 'ＭＳ ゴシック' 20 20><HOME><COLOR 101010>";
constexpr char kPlainFont[] = "<FONT 'ＭＳ ゴシック' 18 18><HOME><COLOR FFFFFF>";
constexpr char kHelpFont[] = "<FONT 'ＭＳ ゴシック' 14 14><COLOR F0F0F0><HOME>";
constexpr char kInformationFont[] = "<FONT 'ＭＳ ゴシック' 20 20><HOME>";

constexpr int32_t kPanelSurfaces = 1;

// The font text a text layout starts with.
const char* LayoutFont(int32_t layout) {
    switch (layout) {
    case kFullPage: return kFullPageFont;
    case kMapMessage:
    case 11:
    case 12:
    case 13:
    case 51:
    case 52:
    case 53: return kDarkFont;
    default: return kPlainFont;
    }
}

}  // namespace

std::span<const CommandCode> PanelCommands::Codes() const { return kCodes; }

CommandResult PanelCommands::Run(GameCommand& command) {
    ArgumentCursor& args = command.args;
    switch (command.code) {
    case CodeOf("HOME"): EmptyPage(); break;
    case CodeOf("TEXT"): ShowTextLayout(command); break;
    case CodeOf("STXT"): SwitchPanel(args); break;
    case CodeOf("WTXT"): host_.Panel().open = true; break;
    case CodeOf("STS"): SetSurface(args); break;
    case CodeOf("STI"): SetIcon(args); break;
    case CodeOf("HELP"): {
        int32_t framed = 1;
        args.ReadIntArg(framed);
        ShowHelpLayout(command, kHelpStrip, framed != 0, false, kHelpFont);
        break;
    }
    case CodeOf("BST"): ShowHelpLayout(command, kStatusLine, false, true, kInformationFont); break;
    case CodeOf("PROF"): ShowHelpLayout(command, kProfile, false, true, kInformationFont); break;
    case CodeOf("LOG"): AddLogLine(args); break;
    case CodeOf("WHIC"): AskWhich(args); break;
    default: return CommandResult::NotAnswered;
    }
    return CommandResult::EndStep;
}

// HOME: the panel's page is cleared and the pen goes home, but the run goes on (the page
// break a home sets is taken back).
void PanelCommands::EmptyPage() {
    host_.ClearPage();
    ScriptEngine& script = host_.Script();
    script.Home();
    script.SetStatus(script.Status() & ~kStatusPageBreak);
}

// TEXT [layout [frame [toggle]]]: frame 0 plain, 1 animated, 2 animated but opened at once.
// The toggle's default follows the layout as written (allowed for 2), before a negative
// layout stands for the saved one with its own frame.
void PanelCommands::ShowTextLayout(GameCommand& command) {
    ArgumentCursor& args = command.args;
    int32_t layout = -1;
    int32_t frame = 1;
    args.ReadIntArg(layout);
    args.ReadIntArg(frame);
    int32_t toggle = layout == kMessageLayout ? 1 : 0;
    args.ReadIntArg(toggle);
    if (layout < 0) {
        layout = host_.SavedLayoutId();
        frame = host_.SavedLayoutAnimated() ? 1 : 0;
    }
    host_.SetTextLayout(layout, frame != 0, toggle != 0 || layout == kMapMessage, frame == 2);
    const std::string& antialias = frame != 0 ? host_.PanelAntialiasText() : host_.PlainAntialiasText();
    command.tag.text.Prepend(std::string(LayoutFont(layout)) + antialias);
}

// STXT [n]: the panel closes (0, -1) or opens (1) with its animation, closes at once with
// every tile gone (2), or is only marked open (16) or closed (17). The text runs on afresh.
void PanelCommands::SwitchPanel(ArgumentCursor& args) {
    int32_t n = kCloseAnimated;
    args.ReadIntArg(n);
    DialogPanel& panel = host_.Panel();
    switch (n) {
    case -1:
    case kCloseAnimated: panel.Close(false); break;
    case kOpenAnimated: panel.Open(false); break;
    case kCloseAtOnce:
        panel.Close(true);
        panel.tileFade.HideAll();
        break;
    case kMarkOpen: panel.open = true; break;
    case kMarkClosed: panel.open = false; break;
    default: break;
    }
    host_.Script().SetStepCredit(0.0);
}

// STS [n]: a surface of the panel (it has one), and glyphs go to its text surface again.
void PanelCommands::SetSurface(ArgumentCursor& args) {
    int32_t n = 0;
    args.ReadIntArg(n);
    DialogPanel& panel = host_.Panel();
    if (n >= 0 && n < kPanelSurfaces) panel.surfaceIndex = n;
    host_.DrawIntoPanel();
}

// STI [n]: n becomes the icon and the icon shown before is kept; a negative n brings the
// kept one back (the two change places).
void PanelCommands::SetIcon(ArgumentCursor& args) {
    int32_t icon = 0;
    args.ReadIntArg(icon);
    DialogPanel& panel = host_.Panel();
    if (icon >= 0) {
        panel.previousIcon = panel.icon;
        panel.icon = icon;
    } else {
        std::swap(panel.icon, panel.previousIcon);
    }
}

void PanelCommands::ShowHelpLayout(GameCommand& command, int32_t layout, bool animatedFrame, bool toggleAllowed,
                                   std::string_view fontText) {
    host_.SetTextLayout(layout, animatedFrame, toggleAllowed, false);
    command.tag.text.Prepend(std::string(fontText) + host_.PanelAntialiasText());
}

// LOG [n] text: a line for the map's message log.
void PanelCommands::AddLogLine(ArgumentCursor& args) {
    int32_t n = 0;
    std::string text;
    args.ReadIntArg(n);
    args.ReadStringArg(text);
    host_.AddLogLine(n, text);
}

// WHIC question label0 answer0 label1 answer1 label2 answer2: the question and the answers
// go into "WHICH" and "WHICH0".."WHICH2", the labels answer them (a missing label keeps the
// one before, a missing answer repeats the text read before it), and the which panel shows
// the answers given. Without one it opens nothing.
void PanelCommands::AskWhich(ArgumentCursor& args) {
    std::string text;
    args.ReadStringArg(text);
    ScriptEngine& script = host_.Script();
    script.SetStr("WHICH", text);
    int32_t answers = 0;
    for (int i = 0; i < TextPanelHost::kWhichAnswers; ++i) {
        args.ReadStringArg(host_.ChoiceLabel(i));
        if (args.ReadStringArg(text)) ++answers;
        script.SetStr("WHICH" + std::to_string(i), text);
    }
    host_.ShowWhichPanel(answers);
}
