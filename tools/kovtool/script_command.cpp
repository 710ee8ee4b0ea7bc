// kovtool script run: runs a script headless and prints what it hands to layout.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "engine/script/recording_layout.h"
#include "engine/script/script_engine.h"
#include "engine/script/variable_listing.h"
#include "media/archive/archive_format.h"
#include "platform/file.h"
#include "platform/text_coding.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/subcommand.h"

namespace {

constexpr const char* kUsage = "  kovtool script run SCRIPT [--label LABEL] [--budget N] [--runs N] [--vars]\n";

struct RunOptions {
    std::string script;
    std::string label = "main";
    double budget = 500.0;
    long runs = 1000;
    bool vars = false;
};

bool ParseNumber(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    return !word.empty() && *end == '\0' && std::isfinite(out) && out >= 0.0;
}

// False (usage) on a word it does not know or a bad number.
bool ParseOptions(const std::vector<std::string>& args, RunOptions& options) {
    if (args.size() < 2 || args[0] != "run") return false;
    options.script = args[1];
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& word = args[i];
        const bool hasValue = i + 1 < args.size();
        double number = 0.0;
        if (word == "--vars") {
            options.vars = true;
        } else if (word == "--label" && hasValue) {
            options.label = args[++i];
        } else if (word == "--budget" && hasValue && ParseNumber(args[++i], number)) {
            options.budget = number;
        } else if (word == "--runs" && hasValue && ParseNumber(args[++i], number) && number == std::floor(number) &&
                   number <= 1e9) {
            options.runs = static_cast<long>(number);
        } else {
            return false;
        }
    }
    return true;
}

// A script archive, or a UTF-8 text stored as the label "main".
int LoadScript(const std::string& path, ArchiveFile& scripts) {
    std::string programPath;
    if (!ArgumentToCp932(path, programPath)) return kExitFailure;
    std::string bytes;
    if (!ReadWholeFile(programPath, bytes)) return ReportFailure(path, "cannot read the file");
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kArchiveMagic, 4) == 0) {
        const int result = scripts.Load(programPath);
        return result == ArchiveOk ? kExitOk : ReportFailure(path, ArchiveResultText(result));
    }
    std::string text;
    if (!Utf8ToCp932(bytes, text)) return ReportFailure(path, "not UTF-8 text that code page 932 can hold");
    scripts.WriteString("main", text);
    return kExitOk;
}

// Prints the recorded characters in UTF-8, line feeds and new pages as newlines.
void PrintEvents(RecordingLayout& layout) {
    std::string out;
    for (const RecordingLayout::Event& event : layout.Events()) {
        switch (event.kind) {
        case RecordingLayout::Kind::Character:
            out += Cp932ToUtf8Lossy(event.text);
            break;
        case RecordingLayout::Kind::LineFeed:
        case RecordingLayout::Kind::Page:
            out += '\n';
            break;
        case RecordingLayout::Kind::FormattingTag:
            if (event.code == CodeOf("BR") || event.code == CodeOf("P")) out += '\n';
            break;
        }
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    layout.ClearEvents();
}

int ScriptMain(const std::vector<std::string>& args) {
    RunOptions options;
    if (!ParseOptions(args, options)) return ReportUsage("script");
    std::string label;
    if (!ArgumentToCp932(options.label, label)) return kExitFailure;

    RecordingLayout layout;
    ScriptEngine engine(layout);
    if (int rc = LoadScript(options.script, engine.ScriptArchive())) return rc;
    layout.ClearEvents();
    engine.Pending().Assign("<J \"" + label + "\">");
    for (long run = 0; run < options.runs; ++run) {
        const uint32_t status = engine.Run(options.budget, kStatusPageBreak | kStatusEndOfText);
        PrintEvents(layout);
        if (status & kStatusEndOfText) break;
    }
    if (options.vars) {
        const std::string listing = ListVariables(engine.VariableStore());
        std::fwrite(listing.data(), 1, listing.size(), stdout);
    }
    std::fflush(stdout);
    return kExitOk;
}

}  // namespace

KOVTOOL_SUBCOMMAND("script", kUsage, ScriptMain);
