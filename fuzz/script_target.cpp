// The script runner on an input: the tag reader, the dispatcher with the script language's
// own commands, the core tags and the expression evaluator, run headless for a bounded
// number of frames of the game's budget, as `kovtool script run` does.
//
// The input is read as fuzz_script.h says.

#include "engine/script/recording_layout.h"
#include "engine/script/script_engine.h"
#include "engine/script/variable_listing.h"
#include "fuzz/fuzz_script.h"
#include "fuzz/fuzz_target.h"

namespace {

constexpr int kFrames = 20;
constexpr double kFrameBudget = 500.0;

}  // namespace

void FuzzScript(std::string_view input) {
    RecordingLayout layout;
    ScriptEngine engine(layout);
    AddScriptLabels(input, engine.ScriptArchive());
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
