/*
 * Loads the harness's settings from environment variables, then works around each frame.
 * PrepareFrame sends the input lines due on the current frame as synthetic window events, with the
 * releases that clicks and taps left for it; FinishFrame writes the trace line, performs the
 * output lines due by then and moves the frame counter on. Lines are taken in file order through
 * two cursors, delivered_ for input sent and next_ for lines done. A settle holds later lines back
 * until the engine reports nothing unsettled, and relative lines count from the frame their settle
 * ended on.
 */
#include "engine/frame/harness/test_harness.h"

#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>

#include "engine/frame/game_engine.h"
#include "engine/frame/harness/surface_shot.h"
#include "engine/script/variable_listing.h"
#include "media/surface.h"
#include "platform/sdl/clock.h"
#include "platform/sdl/message_queue.h"
#include "platform/text_coding.h"

namespace {

// 16 << 20 is 16 MiB, the limit the error text names.
constexpr int64_t kLargestInputFile = 16 << 20;

// The variable's value, or null when it is unset or empty.
const char* Variable(const char* name) {
    const char* value = std::getenv(name);
    return value && *value ? value : nullptr;
}

bool ReadHostFile(const std::string& path, std::string& out, std::string& problem) {
    File file;
    if (!file.OpenHost(path, File::Mode::Read)) {
        problem = "cannot be read";
        return false;
    }
    const int64_t length = file.Length();
    // A negative length, which File gives when it cannot tell, fails as an oversized one does.
    if (length < 0 || length > kLargestInputFile) {
        problem = "is not a file of at most 16 MiB";
        return false;
    }
    out.resize(static_cast<size_t>(length));
    if (!file.ReadExact(out.data(), out.size())) {
        problem = "cannot be read";
        return false;
    }
    return true;
}

bool IsWholeNumber(const char* text) {
    char* end = nullptr;
    // errno is cleared because strtoll sets it only on overflow; "12x" and "" fail on end, a
    // 20-digit number on ERANGE.
    errno = 0;
    std::strtoll(text, &end, 10);
    return end != text && *end == '\0' && errno == 0;
}

}  // namespace

bool TestHarness::Load(std::string& problem) {
    if (const char* input = Variable("KOV_TEST_INPUT")) {
        inputGiven_ = true;
        inputPath_ = input;
        std::string text, why;
        if (!ReadHostFile(inputPath_, text, why)) {
            problem = "KOV_TEST_INPUT: " + inputPath_ + " " + why;
            return false;
        }
        if (!ParseTestInput(text, lines_, why)) {
            problem = "KOV_TEST_INPUT " + inputPath_ + " " + why;
            return false;
        }
    }
    if (const char* trace = Variable("KOV_TEST_TRACE")) {
        if (!trace_.OpenHost(trace, File::Mode::Write)) {
            problem = std::string("KOV_TEST_TRACE: ") + trace + " cannot be written";
            return false;
        }
    }
    if (const char* unpaced = Variable("KOV_TEST_UNPACED")) {
        const std::string value = unpaced;
        if (value != "1" && value != "0") {
            problem = "KOV_TEST_UNPACED is \"" + value + "\"; it takes 1 (or 0, off)";
            return false;
        }
        unpaced_ = value == "1";
    }
    // Only the form of KOV_TEST_TIME is checked here; the harness keeps no value from it.
    if (const char* time = Variable("KOV_TEST_TIME")) {
        if (!IsWholeNumber(time)) {
            problem = std::string("KOV_TEST_TIME is \"") + time + "\"; it takes a whole number of seconds";
            return false;
        }
    }
    return true;
}

TestHarness::~TestHarness() {
    // Attach sets the observer only when the trace is open, so the callback that captures this is
    // removed before the harness goes.
    if (trace_.IsOpen()) SetPictureLoadObserver(nullptr);
}

void TestHarness::Attach() {
    if (unpaced_) SetTestClock(ClockMilliseconds() * (kPerformanceCounterFrequency / 1000));
    if (trace_.IsOpen()) {
        SetPictureLoadObserver([this](std::string_view name, bool loaded) { NotePicture(name, loaded); });
    }
}

bool TestHarness::FrameOf(const TestInputLine& line, int64_t& frame) const {
    if (!line.relative) {
        frame = line.frame;
        return true;
    }
    // Returning false stops both loops at this line until the settle it names, by its index in
    // lines_, is the one that last ended.
    if (!anySettled_ || settled_ != line.settle) return false;
    frame = settledAt_ + line.frame;
    return true;
}

void TestHarness::EndSettle(const TestInputLine& settle) {
    settling_ = nullptr;
    anySettled_ = true;
    // The pointer difference gives the settle's index in lines_, the form relative lines name it
    // by.
    settled_ = static_cast<size_t>(&settle - lines_.data());
    settledAt_ = frame_;
}

bool TestHarness::PrepareFrame(GameEngine& engine) {
    if (failed_) return false;
    // PrepareFrame is called again after the message loop dispatches the pushed events; this check
    // makes that second call skip straight to pacing, so nothing is sent twice.
    if (deliveredFor_ != frame_) {
        deliveredFor_ = frame_;
        bool pushed = false;
        const HWND window = engine.Window();
        // Releases are sent at the pointer's last position and leave the list as they go.
        for (auto it = releases_.begin(); it != releases_.end();) {
            if (it->frame != frame_) {
                ++it;
                continue;
            }
            pushed = true;
            const bool ok = it->key ? SynthesizeKey(window, it->scancode, false)
                                    : SynthesizeButton(window, it->button, false, pointerX_, pointerY_);
            it = releases_.erase(it);
            if (!ok) {
                Fail(kExitBadInput, nullptr, "a release could not be delivered to the window");
                return false;
            }
        }
        // Starts past every line already delivered or done, and stops at the first line not yet
        // due, keeping file order.
        for (size_t i = std::max(next_, delivered_); i < lines_.size(); ++i) {
            const TestInputLine& line = lines_[i];
            int64_t frame = 0;
            if (!FrameOf(line, frame) || frame > frame_) break;
            if (frame < frame_) {
                Fail(kExitBadInput, &line, "its frame " + std::to_string(frame) + " has passed");
                return false;
            }
            delivered_ = i + 1;
            // Output lines are passed over here, with delivered_ moved past them; FinishFrame acts
            // on them after the frame runs.
            if (!IsInputVerb(line.verb)) continue;
            if (!Deliver(engine, line)) return false;
            // A Script line only appends to the pending text, so on its own it does not make the
            // frame wait for the message loop.
            pushed = pushed || line.verb != TestVerb::Script;
        }
        if (pushed) return false;
    }
    if (unpaced_) {
        const FrameTimer& clock = engine.Clock();
        // wait is the clock's ticks to this frame's deadline: with Next 5000, Interval 16 and Now
        // 5010 it is 6. Moving the test clock on by that many performance-counter ticks makes the
        // frame due at once.
        const int64_t wait = clock.Next() + clock.Interval() - clock.Now();
        if (wait > 0) AdvanceTestClock(wait * (kPerformanceCounterFrequency / clock.Frequency()));
    }
    return true;
}

bool TestHarness::Deliver(GameEngine& engine, const TestInputLine& line) {
    const HWND window = engine.Window();
    bool ok = true;
    switch (line.verb) {
    case TestVerb::Move:
    case TestVerb::Click:
        pointerX_ = line.x;
        pointerY_ = line.y;
        ok = SynthesizePointerMove(window, line.x, line.y);
        if (line.verb == TestVerb::Click) {
            ok = ok && SynthesizeButton(window, line.button, true, pointerX_, pointerY_);
            // The button goes up before the next frame, so the game sees a frame with it held.
            releases_.push_back(Release{frame_ + 1, false, line.button, 0});
        }
        break;
    case TestVerb::Down:
    case TestVerb::Up:
        ok = SynthesizeButton(window, line.button, line.verb == TestVerb::Down, pointerX_, pointerY_);
        break;
    case TestVerb::Wheel: ok = SynthesizeWheel(window, static_cast<int>(line.number), pointerX_, pointerY_); break;
    case TestVerb::KeyDown:
    case TestVerb::KeyUp:
        ok = SynthesizeKey(window, static_cast<int>(line.number), line.verb == TestVerb::KeyDown);
        break;
    case TestVerb::Tap:
        ok = SynthesizeKey(window, static_cast<int>(line.number), true);
        // The button field is unused for a key release; the scancode says which key.
        releases_.push_back(Release{frame_ + 1, true, SyntheticButton::Left, static_cast<int>(line.number)});
        break;
    case TestVerb::Script: engine.Pending().Append(line.text); break;
    default: break;
    }
    if (!ok) Fail(kExitBadInput, &line, "the event could not be delivered to the window");
    return ok;
}

void TestHarness::FinishFrame(GameEngine& engine) {
    if (failed_) return;
    // Null when the game rests; otherwise the reason it does not. The trace's settled field and
    // the settle checks all read this one value.
    const char* unsettled = engine.Unsettled();
    if (trace_.IsOpen()) {
        char text[128];
        const int n = std::snprintf(text, sizeof text, "frame %" PRId64 " mode %d pending %d settled %d", frame_,
                                    engine.Mode(), engine.PendingMode(), unsettled ? 0 : 1);
        WriteTrace(std::string(text, static_cast<size_t>(n)) + engine.TraceFields() + "\n");
    }
    if (settling_) {
        if (!unsettled) {
            EndSettle(*settling_);
        } else if (frame_ - settleStart_ >= settling_->number) {
            Fail(kExitNotSettled, settling_,
                 "the game did not settle within " + std::to_string(settling_->number) + " frames (at frame " +
                     std::to_string(frame_) + ": " + unsettled + ")");
        }
    }
    // No line after a pending settle is performed until the settle ends.
    while (!failed_ && !settling_ && next_ < lines_.size()) {
        const TestInputLine& line = lines_[next_];
        int64_t frame = 0;
        if (!FrameOf(line, frame) || frame > frame_) break;
        // An input line due now but not sent before the frame ran, such as one counting 0 frames
        // from a settle that ended in this call, is too late as well.
        if (frame < frame_ || (IsInputVerb(line.verb) && next_ >= delivered_)) {
            Fail(kExitBadInput, &line, "its frame " + std::to_string(frame) + " has passed");
            break;
        }
        ++next_;
        if (!IsInputVerb(line.verb)) Act(engine, line, unsettled);
    }
    ++frame_;
}

void TestHarness::Act(GameEngine& engine, const TestInputLine& line, const char* unsettled) {
    switch (line.verb) {
    case TestVerb::Shot:
        if (!SaveSurfaceShot(engine.BackBuffer(), line.text))
            Fail(kExitBadInput, &line, line.text + " cannot be written");
        break;
    case TestVerb::Vars: {
        const std::string listing = ListVariables(engine.VariableStore());
        SafeFileWriter writer;
        if (!writer.BeginHost(line.text) || !writer.Write(listing.data(), listing.size()) || !writer.Commit()) {
            Fail(kExitBadInput, &line, line.text + " cannot be written");
        }
        break;
    }
    case TestVerb::Lose:
        // Marks all three surfaces lost so the game's restore path runs; a surface with no
        // interface is skipped.
        for (Surface* surface : {&engine.Primary(), &engine.BackBuffer(), &engine.ZBuffer()}) {
            if (IDirectDrawSurface7* lost = surface->Interface()) lost->MarkLost();
        }
        break;
    case TestVerb::Quit:
        if (!SynthesizeCloseRequest(engine.Window())) Fail(kExitBadInput, &line, "the window could not be closed");
        break;
    case TestVerb::Settle:
        if (unsettled) {
            // lines_ is filled only in Load, so this pointer into it stays valid.
            settling_ = &line;
            settleStart_ = frame_;
        } else {
            // Already settled: the settle ends on this frame, and relative lines count from here.
            EndSettle(line);
        }
        break;
    default: break;
    }
}

void TestHarness::NoteJump(std::string_view label, bool found) {
    if (!trace_.IsOpen() || failed_) return;
    // Labels arrive in CP932 and are converted to UTF-8 lossily, so the trace stays UTF-8 text.
    const std::string text = "jump " + std::to_string(frame_) + " " + Cp932ToUtf8Lossy(label) +
                             (found ? " 1\n" : " 0\n");
    WriteTrace(text);
}

void TestHarness::NotePicture(std::string_view name, bool loaded) {
    if (!trace_.IsOpen() || failed_) return;
    const std::string text = "picture " + std::to_string(frame_) + " " + Cp932ToUtf8Lossy(name) +
                             (loaded ? " 1\n" : " 0\n");
    WriteTrace(text);
}

void TestHarness::WriteTrace(std::string_view text) {
    // A failed trace write ends the run as a bad input file does.
    if (!trace_.Write(text.data(), text.size())) Fail(kExitBadInput, nullptr, "the trace cannot be written");
}

void TestHarness::Fail(int exitCode, const TestInputLine* line, const std::string& problem) {
    // Only the first failure prints and posts the quit; failed_ then makes every later call return
    // early.
    if (failed_) return;
    failed_ = true;
    std::string where = "kov: KOV_TEST_INPUT ";
    // A failure tied to a line names the input file and the line's number; any other gets the
    // harness prefix.
    if (line) where += inputPath_ + " line " + std::to_string(line->lineNumber) + ": ";
    std::fprintf(stderr, "%s%s\n", line ? where.c_str() : "kov: test harness: ", problem.c_str());
    PostQuitMessage(exitCode);
}
