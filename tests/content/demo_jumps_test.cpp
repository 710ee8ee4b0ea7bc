// Every label of the demonstration, run as `kovtool script run --label L --runs 60` runs it
// (a fresh script engine each, on a recording layout), jumps only to labels that exist and
// closes every tag; and so does the garden's object world run by kovtool.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/script/recording_layout.h"
#include "engine/script/script_engine.h"
#include "platform/text_coding.h"
#include "tests/support/test_support.h"

namespace {

const std::string kGameDir = std::string(KOV_BINARY_DIR) + "/content/demo/game";
constexpr int kRuns = 60;
constexpr double kRunBudget = 500.0;

// A script engine that notes, as kovtool tells an author, every jump that finds no label (an
// empty name, as a condition without its other label gives, is no mistake) and every tag
// that never closes.
class NotingScriptEngine : public ScriptEngine {
public:
    using ScriptEngine::ScriptEngine;

    std::vector<std::string> faults;

protected:
    void OnLabelJump(std::string_view label, bool found) override {
        if (!found && !label.empty()) faults.push_back("no label " + Cp932ToUtf8Lossy(label));
    }
    void OnUnclosedTag(std::string_view text) override {
        faults.push_back("a tag that never closes: " + Cp932ToUtf8Lossy(text.substr(0, 40)));
    }
};

TEST(DemoScripts, EveryJumpOfTheDemonstrationFindsItsLabel) {
    ArchiveFile scripts;
    ASSERT_EQ(scripts.Load(kGameDir + "/Script.TDA"), 0);
    std::vector<std::string> labels;
    ArchiveFile::Position at = scripts.FirstEntry();
    for (std::string name; scripts.NextEntry(at, &name);) labels.push_back(name);
    ASSERT_GT(labels.size(), 10u);
    for (const std::string& label : labels) {
        SCOPED_TRACE(Cp932ToUtf8Lossy(label));
        RecordingLayout layout;
        NotingScriptEngine engine(layout);
        ASSERT_EQ(engine.ScriptArchive().Load(kGameDir + "/Script.TDA"), 0);
        engine.Pending().Assign("<J \"" + label + "\">");
        for (int run = 0; run < kRuns; ++run) {
            if (engine.Run(kRunBudget, kStatusPageBreak | kStatusEndOfText) & kStatusEndOfText) break;
        }
        EXPECT_EQ(engine.faults, std::vector<std::string>{});
    }
    const ProgramResult garden =
        RunProgram({BuiltProgram("kovtool"), "world", "run", kGameDir + "/Script.TDA", "--label", "Garden", "--archive",
                    kGameDir + "/KOV.TDA", "--frames", "120"});
    EXPECT_EQ(garden.exitCode, 0) << garden.err;
    EXPECT_EQ(garden.err, "");
}

}  // namespace
