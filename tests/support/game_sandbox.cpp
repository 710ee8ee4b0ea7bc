/*
 * Runs the built kov inside a fresh copy of the demonstration game and reads back what the test
 * harness writes. A GameSandbox copies the game folder and writes its settings once, in its
 * constructor. Play and Start then write the input file and run kov with the dummy drivers and
 * harness variables, and ReadGameTrace and ReadScriptVariables parse the trace and variable
 * listings it leaves. Screenshots are checked against archive pictures, taken out with kovtool, by
 * running ImageMagick's compare and convert; each pixel helper returns -1 or false when
 * ImageMagick fails.
 */
#include "tests/support/game_sandbox.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const std::string kDemoGame = std::string(KOV_BINARY_DIR) + "/content/demo/game";

// Splits on any run of whitespace, so a blank line gives no words.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// stoll throws on a word that is not a number or is out of range; the used check also rejects a
// number with a tail, so "12x" fails where stoll alone would give 12.
bool ReadInteger(const std::string& word, int64_t& out) {
    try {
        size_t used = 0;
        out = std::stoll(word, &used);
        return used == word.size();
    } catch (const std::exception&) {
        return false;
    }
}

// "frame F mode M pending P settled 0|1", perhaps with more fields after it.
bool ReadFrameLine(const std::vector<std::string>& w, TraceFrame& out) {
    int64_t mode = 0, pending = 0, settled = 0;
    if (w.size() < 8 || w[0] != "frame" || w[2] != "mode" || w[4] != "pending" || w[6] != "settled") return false;
    if (!ReadInteger(w[1], out.frame) || !ReadInteger(w[3], mode) || !ReadInteger(w[5], pending) ||
        !ReadInteger(w[7], settled) || (settled != 0 && settled != 1)) {
        return false;
    }
    out.mode = static_cast<int>(mode);
    out.pendingMode = static_cast<int>(pending);
    out.settled = settled == 1;
    // Pairs after the eighth word go into fields; a lone trailing word is skipped by the loop but
    // rejected by the return below. Example: "frame 5 mode 2 pending 2 settled 1 site 3" gives
    // fields {site: 3}.
    for (size_t i = 8; i + 1 < w.size(); i += 2) {
        int64_t value = 0;
        if (!ReadInteger(w[i + 1], value)) return false;
        out.fields[w[i]] = value;
    }
    return (w.size() - 8) % 2 == 0;
}

// "VERB F NAME 1|0" ("jump" or "picture"); the name may hold blanks.
bool ReadNameLine(const std::string& line, const std::vector<std::string>& w, const char* verb, int64_t& frame,
                  std::string& name, bool& flag) {
    // Example: "jump 12 Old Well 1": the first blank is at 4 and the second at 7, so start is 8;
    // the last blank is at 16, so the name is "Old Well". "jump 12 1" has no name: the last blank
    // is the second, end 7 < start 8, and the line is rejected.
    if (w.size() < 3 || w[0] != verb || !ReadInteger(w[1], frame) || (w.back() != "0" && w.back() != "1")) {
        return false;
    }
    const size_t start = line.find(' ', line.find(' ') + 1) + 1;
    const size_t end = line.rfind(' ');
    if (end < start) return false;
    name = line.substr(start, end - start);
    flag = w.back() == "1";
    return true;
}

}  // namespace

// Returns the frame number, not the index. It relies on frames being in trace order, so the first
// match is the earliest.
int64_t GameTrace::FirstSettled(int64_t from) const {
    for (const TraceFrame& f : frames) {
        if (f.frame >= from && f.settled) return f.frame;
    }
    return -1;
}

// Example: frame modes 1, 1, 2, 2, 1 give 1, 2, 1.
std::vector<int> GameTrace::ModeSequence() const {
    std::vector<int> modes;
    for (const TraceFrame& f : frames) {
        if (modes.empty() || modes.back() != f.mode) modes.push_back(f.mode);
    }
    return modes;
}

// A label may be jumped to several times; any jump that found it counts.
bool GameTrace::FoundLabel(const std::string& label) const {
    for (const TraceJump& j : jumps) {
        if (j.label == label && j.found) return true;
    }
    return false;
}

// A missing file fails the test but still returns an empty trace, so the caller's checks run on
// nothing instead of stopping.
GameTrace ReadGameTrace(const std::string& path) {
    GameTrace trace;
    std::string text;
    if (!ReadFileBytes(path, text)) {
        ADD_FAILURE() << "no trace at " << path;
        return trace;
    }
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        const std::vector<std::string> w = Words(line);
        // Fresh objects for each line, because a parser that rejects a line may already have
        // written into its output.
        TraceFrame frame;
        TraceJump jump;
        TracePicture picture;
        // The first word picks the form, so at most one parser accepts a line. A blank line
        // matches none and fails the test.
        if (ReadFrameLine(w, frame)) {
            trace.frames.push_back(frame);
        } else if (ReadNameLine(line, w, "jump", jump.frame, jump.label, jump.found)) {
            trace.jumps.push_back(jump);
        } else if (ReadNameLine(line, w, "picture", picture.frame, picture.name, picture.loaded)) {
            trace.pictures.push_back(picture);
        } else {
            ADD_FAILURE() << "a trace line of neither form: \"" << line << "\"";
        }
    }
    return trace;
}

// Example: "gold\t1\t250" gives gold = {1, "250"}. Tabs after the second stay in the text, a later
// line of the same name replaces the earlier one, and an empty listing gives an empty map.
std::map<std::string, ScriptVariable> ParseScriptVariables(const std::string& listing) {
    std::map<std::string, ScriptVariable> variables;
    std::istringstream in(listing);
    for (std::string line; std::getline(in, line);) {
        const size_t tab1 = line.find('\t');
        // Without a first tab the second search is skipped, and npos flags the line as malformed.
        const size_t tab2 = tab1 == std::string::npos ? tab1 : line.find('\t', tab1 + 1);
        int64_t type = 0;
        if (tab2 == std::string::npos || !ReadInteger(line.substr(tab1 + 1, tab2 - tab1 - 1), type)) {
            ADD_FAILURE() << "not a variable line: \"" << line << "\"";
            continue;
        }
        variables[line.substr(0, tab1)] = ScriptVariable{static_cast<int>(type), line.substr(tab2 + 1)};
    }
    return variables;
}

std::map<std::string, ScriptVariable> ReadScriptVariables(const std::string& path) {
    std::string listing;
    // An unreadable file fails the test and is parsed as empty text, giving no variables.
    if (!ReadFileBytes(path, listing)) ADD_FAILURE() << "no variables at " << path;
    return ParseScriptVariables(listing);
}

// The build's game folder is also where play.sh plays, so its settings file holds what a
// player has seen: the sandbox writes the demonstration's own instead of copying it.
GameSandbox::GameSandbox() : trace_(work_.File("trace.txt")) {
    // Only plain files are copied; subfolders are left out, and Save.TDA is skipped so no saved
    // game comes from the build folder. trace_ can use work_ above because work_ is declared, and
    // so built, before it.
    for (const auto& entry : fs::directory_iterator(kDemoGame)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file() && name != "Save.TDA") fs::copy_file(entry.path(), game_.File(name));
    }
    // Run in the game folder so the settings file is written there. A failure is only reported and
    // the sandbox is still built.
    const ProgramResult settings = RunProgram({BuiltProgram("content/demo/write_demo_settings")}, "", {}, game_.Path());
    EXPECT_EQ(settings.exitCode, 0) << settings.err;
    // The folder under $XDG_CONFIG_HOME is made ahead, before kov first runs.
    fs::create_directories(config_.Path() + "/moonwhistle");
}

std::vector<std::string> GameSandbox::Environment(const std::vector<std::string>& extraEnv) const {
    std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy",
                                    "SDL_AUDIODRIVER=dummy",
                                    "XDG_CONFIG_HOME=" + config_.Path(),
                                    "XDG_RUNTIME_DIR=" + runtime_.Path(),
                                    "XDG_DATA_HOME=" + data_.Path(),
                                    "KOV_TEST_TIME=" + std::to_string(kSandboxSeedTime)};
    // Extras come after the defaults.
    env.insert(env.end(), extraEnv.begin(), extraEnv.end());
    return env;
}

std::vector<std::string> GameSandbox::PlayArguments(const std::string& input,
                                                    const std::vector<std::string>& args) const {
    // Every Play or Start rewrites the one input.txt, so the input must be written before the
    // program is launched.
    EXPECT_TRUE(WriteFileBytes(work_.File("input.txt"), input));
    std::vector<std::string> argv = {BuiltProgram("kov")};
    argv.insert(argv.end(), args.begin(), args.end());
    return argv;
}

std::vector<std::string> GameSandbox::PlayEnvironment(const std::vector<std::string>& extraEnv) const {
    // The order is defaults, then these harness entries, then the caller's extras.
    std::vector<std::string> harness = {"KOV_TEST_INPUT=" + work_.File("input.txt"), "KOV_TEST_TRACE=" + trace_,
                                        "KOV_TEST_UNPACED=1"};
    harness.insert(harness.end(), extraEnv.begin(), extraEnv.end());
    return Environment(harness);
}

ProgramResult GameSandbox::Play(const std::string& input, const std::vector<std::string>& args,
                                const std::vector<std::string>& extraEnv, const std::string& workDir) const {
    // An empty workDir means the game folder.
    return RunProgram(PlayArguments(input, args), "", PlayEnvironment(extraEnv), workDir.empty() ? Folder() : workDir);
}

std::unique_ptr<ChildProgram> GameSandbox::Start(const std::string& input, const std::vector<std::string>& args,
                                                 const std::vector<std::string>& extraEnv,
                                                 const std::string& workDir) const {
    return std::make_unique<ChildProgram>(PlayArguments(input, args), PlayEnvironment(extraEnv),
                                          workDir.empty() ? Folder() : workDir);
}

std::string GameSandbox::Picture(const std::string& entry) const {
    // Only the entries asked for are taken out: the whole archive unpacks to 180 MB.
    const std::string folder = work_.File("pictures");
    const std::string file = folder + "/" + entry;
    // The existing file serves as the cache. A failed extraction writes nothing, so the next call
    // tries again, yet the path is returned either way.
    if (!fs::exists(file)) {
        fs::create_directories(folder);
        const ProgramResult r = RunProgram({BuiltProgram("kovtool"), "tda", "cat", kDemoGame + "/KOV.TDA", entry});
        EXPECT_EQ(r.exitCode, 0) << entry << ": " << r.err;
        if (r.exitCode == 0) {
            EXPECT_TRUE(WriteFileBytes(file, r.out));
        }
    }
    return file;
}

long GameSandbox::PixelsOffTheTown(const std::string& shot, char phase) const {
    const std::string town = File("town.bmp");
    // Lays all 640 x 480 of FR01.BMP over MDBS_<phase>.BMP (phase 'B' gives MDBS_B.BMP); its pure
    // green turns transparent. The result overwrites town.bmp in the game folder on every call.
    if (!ComposeOverlays(Picture(std::string("MDBS_") + phase + ".BMP"), {{Picture("FR01.BMP"), 0, 0, 640, 480, 0, 0}},
                         town)) {
        return -1;
    }
    // Compares rows 64 to 415 (64 + 352) across the whole width.
    return DifferingPixelsIn(File(shot), town, 0, 64, 640, 352);
}

::testing::AssertionResult GameSandbox::ShowsPicture(const std::string& shot, const std::string& picture) const {
    // Only one pixel, at (620, 44), is compared. If either read fails, seen or expected is -1, and
    // since seen must be at least 0 the check fails even when both are -1.
    const long seen = PixelColour(File(shot), 620, 44), expected = PixelColour(Picture(picture), 620, 44);
    if (seen >= 0 && seen == expected) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << shot << " does not show " << picture << " (signature " << seen
                                         << ", the picture's " << expected << ")";
}

::testing::AssertionResult GameSandbox::ShowsTown(const std::string& shot, char phase) const {
    const long off = PixelsOffTheTown(shot, phase);
    // Up to 3 x 48 x 64 = 9216 differing pixels pass; -1 fails.
    if (off >= 0 && off <= kTownPeoplePixels) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << shot << " does not show the map's town " << phase << " (" << off
                                         << " pixels differ)";
}

long DifferingPixels(const std::string& a, const std::string& b) {
    const ProgramResult r = RunProgram({"compare", "-metric", "AE", "-alpha", "off", a, b, "null:"});
    // compare exits 0 when the pictures match and 1 when they differ; any other code is an error.
    // The AE count is printed on stderr.
    if (r.exitCode != 0 && r.exitCode != 1) return -1;
    try {
        return std::stol(r.err);
    } catch (const std::exception&) {
        return -1;
    }
}

namespace {

// Example: (640, 352, 0, 64) gives "640x352+0+64".
std::string Geometry(int width, int height, int x, int y) {
    return std::to_string(width) + "x" + std::to_string(height) + "+" + std::to_string(x) + "+" + std::to_string(y);
}

}  // namespace

long DifferingPixelsIn(const std::string& a, const std::string& b, int x, int y, int width, int height) {
    // ImageMagick reads "file[640x352+0+64]" as that region of the file, so both pictures are cut
    // alike before compare.
    const std::string region = "[" + Geometry(width, height, x, y) + "]";
    return DifferingPixels(a + region, b + region);
}

bool ComposeOverlays(const std::string& base, const std::vector<Overlay>& overlays, const std::string& out) {
    std::vector<std::string> command = {"convert", base};
    for (const Overlay& o : overlays) {
        // The parentheses keep the crop and transparency to this layer. +repage drops the crop's
        // offset so that -geometry places the piece at (x, y).
        const std::vector<std::string> layer = {"(",         o.picture,
                                                "-crop",     Geometry(o.width, o.height, o.cropX, o.cropY),
                                                "+repage",   "-transparent",
                                                "#00ff00",   ")",
                                                "-geometry", "+" + std::to_string(o.x) + "+" + std::to_string(o.y),
                                                "-composite"};
        command.insert(command.end(), layer.begin(), layer.end());
    }
    // BMP3: forces the 24-bit BMP form whatever the file name.
    command.push_back("BMP3:" + out);
    return RunProgram(command).exitCode == 0;
}

long PixelColour(const std::string& picture, int x, int y) {
    const std::string crop = "1x1+" + std::to_string(x) + "+" + std::to_string(y);
    const ProgramResult r = RunProgram({"convert", picture, "-crop", crop, "+repage", "-depth", "8", "rgb:-"});
    // A 1 x 1 crop at 8-bit depth in raw rgb gives exactly three bytes; anything else means the
    // read failed.
    if (r.exitCode != 0 || r.out.size() != 3) return -1;
    const auto byte = [&r](size_t i) { return static_cast<long>(static_cast<unsigned char>(r.out[i])); };
    // Example: bytes 0x12, 0x34, 0x56 give 0x123456.
    return byte(0) << 16 | byte(1) << 8 | byte(2);
}

bool WithoutTitleScene(const std::string& picture, const std::string& out) {
    // ImageMagick rectangles include both corners: 407 = 216 + 192 - 1 covers the character at its
    // rightmost start, and 383 is its last row of 384.
    return RunProgram({"convert", picture, "-fill", "black", "-draw", "rectangle 124,0 407,383", "-draw",
                       "rectangle 560,240 639,431", "-draw", "rectangle 0,440 399,479", "BMP3:" + out})
               .exitCode == 0;
}
