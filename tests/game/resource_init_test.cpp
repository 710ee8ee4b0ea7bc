// The game's start on SDL's dummy video driver, in a game folder whose "KOV.TDA" and
// "Script.TDA" are packed by the independent archive writer from pictures ImageMagick
// draws: the title menu is entered behind the start's screen wipe and the title picture
// shown once it has opened; the interface pictures are loaded and keyed; missing files
// leave their parts empty without failing.

#include <SDL.h>
#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "engine/script/recording_layout.h"
#include "game/game_app.h"
#include "platform/crt_rand.h"
#include "platform/ddraw/ddraw_screen.h"
#include "platform/sdl/sdl_window.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
// The title menu's column of six buttons, 80 x 32 each, the last at (560, 400).
constexpr int kMenuLeft = 560;
constexpr int kMenuTop = 240;
constexpr int kMenuWidth = 80;
constexpr int kMenuHeight = 6 * 32;

bool InTitleMenu(int x, int y) {
    return x >= kMenuLeft && x < kMenuLeft + kMenuWidth && y >= kMenuTop && y < kMenuTop + kMenuHeight;
}

struct Picture {
    const char* entry;
    std::vector<std::string> convertArguments;  // the picture's size and drawing
};

const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = {
        {"TITLE_A.BMP",
         {"-size", "640x480", "gradient:#ff2000-#0040ff", "-fill", "#20e080", "-draw", "rectangle 100,60 300,200"}},
        {"CHAR01.BMP", {"-size", "160x96", "xc:#00ff00", "-fill", "#800000", "-draw", "rectangle 0,0 40,40"}},
        {"CHAR02.BMP", {"-size", "160x96", "xc:#102030"}},
        {"CF.BMP", {"-size", "64x64", "xc:#405060"}},
        // Transparent: the date and the status icons leave the title as it is.
        {"CHAR03.BMP", {"-size", "64x64", "xc:#00ff00"}},
        {"CAL.BMP", {"-size", "96x32", "xc:#00ff00"}},
        {"INFO.BMP", {"-size", "176x64", "xc:#00ff00", "-fill", "#ffffff", "-draw", "rectangle 8,8 40,40"}},
        {"CMD.BMP", {"-size", "640x288", "xc:#a0a0a0"}},
        {"960X720.BMP", {"-size", "960x720", "xc:#334455"}},
        // A character the title never picks, so the title menu shows none.
        {"CH_M.BMP", {"-size", "64x64", "xc:#ff00ff"}},
    };
    return pictures;
}

class ResourceInitTest : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
        app = std::make_unique<GameApp>(layout);
    }
    void TearDown() override {
        if (app && app->Window()) DestroyWindow(app->Window());
        app.reset();
        unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
        ResetDisplayTestHooks();
    }

    // Draws the pictures (all but the one named in without) and packs "KOV.TDA".
    void WriteMainArchive(const std::string& without = "") {
        std::vector<std::string> writer = {"python3", SourcePath("tests/support/archive_codec.py"), "write",
                                           workDir.File("KOV.TDA")};
        for (const Picture& picture : Pictures()) {
            if (picture.entry == without) continue;
            const std::string file = pictures.File(picture.entry);
            std::vector<std::string> command = {"convert"};
            command.insert(command.end(), picture.convertArguments.begin(), picture.convertArguments.end());
            command.push_back("BMP3:" + file);
            const ProgramResult drawn = RunProgram(command);
            ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
            writer.push_back(std::string(picture.entry) + "=10:0:" + file);
        }
        const ProgramResult packed = RunProgram(writer);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }
    void WriteScriptArchive() {
        const std::string label = pictures.File("InitMenu.txt");
        ASSERT_TRUE(WriteFileBytes(label, "<EVAL Menu=1>"));
        const ProgramResult packed = RunProgram({"python3", SourcePath("tests/support/archive_codec.py"), "write",
                                                 workDir.File("Script.TDA"), "InitMenu=10:0:" + label});
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
    }
    // The window (with a resizing frame, which the start removes) and the display.
    void CreateDisplay() {
        ASSERT_TRUE(app->CreateMainWindow(nullptr, kWidth, kHeight, 0, 0)) << SDL_GetError();
        SetWindowLongA(app->Window(), GWL_STYLE, GetWindowLongA(app->Window(), GWL_STYLE) | WS_THICKFRAME);
        app->SetFlipAllowed(true);
        app->SetZBufferWanted(false);
        ASSERT_TRUE(app->CreateDisplay(kWidth, kHeight));
    }
    // One frame and its present.
    void Frame() {
        app->Update();
        app->Present();
    }
    // Frames until the start's screen wipe has opened (its last level draws no tiles).
    void FramesUntilTheWipeHasOpened() {
        for (int frame = 0; frame < 20 && app->Ui().wipe.level < ScreenWipe::kClear; ++frame) Frame();
        EXPECT_EQ(app->Ui().wipe.level, ScreenWipe::kClear);
    }
    std::string LastSavedFrame() const {
        const std::string prefix = "SDL_window" + std::to_string(SDL_GetWindowID(GetSdlWindow(app->Window()))) + "-";
        std::vector<std::string> names;
        if (DIR* dir = opendir(workDir.Path().c_str())) {
            while (dirent* entry = readdir(dir)) {
                if (std::string(entry->d_name).rfind(prefix, 0) == 0) names.push_back(entry->d_name);
            }
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names.empty() ? std::string() : workDir.File(names.back());
    }
    static SDL_Surface* LoadAsRgb888(const std::string& file) {
        SDL_Surface* loaded = SDL_LoadBMP(file.c_str());
        if (!loaded) return nullptr;
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        return converted;
    }
    // Pixels of the last presented frame that differ from the picture (both read by SDL),
    // beside the column where the title menu's buttons open.
    int MismatchesWith(const std::string& pictureFile) const {
        const std::string frameFile = LastSavedFrame();
        EXPECT_FALSE(frameFile.empty());
        SDL_Surface* frame = LoadAsRgb888(frameFile);
        SDL_Surface* picture = LoadAsRgb888(pictureFile);
        int mismatches = -1;
        if (frame && picture && frame->w == picture->w && frame->h == picture->h) {
            mismatches = 0;
            for (int y = 0; y < frame->h; ++y) {
                const uint8_t* a = static_cast<const uint8_t*>(frame->pixels) + y * frame->pitch;
                const uint8_t* b = static_cast<const uint8_t*>(picture->pixels) + y * picture->pitch;
                for (int x = 0; x < frame->w; ++x) {
                    if (InTitleMenu(x, y)) continue;
                    uint32_t p, q;
                    std::memcpy(&p, a + 4 * x, 4);
                    std::memcpy(&q, b + 4 * x, 4);
                    if ((p & 0xFFFFFF) != (q & 0xFFFFFF)) ++mismatches;
                }
            }
        }
        SDL_FreeSurface(frame);
        SDL_FreeSurface(picture);
        return mismatches;
    }

    ScopedWorkDir workDir;
    TempDir pictures;
    RecordingLayout layout;
    std::unique_ptr<GameApp> app;
};

TEST_F(ResourceInitTest, TheTitleMenuIsEnteredBehindTheWipeAndTheTitleShownWhenItHasOpened) {
    WriteMainArchive();
    WriteScriptArchive();
    CreateDisplay();
    ASSERT_TRUE(app->OnInit());
    EXPECT_TRUE(app->IsReady());
    EXPECT_EQ(GetWindowLongA(app->Window(), GWL_STYLE) & WS_THICKFRAME, 0);
    EXPECT_EQ(app->PendingMode(), 2);

    // The game starts covered: the first frame enters the title menu behind the wipe's
    // opaque tiles.
    Frame();
    EXPECT_EQ(app->Mode(), 2);
    EXPECT_EQ(MismatchesWith(pictures.File("TITLE_A.BMP")), kWidth * kHeight - kMenuWidth * kMenuHeight);
    FramesUntilTheWipeHasOpened();
    EXPECT_EQ(MismatchesWith(pictures.File("TITLE_A.BMP")), 0);
}

TEST_F(ResourceInitTest, TheInterfacePicturesAreLoadedInTheDisplayFormatAndKeyedPureGreen) {
    WriteMainArchive();
    CreateDisplay();
    ASSERT_TRUE(app->OnInit());
    UiLayer& ui = app->Ui();
    EXPECT_EQ(ui.sheets.colorKey, 0x0000FF00u);
    for (int i = 0; i < InterfaceSheets::kCount; ++i) {
        ASSERT_NE(ui.sheets[i].Interface(), nullptr);
        EXPECT_EQ(ui.sheets[i].GetBitDepth(), 32);
    }
    EXPECT_NE(ui.calendarSheet.Interface(), nullptr);
    EXPECT_EQ(ui.calendarSheet.colorKey, 0x0000FF00u);
    EXPECT_NE(ui.commandBar.faces.Interface(), nullptr);
    ASSERT_NE(app->WidePicture().Interface(), nullptr);
    EXPECT_EQ(app->WidePicture().Desc().dwWidth, 960u);
    EXPECT_EQ(app->WidePicture().Desc().dwHeight, 720u);

    // A keyed sheet lets the back buffer show through its green: only the dark corner
    // of CHAR01 lands.
    Surface& back = app->BackBuffer();
    back.ColorFill(0x00123456, nullptr);
    RECT whole{0, 0, 160, 96};
    ASSERT_EQ(back.BltFast(0, 0, ui.sheets[0].Interface(), &whole, DDBLTFAST_SRCCOLORKEY | DDBLTFAST_WAIT), DD_OK);
    ASSERT_EQ(back.LockRect(nullptr), DD_OK);
    const auto pixel = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, static_cast<uint8_t*>(back.Desc().lpSurface) + y * back.Desc().lPitch + 4 * x, 4);
        return v & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(10, 10), 0x800000u);
    EXPECT_EQ(pixel(100, 50), 0x123456u);
    back.Unlock();
}

// Shown, the information overlay covers the title where it is not pure green (a 33 x 33
// square); without "INFO" there is nothing to cover it.
TEST_F(ResourceInitTest, WithoutInfoTheBackgroundHasNoOverlay) {
    WriteMainArchive("INFO.BMP");
    CreateDisplay();
    ASSERT_TRUE(app->OnInit());
    EXPECT_EQ(app->Background().overlayB.Interface(), nullptr);
    app->Background().overlayBShown = true;
    app->Background().Restore();
    FramesUntilTheWipeHasOpened();
    EXPECT_EQ(MismatchesWith(pictures.File("TITLE_A.BMP")), 0);
}

TEST_F(ResourceInitTest, WithInfoTheShownOverlayCoversTheTitleWhereItIsNotGreen) {
    WriteMainArchive();
    CreateDisplay();
    ASSERT_TRUE(app->OnInit());
    ASSERT_NE(app->Background().overlayB.Interface(), nullptr);
    app->Background().overlayBShown = true;
    app->Background().Restore();
    FramesUntilTheWipeHasOpened();
    EXPECT_EQ(MismatchesWith(pictures.File("TITLE_A.BMP")), 33 * 33);
}

// A fade in dissolves the character overlay into the background two pixels of sixteen a
// frame (levels 0 to 7); at its end the background is redrawn with the whole overlay.
TEST_F(ResourceInitTest, TheCharacterOverlayDissolvesInDuringAFadeIn) {
    WriteMainArchive();
    CreateDisplay();
    ASSERT_TRUE(app->OnInit());
    BackgroundImage& background = app->Background();
    // After the title menu's own character (none in this archive) has faded.
    FramesUntilTheWipeHasOpened();
    for (int frame = 0; frame < 20 && background.step != 0; ++frame) Frame();
    ASSERT_EQ(background.step, 0);
    ASSERT_TRUE(
        background.overlayA.LoadNamedImage(app->DirectDraw(), app->MainArchive(), "CH_M", &app->DisplayPixelFormat()));
    background.overlayA.ApplyColorKey();
    background.overlayAPosition = POINT{96, 40};
    background.level = 0;
    background.step = 1;
    const std::string title = pictures.File("TITLE_A.BMP");
    std::vector<int> covered;
    for (int frame = 0; frame < 9; ++frame) {
        Frame();
        covered.push_back(MismatchesWith(title));
    }
    EXPECT_EQ(covered, (std::vector<int>{512, 1024, 1536, 2048, 2560, 3072, 3584, 4096, 4096}));
    EXPECT_EQ(background.level, 8);
    EXPECT_EQ(background.step, 0);

    // While the information overlay is shown, a fade in does not blend the character; it
    // appears whole when the fade ends.
    background.overlayBShown = true;
    background.level = 0;
    background.step = 1;
    background.Restore();
    covered.clear();
    for (int frame = 0; frame < 9; ++frame) {
        Frame();
        covered.push_back(MismatchesWith(title));
    }
    const int information = 33 * 33;
    EXPECT_EQ(covered, (std::vector<int>{information, information, information, information, information, information,
                                         information, information, information + 4096}));
}

TEST_F(ResourceInitTest, WithoutScriptArchiveTheStartGoesOnAndQueuesTheFirstMarkup) {
    WriteMainArchive();
    CreateDisplay();
    ASSERT_TRUE(app->OnInit());
    EXPECT_FALSE(app->ScriptArchive().EnsureLoaded("InitMenu"));
    EXPECT_EQ(std::string(app->Pending().View()),
              IconvToCp932(U8(u8"<FONT 'ＭＳ 明朝' 20 20><WEIGHT 0><COLOR FFFFFF><SBGC 000000><LBG TITLE>")));
    EXPECT_EQ(app->PendingMode(), 2);
}

TEST_F(ResourceInitTest, TheScriptArchiveIsLoadedWhole) {
    WriteMainArchive();
    WriteScriptArchive();
    CreateDisplay();
    ASSERT_TRUE(app->OnInit());
    std::string text;
    EXPECT_TRUE(app->ScriptArchive().ReadString("InitMenu", text));
    EXPECT_EQ(text, "<EVAL Menu=1>");
}

TEST_F(ResourceInitTest, WithoutAnyArchiveTheStartSucceedsWithEmptyPictures) {
    CreateDisplay();
    ASSERT_TRUE(app->OnInit());
    EXPECT_EQ(app->Background().Interface(), nullptr);
    EXPECT_EQ(app->Ui().sheets[0].Interface(), nullptr);
    Frame();
    Frame();
    EXPECT_EQ(app->Mode(), 2);
}

TEST_F(ResourceInitTest, TheRandomNumbersAreSeededWithTheTimeInMilliseconds) {
    CreateDisplay();
    for (int attempt = 0; attempt < 3; ++attempt) {
        const time_t before = std::time(nullptr);
        app->OnInit();
        const int first = CrtRand();
        if (std::time(nullptr) != before) continue;
        // The first numbers lay out the tiles of the text panel's opening frame.
        CrtSrand(static_cast<uint32_t>(before) * 1000u + 1u);
        TileFade opening;
        opening.StartOpen();
        const TileFade& panel = app->Panel().tileFade;
        for (int r = 0; r < TileFade::kRows; ++r) {
            for (int c = 0; c < TileFade::kColumns; ++c)
                ASSERT_EQ(panel.Level(c, r), opening.Level(c, r)) << c << "," << r;
        }
        EXPECT_EQ(first, CrtRand());
        return;
    }
    ADD_FAILURE() << "the clock kept moving to a new second";
}

}  // namespace
