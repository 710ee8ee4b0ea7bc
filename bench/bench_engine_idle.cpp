// CPU time of an idle engine: a GameEngine with its window and DirectDraw display on SDL's
// dummy video driver runs the entry routine's message loop for 10 seconds at the default
// frame interval of 25 ms, presenting an empty frame each time. Reports the CPU used as a
// percentage of one core (aim: 10% or less) and the frames run.

#include <benchmark/benchmark.h>

#include <time.h>

#include <cstdlib>

#include "engine/game_engine.h"
#include "engine/script/recording_layout.h"

namespace {

constexpr double kSeconds = 10.0;
constexpr int32_t kFrameIntervalMs = 25;

class IdleEngine : public GameEngine {
public:
    IdleEngine() : GameEngine(layout_) {}
    bool Update() override {
        ++frames;
        return true;
    }
    KOV_SCENE_GAME_HOOKS(KOV_DEFINE_IDLE_HOOK)
    int64_t frames = 0;

private:
    RecordingLayout layout_;
};

double Seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void BM_EngineIdle(benchmark::State& state) {
    IdleEngine engine;
    engine.SetFlipAllowed(true);
    engine.SetZBufferWanted(false);
    engine.SetBackBufferMemory(DDSCAPS_VIDEOMEMORY);
    if (!engine.CreateMainWindow(nullptr, 640, 480, 0, 0) || !engine.CreateDisplay(640, 480) || !engine.OnInit()) {
        state.SkipWithError("no window or display");
        return;
    }
    engine.Clock().Restart();
    engine.Clock().SetIntervalMilliseconds(kFrameIntervalMs);
    ShowWindow(engine.Window(), SW_SHOW);

    double cpuPercent = 0.0;
    for (auto _ : state) {
        engine.frames = 0;
        const double cpuStart = Seconds(CLOCK_PROCESS_CPUTIME_ID);
        const double wallStart = Seconds(CLOCK_MONOTONIC);
        MSG msg;
        while (Seconds(CLOCK_MONOTONIC) - wallStart < kSeconds) {
            if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            } else {
                engine.OnIdle();
            }
        }
        cpuPercent = 100.0 * (Seconds(CLOCK_PROCESS_CPUTIME_ID) - cpuStart) / (Seconds(CLOCK_MONOTONIC) - wallStart);
    }
    state.counters["cpu_percent_of_one_core"] = cpuPercent;
    state.counters["frames"] = static_cast<double>(engine.frames);
    DestroyWindow(engine.Window());
}

BENCHMARK(BM_EngineIdle)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
