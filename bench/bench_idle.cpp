// CPU time of an idle window thread: the message loop takes what comes and otherwise waits
// in WaitMessage, with the five 5 ms frame timers and a 25 ms frame clock running, on SDL's
// dummy video driver. Reports the CPU used as a percentage of one core (aim: 10% or less).

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cstdlib>

#include "engine/settings/frame_timer.h"
#include "platform/sdl/clock.h"
#include "platform/sdl/message_queue.h"
#include "platform/sdl/window.h"

namespace {

constexpr int kSeconds = 10;
constexpr UINT_PTR kFrameTimers = 5;
constexpr UINT kFrameTimerPeriodMs = 5;
constexpr int32_t kFrameIntervalMs = 25;

// The window procedure has no other way to reach the clock, so it is kept here: set before the
// timers start and cleared after the window is gone, since RunFrameIfDue dereferences it.
FrameTimer* frameClock = nullptr;
int64_t framesRun = 0;

void RunFrameIfDue() {
    if (frameClock->StartFrameIfDue()) ++framesRun;
}

LRESULT IdleProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Timer ticks from the five 5 ms timers are the loop's wake-ups; each one checks whether a
    // frame is due.
    if (message == WM_TIMER) {
        RunFrameIfDue();
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Seconds and microseconds are summed apart; a microsecond sum above 1e6 still divides into
    // the right total.
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double WallSeconds() {
    LARGE_INTEGER count, frequency;
    QueryPerformanceCounter(&count);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(count.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void BM_IdleMessageLoop(benchmark::State& state) {
    WNDCLASSA windowClass;
    windowClass.lpfnWndProc = IdleProcedure;
    windowClass.lpszClassName = "BenchIdleQWnd";
    RegisterClassA(&windowClass);
    HWND window = CreateWindowExA(0, "BenchIdleQWnd", "idle", WS_CAPTION | WS_VISIBLE, 0, 0, 640, 480, nullptr, nullptr,
                                  nullptr, nullptr);
    if (!window) {
        state.SkipWithError("no window");
        return;
    }
    FrameTimer clock;
    clock.SetIntervalMilliseconds(kFrameIntervalMs);
    frameClock = &clock;
    // Timer ids run 1 to 5, so none of them is 0.
    for (UINT_PTR id = 1; id <= kFrameTimers; ++id) SetTimer(window, id, kFrameTimerPeriodMs, nullptr);

    double cpuPercent = 0.0;
    for (auto _ : state) {
        framesRun = 0;
        // The frame schedule starts from the measured window, not from window creation.
        clock.Restart();
        const double cpuStart = CpuSeconds();
        const double wallStart = WallSeconds();
        MSG msg;
        while (WallSeconds() - wallStart < kSeconds) {
            // The queue is drained fully before the frame check, so a burst of ticks costs one
            // check.
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            const int64_t before = framesRun;
            RunFrameIfDue();
            // Only when no frame started does the thread block; the next 5 ms tick wakes it, so
            // the loop never spins.
            if (framesRun == before) WaitMessage();
        }
        // For example, 0.5 CPU seconds over 10 wall seconds gives 5%.
        cpuPercent = 100.0 * (CpuSeconds() - cpuStart) / (WallSeconds() - wallStart);
    }
    state.counters["cpu_percent_of_one_core"] = cpuPercent;
    state.counters["frames"] = static_cast<double>(framesRun);
    DestroyWindow(window);
    frameClock = nullptr;
}

BENCHMARK(BM_IdleMessageLoop)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
