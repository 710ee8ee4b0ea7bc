#pragma once
// The frame clock: frames fall due every interval, measured on the performance counter
// (or on timeGetTime milliseconds where there is none). A late frame runs once and moves
// the deadline on by whole intervals, so frames missed during a stall are dropped, never
// replayed in a burst. It also measures the frame rate over windows of at least a second.

#include <cstdint>

// Milliseconds since start-up on the clock the frames run by, wrapping at 2^32 (the
// system's tick count; the test clock while one is set).
uint32_t TickCount();

class FrameTimer {
public:
    FrameTimer();

    // The clock's reading in ticks.
    int64_t Now() const;
    // The last scheduled frame and the frame-rate window start now; no frames counted.
    void Restart();
    // interval := milliseconds × frequency / 1000, truncated.
    void SetIntervalMilliseconds(int32_t milliseconds);

    // Reads the clock once. When the next frame is not due yet (now < next + interval),
    // only the frame-rate window is updated and the result is false. Otherwise the frame
    // is counted, the lateness kept, the deadline moved on by whole intervals (to now when
    // the interval is 0 or less) and the result is true: the caller runs one frame.
    bool StartFrameIfDue();
    // Whole milliseconds, rounded up, until the next frame falls due (0 when it is due).
    int64_t MillisecondsUntilDue() const;

    int64_t Next() const { return next_; }
    int64_t Interval() const { return interval_; }
    int64_t Lateness() const { return lateness_; }
    double LatenessSeconds() const { return static_cast<double>(lateness_) / static_cast<double>(frequency_); }
    int64_t Frequency() const { return frequency_; }
    bool UsesPerformanceCounter() const { return usesPerformanceCounter_; }
    uint32_t RateFrames() const { return rateFrames_; }
    double FramesPerSecond() const { return framesPerSecond_; }

private:
    void UpdateFrameRate(int64_t now);

    int64_t next_ = 0;
    int64_t interval_ = 0;
    int64_t lateness_ = 0;
    int64_t frequency_ = 1000;
    bool usesPerformanceCounter_ = false;
    int64_t rateStart_ = 0;
    uint32_t rateFrames_ = 0;
    double framesPerSecond_ = 0.0;
};
