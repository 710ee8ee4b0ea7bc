#pragma once
// The real game under the test-input harness: a copy of the demonstration game folder with
// XDG folders of its own, where kov runs on SDL's dummy drivers with timed input
// (KOV_TEST_INPUT), a frame trace (KOV_TEST_TRACE), frames back to back (KOV_TEST_UNPACED)
// and a fixed random seed time (KOV_TEST_TIME); and readers of what the harness writes.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/test_support.h"

// The seed time Play and Start give KOV_TEST_TIME.
inline constexpr int64_t kSandboxSeedTime = 1'000'000'000;

struct TraceFrame {
    int64_t frame = 0;
    int mode = 0;
    int pendingMode = 0;
    bool settled = false;
    // The fields after the first ones, "name value" pairs (the map's site, turn, ...).
    std::map<std::string, int64_t> fields;
};

struct TraceJump {
    int64_t frame = 0;
    std::string label;  // UTF-8
    bool found = false;
};

struct TracePicture {
    int64_t frame = 0;
    std::string name;  // UTF-8
    bool loaded = false;
};

struct GameTrace {
    std::vector<TraceFrame> frames;  // in order, one per frame step
    std::vector<TraceJump> jumps;
    std::vector<TracePicture> pictures;
    // The first frame at or after `from` that ended settled, or -1.
    int64_t FirstSettled(int64_t from = 0) const;
    // The modes of the frames, each run of one mode once.
    std::vector<int> ModeSequence() const;
    // A jump to the label found it.
    bool FoundLabel(const std::string& label) const;
};

// The trace file's lines; a line of another form fails the test.
GameTrace ReadGameTrace(const std::string& path);

struct ScriptVariable {
    int type = 0;
    std::string text;  // UTF-8
};

// A `vars` file (or `kovtool script run --vars` output): NAME<TAB>TYPE<TAB>TEXT lines.
std::map<std::string, ScriptVariable> ParseScriptVariables(const std::string& listing);
std::map<std::string, ScriptVariable> ReadScriptVariables(const std::string& path);

class GameSandbox {
public:
    GameSandbox();

    // The game folder, where kov runs unless told otherwise; relative paths in the input
    // lines (shot, vars) are taken from it.
    const std::string& Folder() const { return game_.Path(); }
    std::string File(const std::string& name) const { return game_.File(name); }
    // $XDG_CONFIG_HOME (the registry is moonwhistle/registry.txt under it).
    const std::string& ConfigFolder() const { return config_.Path(); }
    const std::string& TracePath() const { return trace_; }

    // What kov runs with: the dummy drivers, the sandbox's XDG folders, the seed time; the
    // extra "NAME=VALUE" entries replace or add to them.
    std::vector<std::string> Environment(const std::vector<std::string>& extraEnv = {}) const;

    // Runs kov (with args, in workDir, the game folder when empty) on the input lines
    // through the harness, unpaced, tracing into TracePath(); its end.
    ProgramResult Play(const std::string& input, const std::vector<std::string>& args = {},
                       const std::vector<std::string>& extraEnv = {}, const std::string& workDir = "") const;
    // The same, without waiting for the end.
    std::unique_ptr<ChildProgram> Start(const std::string& input, const std::vector<std::string>& args = {},
                                        const std::vector<std::string>& extraEnv = {},
                                        const std::string& workDir = "") const;
    GameTrace Trace() const { return ReadGameTrace(trace_); }

    // A picture of the game's archive (TITLE_A.BMP ...), extracted with kovtool.
    std::string Picture(const std::string& entry) const;
    // The pixels in which the map area of a shot (below the date, above the bar) differs from
    // the map's town of the phase (A, B, C) under its calendar frame; -1 when it cannot compare.
    long PixelsOffTheTown(const std::string& shot, char phase) const;
    // Whether a shot shows a picture of the archive, told by its signature patch.
    ::testing::AssertionResult ShowsPicture(const std::string& shot, const std::string& picture) const;
    // Whether a shot shows the map's town of the phase (A, B, C), but for the day's people
    // standing on it.
    ::testing::AssertionResult ShowsTown(const std::string& shot, char phase) const;
    // The day's people stand on the town: at most three character cells of 48 x 64 differ
    // from the bare town, far fewer than any other picture would.
    static constexpr long kTownPeoplePixels = 3 * 48 * 64;

private:
    std::vector<std::string> PlayArguments(const std::string& input, const std::vector<std::string>& args) const;
    std::vector<std::string> PlayEnvironment(const std::vector<std::string>& extraEnv) const;

    TempDir game_, config_, runtime_, data_, work_;
    std::string trace_;
};

// The number of pixels in which two pictures differ, as ImageMagick counts them; -1 when
// it cannot compare them (different sizes, unreadable files).
long DifferingPixels(const std::string& a, const std::string& b);
// Pixels in which two pictures differ within the rectangle width x height at (x, y); -1
// when it cannot compare them.
long DifferingPixelsIn(const std::string& a, const std::string& b, int x, int y, int width, int height);
// A pixel's colour as ImageMagick reads it, 0xRRGGBB; -1 when it cannot be read.
long PixelColour(const std::string& picture, int x, int y);

// A crop of a picture (width x height at (cropX, cropY)) laid at (x, y), pure green
// transparent.
struct Overlay {
    std::string picture;
    int cropX, cropY, width, height;
    int x, y;
};
// The base picture with the overlays laid on in order, as ImageMagick composes them,
// written to out as a 24-bit BMP; false when ImageMagick fails.
bool ComposeOverlays(const std::string& base, const std::vector<Overlay>& overlays, const std::string& out);

// What the title menu scene draws over the title picture: the character (192 x 384 from the
// top, its left between x 124 and 216), the column of the menu's six buttons (560, 240 to
// 640, 432) and the five places of its bar (0, 440 to 400, 480). The picture with these
// areas black, written to out as a 24-bit BMP, so that the rest of a title shot can be
// compared; false when ImageMagick fails.
bool WithoutTitleScene(const std::string& picture, const std::string& out);
