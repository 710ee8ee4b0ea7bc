// The object world of the demonstration garden end to end: `kovtool world run` on the built
// game folder (objects move, the zone fires, every part inside the screen, the frames show
// the walker), `kovtool world path` on grids drawn as text, and the real game through the
// harness, where a click makes the walker walk there.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_sandbox.h"

namespace {

const std::string kGameDir = std::string(KOV_BINARY_DIR) + "/content/demo/game";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The value after "key=" in a line of `world run` output, or "" when absent.
std::string Field(const std::string& line, const std::string& key) {
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return "";
    const size_t start = at + key.size() + 2;
    return line.substr(start, line.find(' ', start) - start);
}

std::vector<long> Numbers(const std::string& list) {
    std::vector<long> numbers;
    std::istringstream in(list);
    for (std::string part; std::getline(in, part, ',');) numbers.push_back(std::stol(part));
    return numbers;
}

// The garden's first 200 frames, with the draw list, and frame 20 written out.
class GardenRun : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        frames_ = new TempDir;
        const ProgramResult r =
            RunProgram({BuiltProgram("kovtool"), "world", "run", kGameDir + "/Script.TDA", "--label", "Garden",
                        "--archive", kGameDir + "/KOV.TDA", "--frames", "200", "--draw", "--objects", "0..3", "--watch",
                        "FountainVisits,LampOn", "--frame-out", frames_->Path(), "--frame-at", "20,200"});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        output_ = new std::vector<std::string>(Lines(r.out));
    }
    static void TearDownTestSuite() {
        delete output_;
        delete frames_;
    }

    // The lines of one frame whose second word is kind.
    static std::vector<std::string> Of(int frame, const std::string& kind) {
        std::vector<std::string> found;
        const std::string head = std::to_string(frame) + " " + kind;
        for (const std::string& line : *output_) {
            if (line.rfind(head + " ", 0) == 0 || line == head) found.push_back(line);
        }
        return found;
    }
    static std::string ObjectLine(int frame, int object) {
        for (const std::string& line : Of(frame, "obj")) {
            if (line.rfind(std::to_string(frame) + " obj " + std::to_string(object) + " ", 0) == 0) return line;
        }
        return "";
    }

    static TempDir* frames_;
    static std::vector<std::string>* output_;
};

TempDir* GardenRun::frames_ = nullptr;
std::vector<std::string>* GardenRun::output_ = nullptr;

}  // namespace

TEST_F(GardenRun, TheWalkerStrollsToTheFountainAndTheCatSetsOff) {
    const std::string first = ObjectLine(1, 0), later = ObjectLine(100, 0);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Field(first, "shape"), "10");
    EXPECT_NE(Field(first, "cmd"), "");  // the route the search found
    // At (-3, -3) first, then at (-1, 0) by the fountain, standing in pose 2.
    EXPECT_EQ(Field(later, "x"), "-64800");
    EXPECT_EQ(Field(later, "z"), "0");
    EXPECT_EQ(Field(later, "pose"), "2");
    EXPECT_EQ(Field(ObjectLine(149, 2), "z"), "194400");
    EXPECT_NE(Field(ObjectLine(200, 2), "z"), "194400");
}

TEST_F(GardenRun, TheZoneAndTheTimersFireTheirLabels) {
    int zoneFirings = 0;
    for (const std::string& line : *output_) {
        if (line.find(" zone 0 <J GardenFountainNear>") != std::string::npos) ++zoneFirings;
    }
    EXPECT_EQ(zoneFirings, 1);
    EXPECT_EQ(Of(40, "timer").size(), 2u);  // the input timer, and the lamp's first blink
    EXPECT_EQ(Of(150, "timer")[1], "150 timer 1 <SF TEUser ><EVAL TECount=1,TELoop=-1><J GardenCatWalk>");
    EXPECT_EQ(Of(200, "var")[0], "200 var FountainVisits=1");
    EXPECT_EQ(Of(50, "var")[1], "50 var LampOn=1");
    EXPECT_EQ(Of(90, "var")[1], "90 var LampOn=0");
}

TEST_F(GardenRun, EveryPartLiesInsideTheScreenBackToFront) {
    for (int frame : {1, 60, 200}) {
        const std::vector<std::string> draws = Of(frame, "draw");
        ASSERT_GT(draws.size(), 30u) << frame;
        long previousDepth = 1L << 40;
        for (const std::string& line : draws) {
            const std::vector<long> r = Numbers(Field(line, "rect"));
            ASSERT_EQ(r.size(), 4u) << line;
            EXPECT_GE(r[0], 0) << line;
            EXPECT_GE(r[1], 0) << line;
            EXPECT_LE(r[2], 640) << line;
            EXPECT_LE(r[3], 480) << line;
            const long depth = std::stol(Field(line, "depth"));
            EXPECT_LE(depth, previousDepth) << line;
            previousDepth = depth;
        }
        // The floor is drawn first.
        EXPECT_EQ(Field(draws[0], "obj"), "5");
    }
}

TEST_F(GardenRun, TheWrittenFrameShowsTheWalkerWhereItsPartIsDrawn) {
    std::string rect;
    for (const std::string& line : Of(20, "draw")) {
        if (Field(line, "obj") == "0") rect = Field(line, "rect");
    }
    ASSERT_FALSE(rect.empty());
    const std::vector<long> r = Numbers(rect);
    const std::string frame = frames_->File("frame_0020.pam");
    // The walker's blue coat inside its rectangle, the black screen outside the garden.
    const ProgramResult crop = RunProgram({"/usr/bin/convert", frame, "-alpha", "off", "-crop",
                                           std::to_string(r[2] - r[0]) + "x" + std::to_string(r[3] - r[1]) + "+" +
                                               std::to_string(r[0]) + "+" + std::to_string(r[1]),
                                           "+repage", "txt:-"});
    ASSERT_EQ(crop.exitCode, 0) << crop.err;
    EXPECT_NE(crop.out.find("#4060C8"), std::string::npos);
    EXPECT_EQ(PixelColour(frame, 10, 10), 0);
    EXPECT_EQ(PixelColour(frame, 550, 240), 0x58A848);  // grass at the garden's right corner
}

TEST(WorldPathTool, PrintsTheRouteTheWorldCommandsFind) {
    TempDir dir;
    struct Case {
        std::string grid;
        std::string args;
        std::string out;
    } cases[] = {
        {"S...#\n###.#\n###G#\n", "", "<SF IPFound 1><SF IPath 00011><SF IPCount 994>\n"},
        // Steps of one or two half tiles up are walked; four (two tiles) are not.
        {"S12G\n", "", "<SF IPFound 1><SF IPath 000><SF IPCount 996>\n"},
        {"S15G\n", "", "<SF IPFound 1><SF IPath ><SF IPCount 998>\n"},
        {"S15G\n", "--limits -3,3", "<SF IPFound 1><SF IPath 000><SF IPCount 996>\n"},
        {"S.\n", "", "<SF IPFound 1><SF IPath ><SF IPCount 999>\n"},
        {"S#G\n", "--budget 0", "<SF IPFound 1><SF IPath ><SF IPCount -1>\n"},
    };
    for (const Case& c : cases) {
        const std::string grid = dir.File("grid.txt");
        ASSERT_TRUE(WriteFileBytes(grid, c.grid));
        std::vector<std::string> argv = {BuiltProgram("kovtool"), "world", "path", grid};
        if (!c.args.empty()) {
            argv.push_back(c.args.substr(0, c.args.find(' ')));
            argv.push_back(c.args.substr(c.args.find(' ') + 1));
        }
        const ProgramResult r = RunProgram(argv);
        EXPECT_EQ(r.exitCode, 0) << c.grid << r.err;
        EXPECT_EQ(r.out, c.out) << c.grid;
    }
}

TEST(WorldPathTool, RefusesGridsItDoesNotTakeAndReportsMissingFiles) {
    TempDir dir;
    // A grid it does not take is an error of the file, as every other one is: one line, 1.
    const struct {
        std::string grid, reason;
    } refused[] = {{"S.x\n", "line 1 column 3: not one of . # 0-9 S G"},
                   {"..\n", "no S"},
                   {"SS\n", "more than one S"},
                   {"SGG\n", "more than one G"},
                   {std::string(129, '.') + "S\n", "line 1 has more than 128 characters"}};
    for (const auto& c : refused) {
        ASSERT_TRUE(WriteFileBytes(dir.File("grid.txt"), c.grid));
        const ProgramResult r = RunProgram({BuiltProgram("kovtool"), "world", "path", dir.File("grid.txt")});
        EXPECT_EQ(r.exitCode, 1) << c.grid;
        EXPECT_EQ(r.err, "kovtool: " + dir.File("grid.txt") + ": " + c.reason + "\n");
    }
    const ProgramResult missing = RunProgram({BuiltProgram("kovtool"), "world", "path", dir.File("none.txt")});
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, "kovtool: " + dir.File("none.txt") + ": cannot read the file\n");
    EXPECT_EQ(RunProgram({BuiltProgram("kovtool"), "world", "run", dir.File("none.txt")}).exitCode, 1);
    EXPECT_EQ(RunProgram({BuiltProgram("kovtool"), "world", "run", dir.File("none.txt"), "--depth", "24"}).exitCode, 2);
    EXPECT_EQ(RunProgram({BuiltProgram("kovtool"), "world", "walk"}).exitCode, 2);
}

TEST(GardenInTheGame, AClickOnTheGroundMakesTheWalkerWalkThere) {
    GameSandbox game;
    // (344, 180) is where the ground point (-2, 0, 3) is drawn, beyond the hedge.
    const ProgramResult r =
        game.Play("100 click left 344 180\n500 vars vars.txt\n500 quit\n", {}, {"KOV_TEST_START_LABEL=Garden"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::map<std::string, ScriptVariable> vars = ReadScriptVariables(game.File("vars.txt"));
    ASSERT_TRUE(vars.count("IX") && vars.count("IPath")) << r.err;
    EXPECT_EQ(vars.at("PX").text, "-2.000000");
    EXPECT_EQ(vars.at("PZ").text, "3.000000");
    EXPECT_FALSE(vars.at("IPath").text.empty());
    // IGET, run every frame, shows the walker standing there.
    EXPECT_EQ(vars.at("IX").text, "-2.000000");
    EXPECT_EQ(vars.at("IZ").text, "3.000000");
    EXPECT_EQ(vars.at("FountainVisits").text, "2");
}
