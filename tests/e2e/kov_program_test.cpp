// The game program itself, started in a copy of the demonstration game folder on SDL's
// dummy drivers (and, when Xvfb is there, on a real X server): start-up, the title frame,
// the ways it ends and the exit codes, the single-instance guard and "/FindPath".

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/game_sandbox.h"
#include "tests/support/x11_session.h"

namespace {

namespace fs = std::filesystem;

const std::string kAlreadyRunning = U8(u8"すでに「Moonwhistle」は起動しています。");
const std::string kNotInstalled = U8(u8"Moonwhistleをまずはインストールしてください。");
const std::string kInitialisationFailed = U8(u8"初期化に失敗しました。");

// 2001-01-01, the time MakeSettingsOld gives the settings file.
constexpr time_t kMadeOld = 978307200;
// Frames at the pace the settings give, not back to back.
const std::string kPaced = "KOV_TEST_UNPACED=0";

time_t ModifiedTime(const std::string& file) {
    struct stat info {};
    return stat(file.c_str(), &info) == 0 ? info.st_mtim.tv_sec : 0;
}

class KovProgram : public ::testing::Test {
protected:
    void StoreInstallFolder(const std::string& hostFolder) const {
        std::string programPath = "Z:" + hostFolder;
        std::replace(programPath.begin(), programPath.end(), '/', '\\');
        ASSERT_TRUE(WriteFileBytes(game.ConfigFolder() + "/moonwhistle/registry.txt",
                                   "[Software\\Tarnwick\\KOV]\n@=" + programPath + "\n"));
    }

    // The settings file's entries, from `kovtool tda list`.
    static std::string SettingsEntries(const std::string& folder) {
        const ProgramResult r = RunProgram({BuiltProgram("kovtool"), "tda", "list", folder + "/Save.TDA"});
        return r.exitCode == 0 ? r.out : "unreadable: " + r.err;
    }

    // The settings' "data" entry, from `kovtool tda cat`.
    static std::string SettingsBlock(const std::string& folder) {
        const ProgramResult r = RunProgram({BuiltProgram("kovtool"), "tda", "cat", folder + "/Save.TDA", "data"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        return r.out;
    }

    void MakeSettingsOld() const {
        ASSERT_EQ(RunProgram({"touch", "-d", "2001-01-01", game.File("Save.TDA")}).exitCode, 0);
    }

    // Pixels in which a shot differs from the title as the title menu shows it below its
    // help strip and beside its character and buttons: the picture with the status icons
    // (lateness, colour depth, MMX) that the title's guide moves to the bottom right, each a
    // crop of CHAR03 laid on with its pure green transparent by ImageMagick. The lateness
    // icon and the depth icon (a window takes the desktop's depth) are whichever differ least.
    long DifferingFromTitle(const std::string& shot) const {
        const std::string sheet = game.Picture("CHAR03.BMP");
        const std::string expected = game.File("expected.bmp");
        const std::string seen = game.File("seen.bmp");
        EXPECT_TRUE(WithoutTitleScene(shot, seen));
        long fewest = -1;
        for (int depth = 0; depth < 2; ++depth) {
            for (int late = 0; late < 4; ++late) {
                const std::vector<Overlay> overlays = {
                    {sheet, 0, 64, 32, 32, 536, 440},
                    {sheet, 64 + 32 * depth, 64, 32, 32, 568, 440},
                    {sheet, 32 * late, 96, 32, 32, 600, 440},
                };
                EXPECT_TRUE(ComposeOverlays(game.Picture("TITLE.BMP"), overlays, expected));
                EXPECT_TRUE(WithoutTitleScene(expected, expected));
                const long differing = DifferingPixelsIn(seen, expected, 0, 40, 640, 440);
                if (differing >= 0 && (fewest < 0 || differing < fewest)) fewest = differing;
            }
        }
        return fewest;
    }

    // Whether the trace shows at least n frames.
    bool FramesRan(long n) const {
        std::string trace;
        return ReadFileBytes(game.TracePath(), trace) && std::count(trace.begin(), trace.end(), '\n') >= n;
    }

    GameSandbox game;
};

TEST_F(KovProgram, ShowsTheTitleAndEndsOnTerminationWritingTheSettings) {
    MakeSettingsOld();
    const std::unique_ptr<ChildProgram> running = game.Start("9 shot title.bmp\n", {}, {kPaced});
    ASSERT_TRUE(WaitUntil([&] { return fs::exists(game.File("title.bmp")); }, 60, "a shot of frame 9"));
    running->Signal(SIGTERM);
    const ProgramResult r = running->Wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GT(ModifiedTime(game.File("Save.TDA")), kMadeOld) << "written again at the end";
    const std::string entries = SettingsEntries(game.Folder());
    for (const char* entry : {"data\t140\t", "common\t66\t", "Moonwhistle\t"}) {
        EXPECT_NE(entries.find(entry), std::string::npos) << entry << " in\n" << entries;
    }
    EXPECT_GE(game.Trace().frames.size(), 10u) << "paced frames ran";
    EXPECT_EQ(DifferingFromTitle(game.File("title.bmp")), 0);
}

TEST_F(KovProgram, ASecondCopyIsRefusedWhileTheFirstRuns) {
    const std::unique_ptr<ChildProgram> first = game.Start("", {}, {kPaced});
    // The first copy holds the guard from before its first frame.
    ASSERT_TRUE(WaitUntil([&] { return FramesRan(1); }, 60, "the first copy's first frame"));
    // Were it not refused, the second copy would end after its first frame.
    TempDir elsewhere;
    ASSERT_TRUE(WriteFileBytes(elsewhere.File("quit.txt"), "0 quit\n"));
    const ProgramResult second = RunProgram({BuiltProgram("kov")}, "",
                                            game.Environment({"KOV_TEST_INPUT=" + elsewhere.File("quit.txt")}),
                                            elsewhere.Path());
    first->Signal(SIGTERM);
    const ProgramResult firstEnd = first->Wait();
    EXPECT_EQ(second.exitCode, 2) << second.err;
    EXPECT_NE(second.err.find(kAlreadyRunning), std::string::npos) << second.err;
    EXPECT_FALSE(fs::exists(elsewhere.File("Save.TDA"))) << "the refused copy builds no game";
    EXPECT_EQ(firstEnd.exitCode, 0) << firstEnd.err;
    EXPECT_EQ(firstEnd.err.find(kAlreadyRunning), std::string::npos);
}

TEST_F(KovProgram, WithoutALockFolderTheGameStillStarts) {
    const ProgramResult r = game.Play("1 quit\n", {}, {"XDG_RUNTIME_DIR=" + game.File("missing")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find(kAlreadyRunning), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("single-instance lock cannot be made"), std::string::npos) << r.err;
}

TEST_F(KovProgram, ADisplayThatCannotBeCreatedEndsWithTwoAndItsMessage) {
    fs::remove(game.File("Save.TDA"));
    const ProgramResult r =
        RunProgram({BuiltProgram("kov")}, "", game.Environment({"KOV_TEST_DIRECTDRAW_FAILS=1"}), game.Folder());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(kInitialisationFailed), std::string::npos) << r.err;
    EXPECT_NE(SettingsEntries(game.Folder()).find("data\t140\t"), std::string::npos)
        << "the settings are written on this end too";
}

// With no display SDL falls back to a driver that shows nothing; unasked for, it counts as
// no window, so the game ends with 1 and says why instead of running unseen.
TEST_F(KovProgram, WithoutADisplayTheGameEndsWithOneAndSaysWhy) {
    const ProgramResult r = RunProgram(
        {BuiltProgram("kov")}, "",
        game.Environment({"SDL_VIDEODRIVER=", "DISPLAY=", "WAYLAND_DISPLAY=", "KOV_TEST_TRACE=" + game.TracePath()}),
        game.Folder(), 60);
    EXPECT_EQ(r.exitCode, 1) << r.err;
    EXPECT_NE(r.err.find("the window could not be opened"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("SDL_VIDEODRIVER="), std::string::npos) << "says how to run unseen: " << r.err;
    EXPECT_TRUE(game.Trace().frames.empty()) << "no frame ran";
}

// Unset or empty, a test variable leaves the game as it is without it.
TEST_F(KovProgram, AnEmptyTestVariableActsAsAnUnsetOne) {
    for (const char* name : {"KOV_TEST_DIRECTDRAW_FAILS", "KOV_TEST_START_LABEL", "KOV_TEST_TIME", "KOV_TEST_UNPACED",
                             "KOV_TEST_NO_MIXER", "KOV_AUDIO_LOG"}) {
        SCOPED_TRACE(name);
        const ProgramResult r = game.Play("9 shot title.bmp\n10 quit\n", {}, {std::string(name) + "="});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // Nothing to say (a sanitizer build adds the leak checker's report of its suppressions).
        EXPECT_EQ(r.err.substr(0, r.err.find("-----------------------------------------------------\nSuppressions")),
                  "");
        EXPECT_EQ(DifferingFromTitle(game.File("title.bmp")), 0);
    }
}

TEST_F(KovProgram, FindPathTakesTheGameFolderFromTheRegistry) {
    MakeSettingsOld();
    StoreInstallFolder(game.Folder());
    // The game folder's settings differ from the defaults (a window, not the full screen):
    // read from anywhere else, the defaults would be written back over them.
    const std::string settings = SettingsBlock(game.Folder());
    TempDir elsewhere;
    for (const char* commandLine : {"/FindPath", "-x x/FindPathy"}) {
        SCOPED_TRACE(commandLine);
        const ProgramResult r = game.Play("1 quit\n", {commandLine}, {}, elsewhere.Path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find(kNotInstalled), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(elsewhere.File("Save.TDA")));
        EXPECT_GT(ModifiedTime(game.File("Save.TDA")), kMadeOld) << "settings written there";
        EXPECT_EQ(SettingsBlock(game.Folder()), settings) << "settings read from there";
    }
}

TEST_F(KovProgram, FindPathWithoutAUsableFolderSaysSoAndStartsHere) {
    TempDir elsewhere;
    struct Case {
        const char* what;
        std::string registry;  // empty: no store at all
    };
    const Case cases[] = {{"no registry value", ""},
                          {"a folder that is not there", "[Software\\Tarnwick\\KOV]\n@=Z:\\no\\such\\folder\n"}};
    const std::string registry = game.ConfigFolder() + "/moonwhistle/registry.txt";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(registry);
        if (!c.registry.empty()) {
            ASSERT_TRUE(WriteFileBytes(registry, c.registry));
        }
        fs::remove(elsewhere.File("Save.TDA"));
        const ProgramResult r = game.Play("1 quit\n", {"/FindPath"}, {}, elsewhere.Path());
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(kNotInstalled), std::string::npos) << r.err;
        EXPECT_TRUE(fs::exists(elsewhere.File("Save.TDA"))) << "the game went on in the current folder";
    }
}

// A real window on an X server: 640 x 480, showing the title with its date and icons, and
// the one window the game made from its start to its end (a window found early is the
// window later on). Each step waits for what it needs with a deadline, and every command it
// runs is bounded.
TEST_F(KovProgram, OpensARealWindowShowingTheTitleUnderXvfb) {
    std::string missing;
    if (!XvfbSession::ToolsInstalled(missing)) GTEST_SKIP() << missing << " is not installed";
    XvfbSession x11;
    ASSERT_TRUE(x11.Started());
    ASSERT_TRUE(x11.WatchMappedWindows());
    // The game shoots its twentieth frame, by then on screen with the start's wipe open; the
    // window is captured after it.
    ASSERT_TRUE(WriteFileBytes(game.File("input.txt"), "20 shot frame20.bmp\n"));
    std::vector<std::string> env = game.Environment({"SDL_VIDEODRIVER=x11", "KOV_TEST_INPUT=input.txt"});
    for (const std::string& entry : x11.Environment()) env.push_back(entry);
    ChildProgram running({BuiltProgram("kov")}, env, game.Folder());
    const auto waitFor = [&](const std::function<bool()>& condition, const std::string& what) {
        return WaitUntil([&] { return condition() || running.Ended(); }, 180, what) && !running.Ended();
    };
    const auto gameState = [&] { return running.Ended() ? "the game ended: " + running.Wait().err : "the game runs"; };
    std::string window;
    ASSERT_TRUE(waitFor([&] { return !(window = x11.VisibleWindow("Moonwhistle")).empty(); }, "the window"))
        << gameState();
    ASSERT_TRUE(waitFor([&] { return fs::exists(game.File("frame20.bmp")); }, "the twentieth frame")) << gameState();
    ASSERT_TRUE(waitFor([&] { return x11.CaptureOnce("Moonwhistle", game.File("shot.bmp")); }, "the window captured"))
        << gameState();
    EXPECT_EQ(x11.VisibleWindow("Moonwhistle"), window) << "the window found first is the window on screen";
    running.Signal(SIGTERM);
    const ProgramResult r = running.Wait();
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(x11.MappedWindows(), std::vector<std::string>{window}) << "one window shown, never replaced";
    const ProgramResult size = RunProgram({"identify", "-format", "%wx%h", game.File("shot.bmp")});
    ASSERT_EQ(size.exitCode, 0) << "no window was captured: " << size.err;
    EXPECT_EQ(size.out, "640x480");
    EXPECT_EQ(DifferingFromTitle(game.File("shot.bmp")), 0);
}

}  // namespace
