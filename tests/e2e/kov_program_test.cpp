// The game program itself, started in a copy of the demonstration game folder on SDL's
// dummy drivers (and, when Xvfb is there, on a real X server): start-up, the title frame,
// the ways it ends and the exit codes, the single-instance guard and "/FindPath".

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/test_support.h"

namespace {

namespace fs = std::filesystem;

const std::string kDemoGame = std::string(KOV_BINARY_DIR) + "/content/demo/game";
const std::string kAlreadyRunning = U8(u8"すでに「Moonwhistle」は起動しています。");
const std::string kNotInstalled = U8(u8"Moonwhistleをまずはインストールしてください。");
const std::string kInitialisationFailed = U8(u8"初期化に失敗しました。");

// 2001-01-01, the time MakeSettingsOld gives the settings file.
constexpr time_t kMadeOld = 978307200;

time_t ModifiedTime(const std::string& file) {
    struct stat info{};
    return stat(file.c_str(), &info) == 0 ? info.st_mtim.tv_sec : 0;
}

// The frames SDL's dummy driver saved in folder, oldest first.
std::vector<std::string> SavedFrames(const std::string& folder) {
    std::vector<std::string> frames;
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("SDL_window", 0) == 0 && name.ends_with(".bmp")) frames.push_back(entry.path().string());
    }
    std::sort(frames.begin(), frames.end());
    return frames;
}

// The number of pixels in which two pictures differ, as ImageMagick counts them; -1 when
// it cannot compare them (different sizes, unreadable files).
long DifferingPixels(const std::string& a, const std::string& b) {
    const ProgramResult r = RunProgram({"compare", "-metric", "AE", "-alpha", "off", a, b, "null:"});
    if (r.exitCode != 0 && r.exitCode != 1) return -1;
    try {
        return std::stol(r.err);
    } catch (const std::exception&) {
        return -1;
    }
}

class KovProgram : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"KOV.TDA", "Script.TDA", "Save.TDA"}) {
            fs::copy_file(kDemoGame + "/" + name, game_.File(name));
        }
        fs::create_directories(config_.Path() + "/moonwhistle");
    }

    // Runs kov in workDir for the given time, then ends it with SIGTERM (a program that
    // then hangs is killed, giving 137).
    ProgramResult Run(const std::string& workDir, const std::string& seconds, std::vector<std::string> args = {},
                      std::vector<std::string> extraEnv = {}) const {
        std::vector<std::string> argv = {"timeout", "--preserve-status", "-k", "20", "-s", "TERM", seconds,
                                         BuiltProgram("kov")};
        argv.insert(argv.end(), args.begin(), args.end());
        std::vector<std::string> env = {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy",
                                        "XDG_CONFIG_HOME=" + config_.Path(), "XDG_RUNTIME_DIR=" + runtime_.Path(),
                                        "XDG_DATA_HOME=" + data_.Path()};
        env.insert(env.end(), extraEnv.begin(), extraEnv.end());
        return RunProgram(argv, "", env, workDir);
    }

    void StoreInstallFolder(const std::string& hostFolder) const {
        std::string programPath = "Z:" + hostFolder;
        std::replace(programPath.begin(), programPath.end(), '/', '\\');
        ASSERT_TRUE(WriteFileBytes(config_.Path() + "/moonwhistle/registry.txt",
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
        ASSERT_EQ(RunProgram({"touch", "-d", "2001-01-01", game_.File("Save.TDA")}).exitCode, 0);
    }

    std::string TitlePicture() const {
        const std::string folder = game_.File("pictures");
        const ProgramResult r = RunProgram({BuiltProgram("kovtool"), "tda", "extract", game_.File("KOV.TDA"), folder});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        // The first markup's LBG puts the title over the picture the start loaded.
        return folder + "/TITLE.BMP";
    }

    TempDir game_, config_, runtime_, data_;
};

TEST_F(KovProgram, ShowsTheTitleAndEndsOnTerminationWritingTheSettings) {
    MakeSettingsOld();
    const ProgramResult r = Run(game_.Path(), "3", {}, {"SDL_VIDEO_DUMMY_SAVE_FRAMES=1"});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_GT(ModifiedTime(game_.File("Save.TDA")), kMadeOld) << "written again at the end";
    const std::string entries = SettingsEntries(game_.Path());
    for (const char* entry : {"data\t140\t", "common\t66\t", "Moonwhistle\t"}) {
        EXPECT_NE(entries.find(entry), std::string::npos) << entry << " in\n" << entries;
    }
    const std::vector<std::string> frames = SavedFrames(game_.Path());
    ASSERT_GE(frames.size(), 10u) << "frames run and are presented";
    EXPECT_EQ(DifferingPixels(frames.back(), TitlePicture()), 0) << frames.back();
}

TEST_F(KovProgram, ASecondCopyIsRefusedWhileTheFirstRuns) {
    ProgramResult first;
    std::thread firstCopy([&] { first = Run(game_.Path(), "6", {}, {"SDL_VIDEO_DUMMY_SAVE_FRAMES=1"}); });
    // The first copy holds the guard from before its first frame.
    for (int i = 0; i < 100 && SavedFrames(game_.Path()).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    TempDir elsewhere;
    const ProgramResult second = Run(elsewhere.Path(), "5");
    firstCopy.join();
    EXPECT_EQ(second.exitCode, 2) << second.err;
    EXPECT_NE(second.err.find(kAlreadyRunning), std::string::npos) << second.err;
    EXPECT_FALSE(fs::exists(elsewhere.File("Save.TDA"))) << "the refused copy builds no game";
    EXPECT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.err.find(kAlreadyRunning), std::string::npos);
}

TEST_F(KovProgram, WithoutALockFolderTheGameStillStarts) {
    const ProgramResult r = Run(game_.Path(), "2", {}, {"XDG_RUNTIME_DIR=" + runtime_.File("missing")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err.find(kAlreadyRunning), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("single-instance lock cannot be made"), std::string::npos) << r.err;
}

TEST_F(KovProgram, ADisplayThatCannotBeCreatedEndsWithTwoAndItsMessage) {
    fs::remove(game_.File("Save.TDA"));
    const ProgramResult r = Run(game_.Path(), "10", {}, {"KOV_TEST_DIRECTDRAW_FAILS=1"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find(kInitialisationFailed), std::string::npos) << r.err;
    EXPECT_NE(SettingsEntries(game_.Path()).find("data\t140\t"), std::string::npos)
        << "the settings are written on this end too";
}

TEST_F(KovProgram, FindPathTakesTheGameFolderFromTheRegistry) {
    MakeSettingsOld();
    StoreInstallFolder(game_.Path());
    // The game folder's settings differ from the defaults (a window, not the full screen):
    // read from anywhere else, the defaults would be written back over them.
    const std::string settings = SettingsBlock(game_.Path());
    TempDir elsewhere;
    for (const char* commandLine : {"/FindPath", "-x x/FindPathy"}) {
        SCOPED_TRACE(commandLine);
        const ProgramResult r = Run(elsewhere.Path(), "2", {commandLine});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.err.find(kNotInstalled), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(elsewhere.File("Save.TDA")));
        EXPECT_GT(ModifiedTime(game_.File("Save.TDA")), kMadeOld) << "settings written there";
        EXPECT_EQ(SettingsBlock(game_.Path()), settings) << "settings read from there";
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
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(config_.Path() + "/moonwhistle/registry.txt");
        if (!c.registry.empty()) {
            ASSERT_TRUE(WriteFileBytes(config_.Path() + "/moonwhistle/registry.txt", c.registry));
        }
        fs::remove(elsewhere.File("Save.TDA"));
        const ProgramResult r = Run(elsewhere.Path(), "2", {"/FindPath"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_NE(r.err.find(kNotInstalled), std::string::npos) << r.err;
        EXPECT_TRUE(fs::exists(elsewhere.File("Save.TDA"))) << "the game went on in the current folder";
    }
}

// A real window on an X server: 640 x 480, showing the title picture.
TEST_F(KovProgram, OpensARealWindowShowingTheTitleUnderXvfb) {
    if (RunProgram({"sh", "-c", "command -v xvfb-run && command -v import"}).exitCode != 0) {
        GTEST_SKIP() << "xvfb-run or ImageMagick's import is not installed";
    }
    // Captures the window named Moonwhistle once a second for a few seconds, then ends the
    // game; the last capture is kept.
    const std::string script =
        "\"$1\" & game=$!\n"
        "for i in 1 2 3 4 5 6; do sleep 1; import -window Moonwhistle shot.bmp 2>/dev/null || true; done\n"
        "kill -TERM $game; wait $game\n";
    const ProgramResult r = RunProgram(
        {"xvfb-run", "-a", "-s", "-screen 0 1024x768x24", "sh", "-c", script, "sh", BuiltProgram("kov")}, "",
        {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy", "XDG_CONFIG_HOME=" + config_.Path(),
         "XDG_RUNTIME_DIR=" + runtime_.Path(), "XDG_DATA_HOME=" + data_.Path()},
        game_.Path());
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const ProgramResult size = RunProgram({"identify", "-format", "%wx%h", game_.File("shot.bmp")});
    ASSERT_EQ(size.exitCode, 0) << "no window was captured: " << r.err << size.err;
    EXPECT_EQ(size.out, "640x480");
    EXPECT_EQ(DifferingPixels(game_.File("shot.bmp"), TitlePicture()), 0);
}

}  // namespace
