// kovtool script run: runs a script headless and prints what it hands to layout, or with
// --layout draws it onto a memory surface and lists what the layout drew.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/script/recording_layout.h"
#include "engine/script/script_engine.h"
#include "engine/script/variable_listing.h"
#include "platform/text_coding.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/layout_session.h"
#include "tools/kovtool/script_options.h"
#include "tools/kovtool/subcommand.h"
#include "tools/kovtool/tool_script_engine.h"

namespace {

constexpr const char* kUsage =
    "  kovtool script run SCRIPT [--label LABEL] [--budget N] [--runs N] [--vars]\n"
    "          [--layout [--size W,H] [--rect L,T,R,B] [--depth 8|15|16|24|32] [--fill HEX]\n"
    "                    [--line-start base|engine] [--no-mmx] [--no-cache]]\n";

struct ScriptRunOptions {
    std::string script;
    RunOptions run;
    bool vars = false;
    bool layout = false;
    bool layoutOptionSeen = false;
    LayoutOptions layoutOptions;
};

// False (usage) on a word it does not know, a bad value, or a layout option without
// --layout.
bool ParseOptions(const std::vector<std::string>& args, ScriptRunOptions& options) {
    if (args.size() < 2 || args[0] != "run") return false;
    options.script = args[1];
    for (size_t i = 2; i < args.size(); ++i) {
        if (args[i] == "--vars") {
            options.vars = true;
            continue;
        }
        if (args[i] == "--layout") {
            options.layout = true;
            continue;
        }
        OptionParse parsed = ParseRunOption(args, i, options.run);
        if (parsed == OptionParse::NotMine) {
            parsed = ParseLayoutOption(args, i, options.layoutOptions);
            options.layoutOptionSeen = options.layoutOptionSeen || parsed == OptionParse::Taken;
        }
        if (parsed != OptionParse::Taken) return false;
    }
    return options.layout || !options.layoutOptionSeen;
}

// Prints the recorded characters in UTF-8: a line feed or BR ends a line, a new page ends
// the line it finds open (an empty page prints nothing). Returns whether the printed text
// now ends inside a line, given whether it did before.
bool PrintEvents(RecordingLayout& layout, bool lineOpen) {
    std::string out;
    for (const RecordingLayout::Event& event : layout.Events()) {
        switch (event.kind) {
        case RecordingLayout::Kind::Character:
            out += Cp932ToUtf8Lossy(event.text);
            lineOpen = true;
            break;
        case RecordingLayout::Kind::Page:
            if (lineOpen) out += '\n';
            lineOpen = false;
            break;
        case RecordingLayout::Kind::LineFeed:
            out += '\n';
            lineOpen = false;
            break;
        case RecordingLayout::Kind::FormattingTag:
            if (event.code == CodeOf("BR")) {
                out += '\n';
                lineOpen = false;
            }
            break;
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    layout.ClearEvents();
    return lineOpen;
}

// One NAME<TAB>TYPE<TAB>TEXT line per variable.
void PrintVariables(ArchiveFile& store) {
    const std::string listing = ListVariables(store);
    std::fwrite(listing.data(), 1, listing.size(), stdout);
}

int RunRecorded(const ScriptRunOptions& options, const std::string& label) {
    RecordingLayout layout;
    ToolScriptEngine engine(layout, options.script);
    if (int rc = LoadScript(options.script, engine.ScriptArchive(), label)) return rc;
    layout.ClearEvents();
    engine.Pending().Assign("<J \"" + label + "\">");
    bool lineOpen = false;
    for (long run = 0; run < options.run.runs; ++run) {
        const uint32_t status = engine.Run(options.run.budget, kStatusPageBreak | kStatusEndOfText);
        lineOpen = PrintEvents(layout, lineOpen);
        if (status & kStatusEndOfText) break;
    }
    // The variables begin on a line of their own.
    if (options.vars && lineOpen) std::fputc('\n', stdout);
    if (options.vars) PrintVariables(engine.VariableStore());
    return kExitOk;
}

int RunOnLayout(const ScriptRunOptions& options, const std::string& label) {
    LayoutSession session(options.layoutOptions, options.script);
    if (!session.Ready()) return ReportFailure(options.script, "cannot make the drawing surface");
    if (int rc = LoadScript(options.script, session.Engine().ScriptArchive(), label)) return rc;
    session.ListEvents();
    session.Run(label, options.run, [](int) { return true; });
    if (options.vars) PrintVariables(session.Engine().VariableStore());
    return kExitOk;
}

int ScriptMain(const std::vector<std::string>& args) {
    ScriptRunOptions options;
    if (!ParseOptions(args, options)) return ReportUsage("script");
    std::string label;
    if (!ArgumentToCp932(options.run.label, label)) return kExitFailure;
    const int rc = options.layout ? RunOnLayout(options, label) : RunRecorded(options, label);
    std::fflush(stdout);
    return rc;
}

}  // namespace

KOVTOOL_SUBCOMMAND("script", kUsage, ScriptMain);
