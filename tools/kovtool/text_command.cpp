// kovtool text: a script drawn onto a memory surface written as a PAM file, and how a
// face is realised and measured.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/script/script_text.h"
#include "engine/text/text_renderer.h"
#include "platform/gdi/font_info.h"
#include "platform/text_coding.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/layout_session.h"
#include "tools/kovtool/pam_writer.h"
#include "tools/kovtool/script_options.h"
#include "tools/kovtool/subcommand.h"

namespace {

// These usage lines are registered for the text group; every parse failure in Render and Font
// falls back to printing them through ReportUsage.
constexpr const char* kUsage =
    "  kovtool text render SCRIPT OUT.pam [--label LABEL] [--budget N] [--runs N] [--page N] [--layout]\n"
    "          [--size W,H] [--rect L,T,R,B] [--depth 8|15|16|24|32] [--fill HEX]\n"
    "          [--line-start base|engine] [--no-mmx] [--no-cache]\n"
    "  kovtool text font FACE [--size W,H] [--scale N] [--weight N] [--chars TEXT]\n";

// What render takes from its words: the script and output paths as typed, the run and layout
// settings filled by the shared parsers, the page asked for (counted from 1), and whether --layout
// lists the session's events instead of printing the summary line.
struct RenderOptions {
    std::string script;
    std::string output;
    RunOptions run;
    LayoutOptions layout;
    long page = 1;
    bool listing = false;
};

// Only a whole decimal word from 1 to 1000000000 passes: "12" gives 12, but "", "0", "-3" and
// "12x" are refused (strtol stops at the x). out is written even when false is returned.
bool ParsePositive(const std::string& word, long& out) {
    char* end = nullptr;
    out = std::strtol(word.c_str(), &end, 10);
    return !word.empty() && *end == '\0' && out >= 1 && out <= 1000000000L;
}

// args[0] is "render", args[1] the script and args[2] the output. Each later word must be
// --layout, --page N, or be taken by the run parser or, when that one answers NotMine, by the
// layout parser. Any answer but Taken makes the whole line a usage error.
bool ParseRenderOptions(const std::vector<std::string>& args, RenderOptions& options) {
    if (args.size() < 3) return false;
    options.script = args[1];
    options.output = args[2];
    for (size_t i = 3; i < args.size(); ++i) {
        if (args[i] == "--layout") {
            options.listing = true;
            continue;
        }
        if (args[i] == "--page") {
            if (i + 1 >= args.size() || !ParsePositive(args[++i], options.page)) return false;
            continue;
        }
        OptionParse parsed = ParseRunOption(args, i, options.run);
        if (parsed == OptionParse::NotMine) parsed = ParseLayoutOption(args, i, options.layout);
        if (parsed != OptionParse::Taken) return false;
    }
    return true;
}

int Render(const std::vector<std::string>& args) {
    RenderOptions options;
    if (!ParseRenderOptions(args, options)) return ReportUsage("text");
    std::string label, outputPath;
    // The label and output path are converted to code page 932 before any session is built, and a
    // failed conversion returns kExitFailure at once.
    if (!ArgumentToCp932(options.run.label, label) || !ArgumentToCp932(options.output, outputPath)) return kExitFailure;
    LayoutSession session(options.layout, options.script);
    if (!session.Ready()) return ReportFailure(options.script, "cannot make the drawing surface");
    if (int rc = LoadScript(options.script, session.Engine().ScriptArchive(), label)) return rc;
    if (options.listing) session.ListEvents();
    // The surface as it stands at the page break asked for, else at the end.
    long page = 1;
    std::string pam;
    bool built = false;
    // The callback gets the count of page breaks reached, and returning true runs on. With --page
    // 3, were it called with 1, 2 and 3, page becomes 2, then 3, and at 3 the surface is captured
    // and the run stops.
    session.Run(label, options.run, [&](int breaks) {
        if (breaks < options.page) {
            page = breaks + 1;
            return true;
        }
        page = breaks;
        // Depth 8 is written as a gray PAM, and every other depth as RGBA.
        built = options.layout.depth == 8 ? BuildGrayPam(session.Target(), pam) : BuildRgbaPam(session.Target(), pam);
        return false;
    });
    // If the run ended before the page asked for, or the capture failed, the surface as the run
    // left it is captured instead; page then holds one past the last break seen, or 1 if none was.
    if (!built) {
        built = options.layout.depth == 8 ? BuildGrayPam(session.Target(), pam) : BuildRgbaPam(session.Target(), pam);
    }
    if (!built) return ReportFailure(options.output, "cannot read the drawing surface");
    if (!WritePamFile(outputPath, pam)) return ReportFailure(options.output, "cannot write file");
    // The summary line "WIDTHxHEIGHT DEPTH PAGE", such as "640x480 16 2", goes to standard output
    // only without --layout.
    if (!options.listing) {
        std::printf("%ldx%ld %d %ld\n", static_cast<long>(options.layout.width),
                    static_cast<long>(options.layout.height), options.layout.depth, page);
    }
    return kExitOk;
}

// The word is split at its first comma: "24,32" gives 24 and 32. Each side must be a whole number
// from 0 to 1000000, so "1,2,3" fails where strtol stops at the second comma. a and b may be
// written even on failure.
bool ParsePair(const std::string& word, long& a, long& b) {
    const size_t comma = word.find(',');
    if (comma == std::string::npos) return false;
    char* end = nullptr;
    const std::string first = word.substr(0, comma);
    const std::string second = word.substr(comma + 1);
    a = std::strtol(first.c_str(), &end, 10);
    if (first.empty() || *end != '\0') return false;
    b = std::strtol(second.c_str(), &end, 10);
    return !second.empty() && *end == '\0' && a >= 0 && b >= 0 && a <= 1000000 && b <= 1000000;
}

// args[1] is the face and the options begin at args[2]. Without options the cell is 24 by 24, at
// scale 1 and weight 0.
int Font(const std::vector<std::string>& args) {
    if (args.size() < 2) return ReportUsage("text");
    long width = 24, height = 24, scale = 1, weight = 0;
    std::string chars = "あA";
    for (size_t i = 2; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        char* end = nullptr;
        // A flag's value is consumed as it is checked. A value that fails is not kept, and the
        // loop falls through toward the usage error.
        if (args[i] == "--size" && hasValue && ParsePair(args[++i], width, height)) continue;
        if (args[i] == "--scale" && hasValue && ParsePositive(args[++i], scale) && scale <= 16) continue;
        if (args[i] == "--weight" && hasValue) {
            const std::string& value = args[++i];
            weight = std::strtol(value.c_str(), &end, 10);
            if (!value.empty() && *end == '\0' && weight >= 0 && weight <= 1000) continue;
        }
        if (args[i] == "--chars" && hasValue) {
            if (!ArgumentToCp932(args[++i], chars)) return kExitFailure;
            continue;
        }
        return ReportUsage("text");
    }
    std::string face;
    if (!ArgumentToCp932(args[1], face)) return kExitFailure;
    // The font as the renderer makes it for a cell of that size at that scale.
    TextRenderer renderer;
    renderer.SetWeight(static_cast<int32_t>(weight));
    renderer.SetScale(static_cast<int32_t>(scale));
    FontDescription description;
    if (!renderer.SetFont(static_cast<int32_t>(width), static_cast<int32_t>(height), face) ||
        !DescribeFont(renderer.CurrentFont(), description)) {
        return ReportFailure(args[1], "no font found");
    }
    std::printf("family %s\nfile %s\nvertical %d\nem %d %d\nascent %d\nheight %d\n", description.family.c_str(),
                description.file.c_str(), description.vertical ? 1 : 0, description.yPpem, description.xPpem,
                description.ascent, description.height);
    // Each step takes the length ScriptCharLength gives at pos, so one line covers one script
    // character. The line shows its bytes in hex, its UTF-8 form and the renderer's advance width.
    for (size_t pos = 0; pos < chars.size();) {
        const std::string character = chars.substr(pos, ScriptCharLength(chars, pos));
        pos += character.size();
        std::printf("advance %s %s %d\n", HexBytes(character).c_str(), Cp932ToUtf8Lossy(character).c_str(),
                    renderer.TextWidth(character));
    }
    return kExitOk;
}

// args[0] picks render or font and is passed on with the rest, so both read their operands from
// index 1.
int TextMain(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "render") return Render(args);
    if (!args.empty() && args[0] == "font") return Font(args);
    return ReportUsage("text");
}

}  // namespace

// The macro defines a static SubcommandRegistration, so the group is registered during static
// initialisation.
KOVTOOL_SUBCOMMAND("text", kUsage, TextMain);
