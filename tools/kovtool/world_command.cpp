// kovtool world: runs a script's object world frame by frame as the game's frame does, and
// runs the path search on a grid drawn as text.

#include <sys/stat.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "engine/script/variable_listing.h"
#include "platform/crt_rand.h"
#include "platform/ddraw/system_memory_surface.h"
#include "platform/file.h"
#include "platform/text_coding.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/pam_writer.h"
#include "tools/kovtool/script_options.h"
#include "tools/kovtool/subcommand.h"
#include "tools/kovtool/world_tool_host.h"

namespace {

// The first word picks the mode: "run" goes to RunMain, "path" to PathMain.
constexpr const char* kUsage =
    "  kovtool world run SCRIPT [--label L] [--frames N] [--budget B] [--seed S] [--objects RANGE]\n"
    "      [--watch NAME[,NAME...]] [--texts] [--draw] [--mouse X,Y] [--archive TDA]\n"
    "      [--depth 16|32] [--frame-out DIR] [--frame-at F[,F...]] [--vars]\n"
    "  kovtool world path GRID [--budget N] [--limits LO,HI]\n";

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;
// ParseGrid uses this as the limit on both the number of lines and the length of a line; its
// messages spell out 128.
constexpr int kMaxGridSide = 128;

// Holds the values a `world run` line sets; with no options it runs label "main" for one frame
// with budget 500, seed 1 and 32-bit pictures.
struct WorldRunOptions {
    std::string script;
    std::string label = "main";
    long frames = 1;
    double budget = 500.0;
    uint32_t seed = 1;
    // When false, PrintFrame lists only the objects InUse finds in use; when true, every index in
    // objects is listed.
    bool haveObjects = false;
    IndexRange objects;
    std::vector<std::string> watch;
    bool texts = false;
    bool draw = false;
    bool haveMouse = false;
    int32_t mouseX = 0, mouseY = 0;
    std::string archive;
    int depth = 32;
    std::string frameOut;
    // Frame numbers for --frame-out; when empty, every frame is written.
    std::set<long> frameAt;
    bool vars = false;
};

// The whole word must be a decimal number within [low, high]: "", "12x", a value that overflows
// long (errno set) or one outside the bounds returns false and leaves out unchanged.
bool ParseLong(const std::string& word, long& out, long low, long high) {
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(word.c_str(), &end, 10);
    if (word.empty() || *end != '\0' || errno != 0 || value < low || value > high) return false;
    out = value;
    return true;
}

// Always gives at least one part: "a,,b" gives "a", "", "b", and "" gives a single empty part.
std::vector<std::string> SplitCommas(const std::string& word) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t comma; (comma = word.find(',', start)) != std::string::npos; start = comma + 1) {
        parts.push_back(word.substr(start, comma - start));
    }
    parts.push_back(word.substr(start));
    return parts;
}

// "A..B" (B exclusive) or "A".
bool ParseRange(const std::string& word, IndexRange& out) {
    const size_t dots = word.find("..");
    long from = 0, to = 0;
    if (dots == std::string::npos) {
        // The upper bound is INT32_MAX - 1 so that from + 1 still fits in int32_t.
        if (!ParseLong(word, from, INT32_MIN, INT32_MAX - 1)) return false;
        out = IndexRange{static_cast<int32_t>(from), static_cast<int32_t>(from + 1)};
        return true;
    }
    if (!ParseLong(word.substr(0, dots), from, INT32_MIN, INT32_MAX) ||
        !ParseLong(word.substr(dots + 2), to, INT32_MIN, INT32_MAX)) {
        return false;
    }
    // Nothing requires from <= to; a reversed range such as "7..3" lists no object, since no index
    // is both at least 7 and below 3.
    out = IndexRange{static_cast<int32_t>(from), static_cast<int32_t>(to)};
    return true;
}

// Handles the options that take a value; an unknown word or a bad value returns false, which
// ParseRunOptions turns into the usage text.
bool ParseValue(WorldRunOptions& o, const std::string& word, const std::string& value) {
    long number = 0;
    if (word == "--label") {
        o.label = value;
    } else if (word == "--frames") {
        // Zero frames is allowed: RunMain then runs no frame but still prints --vars.
        if (!ParseLong(value, o.frames, 0, 100000000)) return false;
    } else if (word == "--budget") {
        if (!ParseLong(value, number, 0, 1000000000)) return false;
        o.budget = static_cast<double>(number);
    } else if (word == "--seed") {
        if (!ParseLong(value, number, 0, UINT32_MAX)) return false;
        o.seed = static_cast<uint32_t>(number);
    } else if (word == "--objects") {
        // A bad range clears haveObjects, even if an earlier --objects had set it.
        o.haveObjects = ParseRange(value, o.objects);
        return o.haveObjects;
    } else if (word == "--watch") {
        o.watch = SplitCommas(value);
    } else if (word == "--mouse") {
        const std::vector<std::string> xy = SplitCommas(value);
        long x = 0, y = 0;
        if (xy.size() != 2 || !ParseLong(xy[0], x, 0, 65535) || !ParseLong(xy[1], y, 0, 65535)) return false;
        o.haveMouse = true;
        o.mouseX = static_cast<int32_t>(x);
        o.mouseY = static_cast<int32_t>(y);
    } else if (word == "--archive") {
        o.archive = value;
    } else if (word == "--depth") {
        // The text is checked first, so atoi only ever sees "16" or "32".
        if (value != "16" && value != "32") return false;
        o.depth = std::atoi(value.c_str());
    } else if (word == "--frame-out") {
        o.frameOut = value;
    } else if (word == "--frame-at") {
        // Numbers go into a set, so duplicates count once and repeated --frame-at options add up;
        // the first bad number fails the whole parse.
        for (const std::string& part : SplitCommas(value)) {
            if (!ParseLong(part, number, 1, 100000000)) return false;
            o.frameAt.insert(number);
        }
    } else {
        return false;
    }
    return true;
}

// False (usage) on a word it does not know or a bad value.
bool ParseRunOptions(const std::vector<std::string>& args, WorldRunOptions& o) {
    // args[0] is "run" and args[1] the script; options start at index 2.
    if (args.size() < 2) return false;
    o.script = args[1];
    for (size_t i = 2; i < args.size(); ++i) {
        const std::string& word = args[i];
        if (word == "--texts") {
            o.texts = true;
        } else if (word == "--draw") {
            o.draw = true;
        } else if (word == "--vars") {
            o.vars = true;
        } else if (i + 1 >= args.size() || !ParseValue(o, word, args[++i])) {
            return false;
        }
    }
    return true;
}

// An object counts as in use when its level is positive or its shape is not negative.
bool InUse(const WorldObject& o) { return o.level > 0 || o.shape >= 0; }

void PrintObject(long frame, int32_t i, const WorldObject& o) {
    std::printf("%ld obj %d x=%d y=%d z=%d f=%d tx=%d ty=%d tz=%d tf=%d vx=%d vy=%d vz=%d fs=%d state=%d pose=%d "
                "level=%d pause=%d moving=%d ic=%d shape=%d mode=%d cmd=%s\n",
                frame, i, o.now.x, o.now.y, o.now.z, o.now.facing, o.target.x, o.target.y, o.target.z, o.target.facing,
                o.vx, o.vy, o.vz, o.fallSpeed, o.state, o.pose, o.level, o.pause, o.moving ? 1 : 0, o.collisionResult,
                o.shape, o.mode, Cp932ToUtf8Lossy(o.commands).c_str());
}

void PrintDrawList(long frame, const ObjectWorld& world) {
    for (int k = 0; k < world.DrawCount(); ++k) {
        const DrawEntry& e = *world.DrawOrder()[k];
        const RECT r = world.DrawRect(e);
        std::printf("%ld draw %d obj=%d part=%d sx=%d sy=%d depth=%d rect=%d,%d,%d,%d\n", frame, k, e.object, e.part,
                    e.screenX, e.screenY, e.depth, r.left, r.top, r.right, r.bottom);
    }
}

// The world drawn on a 640 x 480 surface filled with colour 0, as DIR/frame_FFFF.pam.
int WriteFrame(WorldToolHost& host, const std::string& dir, long frame) {
    Surface surface;
    DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(kScreenWidth, kScreenHeight, host.Format());
    if (surface.CreateSurface(host.DirectDraw(), &desc) != DD_OK) return ReportFailure(dir, "cannot make the frame");
    surface.ColorFill(0, nullptr);
    host.world.SetTarget(&surface);
    host.world.Draw();
    host.world.SetTarget(nullptr);
    char name[32];
    // Frame 7 gives "/frame_0007.pam"; numbers of five digits or more just widen the name, and 32
    // bytes hold the largest frame number the options allow.
    std::snprintf(name, sizeof name, "/frame_%04ld.pam", frame);
    const std::string path = dir + name;
    std::string pam, programPath;
    if (!BuildRgbaPam(surface, pam) || !ArgumentToCp932(path, programPath) || !WritePamFile(programPath, pam)) {
        return ReportFailure(path, "cannot write file");
    }
    return kExitOk;
}

// Prints what the host gathered during the frame, then clears it, so each frame shows only its own
// firings and texts.
void PrintFrame(WorldToolHost& host, const WorldRunOptions& o, long frame) {
    ObjectWorld& world = host.world;
    std::printf("%ld frame view=%d\n", frame, world.ViewRotation());
    for (const std::string& firing : host.firings) std::printf("%ld %s\n", frame, Cp932ToUtf8Lossy(firing).c_str());
    if (o.texts) {
        for (const std::string& text : host.texts) std::printf("%ld text %s\n", frame, Cp932ToUtf8Lossy(text).c_str());
    }
    host.firings.clear();
    host.texts.clear();
    host.layout.ClearEvents();  // drawn characters are not shown
    for (int32_t i = 0; i < ObjectWorld::kObjects; ++i) {
        // With --objects, each index in the range is listed whether in use or not; otherwise only
        // objects in use are.
        const bool listed = o.haveObjects ? i >= o.objects.from && i < o.objects.to : InUse(world.Objects()[i]);
        if (listed) PrintObject(frame, i, world.Objects()[i]);
    }
    if (o.draw) PrintDrawList(frame, world);
    // The pick uses the same point RunMain gave host.mouse.
    if (o.haveMouse) std::printf("%ld pick %d\n", frame, world.PickAt(o.mouseX, o.mouseY));
    for (const std::string& name : o.watch) {
        std::string cp932, text;
        // Watched names are given in UTF-8 and looked up in CP932; if either step fails, the name
        // is printed without "=".
        if (Utf8ToCp932(name, cp932) && host.engine.GetStr(cp932, text)) {
            std::printf("%ld var %s=%s\n", frame, name.c_str(), Cp932ToUtf8Lossy(text).c_str());
        } else {
            std::printf("%ld var %s\n", frame, name.c_str());
        }
    }
}

int OpenArchive(const std::string& path, ArchiveFile& archive) {
    std::string programPath;
    if (!ArgumentToCp932(path, programPath)) return kExitFailure;
    const int result = archive.Open(programPath);
    return result == ArchiveOk ? kExitOk : ReportFailure(path, ArchiveResultText(result));
}

// An existing folder is accepted; otherwise only the last level is made, so a missing parent
// folder fails.
int MakeFolder(const std::string& dir) {
    struct stat st;
    if (stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return kExitOk;
    if (mkdir(dir.c_str(), 0777) == 0) return kExitOk;
    return ReportFailure(dir, "cannot make the folder");
}

int RunMain(const std::vector<std::string>& args) {
    WorldRunOptions o;
    // Order matters: the host exists before the script is loaded into its engine, and the archive
    // and folder are ready before any frame runs.
    if (!ParseRunOptions(args, o)) return ReportUsage("world");
    std::string label;
    if (!ArgumentToCp932(o.label, label)) return kExitFailure;
    WorldToolHost host(o.depth, o.budget, o.script);
    if (int rc = LoadScript(o.script, host.engine.ScriptArchive(), label)) return rc;
    if (!o.archive.empty()) {
        if (int rc = OpenArchive(o.archive, host.engine.MainArchive())) return rc;
    }
    if (!o.frameOut.empty()) {
        if (int rc = MakeFolder(o.frameOut)) return rc;
    }
    // Set even without --mouse, in which case the mouse sits at 0,0.
    host.mouse.x = static_cast<uint32_t>(o.mouseX);
    host.mouse.y = static_cast<uint32_t>(o.mouseY);
    // Queues a jump to the label, e.g. `<J "main">`, so the first RunFrame starts there.
    host.engine.Pending().Assign("<J \"" + label + "\">");
    // Seeded just before the first frame, so the same --seed repeats the same run.
    CrtSrand(o.seed);
    for (long frame = 1; frame <= o.frames; ++frame) {
        host.RunFrame();
        PrintFrame(host, o, frame);
        // A frame is written after its listing; a write failure ends the run with that exit code.
        if (!o.frameOut.empty() && (o.frameAt.empty() || o.frameAt.count(frame))) {
            if (int rc = WriteFrame(host, o.frameOut, frame)) return rc;
        }
    }
    if (o.vars) {
        const std::string listing = ListVariables(host.engine.VariableStore());
        std::fwrite(listing.data(), 1, listing.size(), stdout);
    }
    std::fflush(stdout);
    return kExitOk;
}

// The grid of `world path`: line j, character i is the lattice point (i, -j).
struct PathGrid {
    std::vector<std::string> rows;
    // A value of -1 means that letter has not been found yet.
    int startI = -1, startJ = -1, goalI = -1, goalJ = -1;
};

bool IsGridCharacter(char c) { return c == '.' || c == '#' || c == 'S' || c == 'G' || (c >= '0' && c <= '9'); }

// Empty when the grid is good; otherwise why it is not.
std::string ParseGrid(const std::string& text, PathGrid& grid) {
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(start, end - start);
        if (!row.empty() && row.back() == '\r') row.pop_back();
        grid.rows.push_back(row);
        start = end + 1;
    }
    if (grid.rows.size() > kMaxGridSide) return "more than 128 lines";
    for (int j = 0; j < static_cast<int>(grid.rows.size()); ++j) {
        const std::string& row = grid.rows[j];
        if (row.size() > kMaxGridSide) return "line " + std::to_string(j + 1) + " has more than 128 characters";
        for (int i = 0; i < static_cast<int>(row.size()); ++i) {
            const char c = row[i];
            if (!IsGridCharacter(c)) {
                return "line " + std::to_string(j + 1) + " column " + std::to_string(i + 1) +
                       ": not one of . # 0-9 S G";
            }
            // at points at the start or goal pair for 'S' or 'G'; any other character skips the
            // bookkeeping, and a second S or G is refused.
            int* at[2] = {nullptr, nullptr};
            if (c == 'S') at[0] = &grid.startI, at[1] = &grid.startJ;
            if (c == 'G') at[0] = &grid.goalI, at[1] = &grid.goalJ;
            if (!at[0]) continue;
            if (*at[0] >= 0) return std::string("more than one ") + c;
            *at[0] = i;
            *at[1] = j;
        }
    }
    if (grid.startI < 0) return "no S";
    // Without a G, the goal is the start cell.
    if (grid.goalI < 0) {
        grid.goalI = grid.startI;
        grid.goalJ = grid.startJ;
    }
    return "";
}

// The given cells are ground (a digit n is n half tiles high), every other cell a wall
// (flag 1, the walker's blocking mask).
void LayGround(const PathGrid& grid, HeightGrid& heights) {
    // Every cell starts as a wall of height 0, so cells outside the text, including those past the
    // end of a short line, stay walls.
    for (GroundCell& cell : heights.Cells()) {
        cell.height = 0;
        cell.flags = 1;
    }
    for (int j = 0; j < static_cast<int>(grid.rows.size()); ++j) {
        for (int i = 0; i < static_cast<int>(grid.rows[j].size()); ++i) {
            const char c = grid.rows[j][i];
            GroundCell& cell = heights.At(HeightGrid::kOrigin + i, HeightGrid::kOrigin - j);
            cell.flags = c == '#' ? 1 : 0;
            cell.height = c >= '0' && c <= '9' ? (c - '0') * kHalfTile : 0;
        }
    }
}

// Both parts must be whole finite numbers, as in "-2,2.5"; "inf", "nan", "1," or a third part
// fail.
bool ParseLimits(const std::string& word, double& low, double& high) {
    const std::vector<std::string> parts = SplitCommas(word);
    if (parts.size() != 2) return false;
    char* end = nullptr;
    low = std::strtod(parts[0].c_str(), &end);
    if (parts[0].empty() || *end != '\0' || !std::isfinite(low)) return false;
    high = std::strtod(parts[1].c_str(), &end);
    return !parts[1].empty() && *end == '\0' && std::isfinite(high);
}

// Options come in name-value pairs; without them, the budget is 1000 and the limits are -2 and 2.
int PathMain(const std::vector<std::string>& args) {
    if (args.size() < 2) return ReportUsage("world");
    long budget = 1000;
    double low = -2.0, high = 2.0;
    for (size_t i = 2; i < args.size(); i += 2) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--budget" && hasValue && ParseLong(args[i + 1], budget, INT32_MIN, INT32_MAX)) continue;
        if (args[i] == "--limits" && hasValue && ParseLimits(args[i + 1], low, high)) continue;
        return ReportUsage("world");
    }
    const std::string& path = args[1];
    std::string programPath, text;
    if (!ArgumentToCp932(path, programPath)) return kExitFailure;
    if (!ReadWholeFile(programPath, text)) return ReportFailure(path, "cannot read the file");
    PathGrid grid;
    const std::string fault = ParseGrid(text, grid);
    if (!fault.empty()) return ReportFailure(path, fault);

    WorldToolHost host(32, 1e9, path);
    LayGround(grid, host.world.Heights());
    // The walker: object 0 with one slot whose box covers exactly its half-tile cell.
    char script[512];
    std::snprintf(script, sizeof script,
                  "<CBB 0 0 0 0 0.5 1 0.5><CAF 0 -1 1 0><CBOB 0 0 0><IOBJ 0 0><ISTA 0 0><ISET 0 %.1f 0 %.1f 0>"
                  "<ITYP 0 0 1><ISVI 0 %.17g %.17g><IFP 0 %ld 50 %.1f 0 %.1f>",
                  grid.startI / 2.0, -grid.startJ / 2.0, low, high, budget, grid.goalI / 2.0, -grid.goalJ / 2.0);
    host.engine.Pending().Assign(script);
    // Runs the engine until it reports the end of the text.
    while (!(host.engine.Run(1e9, kStatusEndOfText) & kStatusEndOfText)) {
    }
    // The answer is the last text the run produced.
    if (host.texts.empty()) return ReportFailure(path, "the search gave no answer");
    std::printf("%s\n", host.texts.back().c_str());
    return kExitOk;
}

int WorldMain(const std::vector<std::string>& args) {
    if (!args.empty() && args[0] == "run") return RunMain(args);
    if (!args.empty() && args[0] == "path") return PathMain(args);
    return ReportUsage("world");
}

}  // namespace

KOVTOOL_SUBCOMMAND("world", kUsage, WorldMain);
