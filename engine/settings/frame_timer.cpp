/*
 * The tick unit is chosen once at construction: performance-counter counts when
 * QueryPerformanceFrequency succeeds, otherwise timeGetTime milliseconds with frequency 1000, and
 * Now, the interval and every deadline use it. The caller polls StartFrameIfDue and may wait
 * MillisecondsUntilDue; SetIntervalMilliseconds scales by the frequency found at construction, and
 * Restart puts the deadline and the rate window back to now.
 */
#include "engine/settings/frame_timer.h"

#include "platform/sdl/clock.h"

uint32_t TickCount() { return GetTickCount(); }

namespace {
constexpr int64_t kMillisecondsPerSecond = 1000;
}  // namespace

FrameTimer::FrameTimer() {
    LARGE_INTEGER frequency;
    usesPerformanceCounter_ = QueryPerformanceFrequency(&frequency) != FALSE;
    frequency_ = usesPerformanceCounter_ ? frequency.QuadPart : kMillisecondsPerSecond;
    next_ = Now();
    rateStart_ = next_;
}

int64_t FrameTimer::Now() const {
    if (usesPerformanceCounter_) {
        LARGE_INTEGER count;
        QueryPerformanceCounter(&count);
        return count.QuadPart;
    }
    return static_cast<int64_t>(timeGetTime());
}

void FrameTimer::Restart() {
    next_ = Now();
    rateStart_ = next_;
    rateFrames_ = 0;
}

void FrameTimer::SetIntervalMilliseconds(int32_t milliseconds) {
    interval_ = static_cast<int64_t>(milliseconds) * frequency_ / kMillisecondsPerSecond;
}

bool FrameTimer::StartFrameIfDue() {
    const int64_t now = Now();
    if (now < next_ + interval_) {
        UpdateFrameRate(now);
        return false;
    }
    lateness_ = now - next_;
    ++rateFrames_;
    UpdateFrameRate(now);
    // Only whole intervals of lateness move the deadline: with interval 10, next 100 and now 135,
    // lateness is 35 and next becomes 130, so the following frame is due at 140.
    next_ = interval_ > 0 ? next_ + lateness_ / interval_ * interval_ : now;
    return true;
}

int64_t FrameTimer::MillisecondsUntilDue() const {
    const int64_t left = next_ + interval_ - Now();
    if (left <= 0) return 0;
    return (left * kMillisecondsPerSecond + frequency_ - 1) / frequency_;
}

void FrameTimer::UpdateFrameRate(int64_t now) {
    const double seconds = static_cast<double>(now - rateStart_) / static_cast<double>(frequency_);
    if (seconds < 1.0) return;
    framesPerSecond_ = rateFrames_ / seconds;
    rateFrames_ = 0;
    rateStart_ = now;
}
