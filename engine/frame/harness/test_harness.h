#pragma once
// The harness that lets tests play the real game headless, frame by frame. It is off, and
// the game runs exactly as without it, unless one of its environment variables is set:
//
//   KOV_TEST_INPUT=FILE  timed input and checks (test_input_script.h). Input arrives as real
//                        SDL events, so it takes the normal message path.
//   KOV_TEST_TRACE=FILE  a line "frame F mode M pending P settled 0|1" after every frame (P
//                        the pending mode; settled as GameEngine::Unsettled tells), and a
//                        line "jump F LABEL 1|0" for every label jump tried during frame F
//                        (1 when the label was found) and "picture F NAME 1|0" for every
//                        picture asked for by name (1 when it loaded). Fields may be added
//                        at the end of the frame line later, never changed.
//   KOV_TEST_UNPACED=1   frames run back to back: the clock becomes a test clock that moves
//                        on to each frame's deadline just before the frame runs, so the
//                        game sees the same times as in a paced run.
//   KOV_TEST_TIME=T      the time the random numbers are seeded from (CrtSeedTime).
//
// The engine calls it around each frame. A problem with its files ends the game with exit
// code 2, a settle that does not come with 4; both with a message on standard error.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/frame/harness/test_input_script.h"
#include "platform/file.h"

class GameEngine;

class TestHarness {
public:
    static constexpr int kExitBadInput = 2;
    static constexpr int kExitNotSettled = 4;

    // Reads the variables, the input file and opens the trace; false with the problem when
    // a file cannot be read, parsed or written, or a value is not one the variable takes.
    bool Load(std::string& problem);
    // Whether any of its variables asks for something.
    bool Active() const { return inputGiven_ || trace_.IsOpen() || unpaced_; }

    TestHarness() = default;
    ~TestHarness();
    TestHarness(const TestHarness&) = delete;
    TestHarness& operator=(const TestHarness&) = delete;

    // Before the game's start: an unpaced run puts its clock in place, a trace starts
    // listing the pictures asked for.
    void Attach();
    // Before the next frame may run. Delivers the frame's input; false when it pushed
    // events, which the message loop dispatches before the frame then runs. Unpaced, it
    // makes the frame due.
    bool PrepareFrame(GameEngine& engine);
    // After the frame's body: the trace line, then the frame's output lines and settles.
    void FinishFrame(GameEngine& engine);
    // A label jump tried during the current frame.
    void NoteJump(std::string_view label, bool found);
    // A picture asked for by name during the current frame.
    void NotePicture(std::string_view name, bool loaded);

private:
    // A button or key released before a later frame (click and tap).
    struct Release {
        int64_t frame;
        bool key;
        SyntheticButton button;
        int scancode;
    };

    // The frame a line acts on; false while it counts from a settle that has not ended.
    // The settle ended on a frame.
    void EndSettle(const TestInputLine& settle);
    bool FrameOf(const TestInputLine& line, int64_t& frame) const;
    bool Deliver(GameEngine& engine, const TestInputLine& line);
    // An output line; unsettled is what keeps the frame just run from resting, or null.
    void Act(GameEngine& engine, const TestInputLine& line, const char* unsettled);
    void WriteTrace(std::string_view text);
    // Ends the game with the exit code, after a message naming the input file's line.
    void Fail(int exitCode, const TestInputLine* line, const std::string& problem);

    std::string inputPath_;
    bool inputGiven_ = false;
    std::vector<TestInputLine> lines_;
    File trace_;
    bool unpaced_ = false;

    int64_t frame_ = 0;          // the frame that runs next, or runs now
    size_t next_ = 0;            // the first line not done
    size_t delivered_ = 0;       // lines before this one had their input delivered
    int64_t deliveredFor_ = -1;  // the frame whose input is delivered
    std::vector<Release> releases_;
    int pointerX_ = 0;
    int pointerY_ = 0;
    const TestInputLine* settling_ = nullptr;  // the settle being waited for
    int64_t settleStart_ = 0;
    size_t settled_ = 0;  // the line of the last settle that ended
    bool anySettled_ = false;
    int64_t settledAt_ = 0;  // the frame it ended on
    bool failed_ = false;
};
