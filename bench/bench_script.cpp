// Speed of the script runner on a long label of mixed text and tags, and of the
// expression evaluator on a mid-size expression, against a plain byte copy of the label.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "engine/script/expression_evaluator.h"
#include "engine/script/recording_layout.h"
#include "engine/script/script_engine.h"

namespace {

std::string LongLabel() {
    std::string text;
    for (int i = 0; i < 2000; ++i) {
        text += "Some text, ";
        text += "\x82\xa0\x82\xa2\x82\xa4";  // three double-byte characters
        text += "<INCF count><EVAL x = count * 2 + 1><BREA><SF name value>\n";
    }
    return text;
}

// A layout that counts and forgets, so the figure is the runner's.
class CountingLayout : public RecordingLayout {
public:
    void DrawChar(TextWindow&, std::string_view) override { ++drawn; }
    long drawn = 0;
};

void BM_RunnerSteps(benchmark::State& state) {
    const std::string label = LongLabel();
    CountingLayout layout;
    ScriptEngine engine(layout);
    engine.ScriptArchive().WriteString("main", label);
    long steps = 0;
    for (auto _ : state) {
        engine.Pending().Assign("<J main>");
        engine.SetStepCredit(0.0);
        // One step per credit: count the steps the text takes.
        while (!(engine.Run(1000.0, kStatusEndOfText) & kStatusEndOfText)) steps += 1000;
        steps += static_cast<long>(1000.0 - engine.StepCredit());
    }
    state.counters["steps/s"] = benchmark::Counter(static_cast<double>(steps), benchmark::Counter::kIsRate);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(label.size()));
}
BENCHMARK(BM_RunnerSteps)->Unit(benchmark::kMillisecond);

void BM_Evaluate(benchmark::State& state) {
    ArchiveFile store;
    ExpressionEvaluator setup(store, "a = 12, b = 3.5, s = 'abc'");
    const std::string expression = "x = (a * 3 + 7) % 5 == 2 ? a + b * 2 : max(a, 4) - len(s + 'de'), y = x ** 2";
    for (auto _ : state) {
        ExpressionEvaluator evaluator(store, expression);
        benchmark::DoNotOptimize(evaluator.Result().type);
    }
    state.counters["evals/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Evaluate);

// Reference: copying the label's bytes once.
void BM_CopyLabel(benchmark::State& state) {
    const std::string label = LongLabel();
    std::string copy(label.size(), '\0');
    for (auto _ : state) {
        std::memcpy(copy.data(), label.data(), label.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(label.size()));
}
BENCHMARK(BM_CopyLabel);

}  // namespace

BENCHMARK_MAIN();
