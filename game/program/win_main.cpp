#include "game/program/win_main.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/frame/harness/test_harness.h"
#include "engine/text/glyph_layout.h"
#include "engine/window/install_folder.h"
#include "game/game_app.h"
#include "game/program/single_instance_guard.h"
#include "media/surface.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/message_queue.h"
#include "platform/sdl/sdl_video.h"
#include "platform/sdl/window.h"

namespace {

constexpr char kGameTitle[] = "Moonwhistle";
constexpr char kAlreadyRunningMessage[] = "すでに「Moonwhistle」は起動しています。";
constexpr char kNotInstalledMessage[] = "Moonwhistleをまずはインストールしてください。";
constexpr char kInitialisationFailedMessage[] = "初期化に失敗しました。";
constexpr char kFindPathOption[] = "/FindPath";
constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 480;

enum ExitCode { kNoWindow = 1, kNoDisplay = 2, kAlreadyRunning = 2, kNoResources = 3 };

// The settings the display is created with, the mixer's CD volumes saved before any fade
// can change them, and the music disc's drive.
void PrepareDisplayAndMusic(GameApp& game) {
    const SettingsBlock& settings = game.Settings().data;
    game.SetStatusOverlay(false);
    game.SetFlipAllowed(true);
    game.SetZBufferWanted(false);
    game.SetBackBufferMemory(DDSCAPS_VIDEOMEMORY);
    game.SetFullScreen(settings.fullScreen != 0);
    game.CdFader().Mixer().SaveVolumes();
    game.SetColour32Wanted(settings.color32 != 0);
    game.SetD3DX(settings.direct3D != 0, settings.color32 != 0 ? 32 : 16);
    game.CdFader().SetDrive(game.CdFader().FindMusicDisc(true));
}

// What the settings choose once the resources are there: where the interface sits, the
// frame interval, the hover help and the text antialiasing.
void ApplyPlaySettings(GameApp& game) {
    const SettingsBlock& settings = game.Settings().data;
    if (settings.interfaceSide != 0) {
        game.PlaceInterface(POINT{528, 368}, POINT{48, 400});
    } else {
        game.PlaceInterface(POINT{16, 368}, POINT{560, 400});
    }
    game.Clock().SetIntervalMilliseconds(settings.frameInterval);
    game.SetHoverHelpEnabled(settings.hoverHelp != 0);
    switch (settings.antialiasing) {
    case 1: game.SetAntialiasTexts("<AA 4>", "<AA 1>"); break;
    case 2: game.SetAntialiasTexts("<AA 6>", "<AA 1>"); break;
    default: game.SetAntialiasTexts("", ""); break;
    }
}

// Until the quit message, whose code it returns; the idle work runs whenever the queue is
// empty.
int RunMessageLoop(GameApp& game) {
    MSG msg{};
    for (;;) {
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                PostQuitMessage(static_cast<int>(msg.wParam));
                return static_cast<int>(msg.wParam);
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        game.OnIdle();
    }
}

// The test harness is read first. From the game object's construction on, every return
// destroys it, which writes the settings file.
int RunGame(HINSTANCE instance) {
    TestHarness harness;
    std::string problem;
    if (!harness.Load(problem)) {
        std::fprintf(stderr, "kov: %s\n", problem.c_str());
        return TestHarness::kExitBadInput;
    }
    GlyphLayout layout(LineStartList::Engine);
    GameApp game(layout);
    if (harness.Active()) {
        harness.Attach();
        game.AttachTestHarness(&harness);
    }
    PrepareDisplayAndMusic(game);
    if (!game.CreateMainWindow(instance, kScreenWidth, kScreenHeight, 0, 0)) {
        std::fprintf(stderr, "kov: the window could not be opened: %s\n", SdlVideoProblem());
        return kNoWindow;
    }
    game.SetWindowText(kGameTitle);
    if (!game.CreateDisplay(kScreenWidth, kScreenHeight)) {
        game.ShowMessage(kInitialisationFailedMessage, nullptr, MB_OK);
        return kNoDisplay;
    }
    DisplayCreated = true;
    DisplayBitDepth = static_cast<int>(game.DisplayPixelFormat().dwRGBBitCount);
    if (!game.OnInit()) return kNoResources;
    ApplyPlaySettings(game);
    ShowWindow(game.Window(), SW_SHOW);
    return RunMessageLoop(game);
}

}  // namespace

int WinMain(HINSTANCE instance, HINSTANCE, char* commandLine, int) {
    const SingleInstanceState& guard = SingleInstanceGuard();
    if (guard.alreadyRunning) {
        MessageBoxA(nullptr, kAlreadyRunningMessage, kGameTitle, MB_OK);
        return kAlreadyRunning;
    }
    if (guard.unavailable) {
        std::fputs("kov: the single-instance lock cannot be made; a second copy will not be refused\n", stderr);
    }
    // The game folder is settled before the settings are read from it, so they are read
    // from and written to the same folder.
    if (commandLine && std::strstr(commandLine, kFindPathOption) && !LookupInstallFolder()) {
        MessageBoxA(nullptr, kNotInstalledMessage, nullptr, MB_OK);
    }
    return RunGame(instance);
}
