// The script runner on an input: the tag reader, the dispatcher with the script language's
// own commands, the core tags and the expression evaluator, run headless for a bounded
// number of frames of the game's budget, as `kovtool script run` does.
//
// The input is the label "main"; a byte 0x01 starts another label, whose name is the text
// up to the next line feed ("\x01NAME\nTEXT"), so jumps have somewhere to go.

#include <string>

#include "engine/script/recording_layout.h"
#include "engine/script/script_engine.h"
#include "engine/script/variable_listing.h"
#include "fuzz/fuzz_target.h"

namespace {

constexpr int kFrames = 20;
constexpr double kFrameBudget = 500.0;

void AddLabels(std::string_view input, ArchiveFile& scripts) {
    size_t start = input.find('\x01');
    scripts.WriteString("main", input.substr(0, start));
    while (start != std::string_view::npos) {
        const size_t next = input.find('\x01', start + 1);
        const std::string_view piece = input.substr(start + 1, next == std::string_view::npos ? next : next - start - 1);
        const size_t lineEnd = piece.find('\n');
        if (lineEnd != std::string_view::npos) scripts.WriteString(piece.substr(0, lineEnd), piece.substr(lineEnd + 1));
        start = next;
    }
}

}  // namespace

void FuzzScript(std::string_view input) {
    RecordingLayout layout;
    ScriptEngine engine(layout);
    AddLabels(input, engine.ScriptArchive());
    engine.Pending().Assign("<J main>");
    for (int frame = 0; frame < kFrames; ++frame) {
        const uint32_t status = engine.Run(kFrameBudget, kStatusPageBreak | kStatusEndOfText);
        layout.ClearEvents();
        if (status & kStatusEndOfText) break;
    }
    FuzzCheck(engine.VariableStore().DataBytes() <= TextWindowSprite::kVariableStoreLimit,
              "the variables stay within their limit");
    ListVariables(engine.VariableStore());
}
