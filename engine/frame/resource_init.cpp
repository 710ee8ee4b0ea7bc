// The game's start: the window fitted to the display, the random seed, the sound device,
// the content archives, the title and interface pictures, the first markup and the title
// menu request.
// Nothing stops it: a missing archive or picture leaves its part empty.

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/frame/game_engine.h"
#include "engine/frame/harness/test_harness.h"
#include "platform/crt_rand.h"
#include "platform/rect.h"
#include "platform/text_coding.h"

namespace {

constexpr char kMainArchiveName[] = "KOV.TDA";
constexpr char kScriptArchiveName[] = "Script.TDA";
constexpr char kWidePicture[] = "960X720.BMP";
constexpr char kFirstMarkup[] = "<FONT 'ＭＳ 明朝' 20 20><WEIGHT 0><COLOR FFFFFF><SBGC 000000><LBG TITLE>";
constexpr const char* kSheetNames[InterfaceSheets::kCount] = {"CHAR01", "CHAR02", "CF", "CHAR03"};
constexpr int kVideoMemorySheets = 2;

// The game goes on without the archive, so a game started in the wrong folder shows an
// empty screen: standard error says which file is missing and where it was looked for.
void WarnMissingArchive(const char* name, const char* holding) {
    std::error_code error;
    const std::string folder = std::filesystem::current_path(error).string();
    std::fprintf(stderr, "kov: %s cannot be read in the game folder %s; the game runs without its %s\n", name,
                 error ? "(unknown)" : folder.c_str(), holding);
}

}  // namespace

bool GameEngine::OnInit() {
    const LONG style = GetWindowLongA(window_, GWL_STYLE) & ~static_cast<LONG>(WS_THICKFRAME);
    SetWindowLongA(window_, GWL_STYLE, style);
    UpdateClientOffset();
    RECT frame{0, 0, displayWidth_, displayHeight_};
    AdjustWindowRect(&frame, static_cast<DWORD>(style), FALSE);
    SetWindowPos(nullptr, 0, 0, RectWidth(frame), RectHeight(frame), SWP_NOMOVE | SWP_NOZORDER);

    CrtSrand(static_cast<uint32_t>(CrtSeedTime()) * 1000u + 1u);
    hoverHelp_.helpActive = false;
    hoverHelp_.helpLastItem = 0;
    hoverHelp_.helpItem = 0;
    hoverHelp_.helpCounter = CommandHoverHelp::kRestFrames;
    backBuffer_.ColorFill(0, nullptr);
    cdFader_.SetNotifyWindow(window_);
    soundBank_.CreateDirectSound(window_);
    RequestMode(kModeTitleMenu);

    ArchiveFile& archive = MainArchive();
    if (archive.Open(kMainArchiveName) != ArchiveOk) WarnMissingArchive(kMainArchiveName, "pictures and sounds");
    IDirectDraw7* dd = DirectDraw();
    const DDPIXELFORMAT& format = displayFormat_;
    background_.LoadNamedImage(dd, archive, "TITLE_A", &format);
    LoadInterfaceSheets(archive);
    ui_.calendarSheet.LoadNamedImage(dd, archive, "CAL", &format);
    ui_.calendarSheet.ApplyColorKey(format);
    KeyedImageSurface& information = background_.overlayB;
    if (information.LoadNamedImage(dd, archive, "INFO", &format)) {
        information.ApplyColorKey();
    } else {
        information.Release();
    }
    background_.Restore();

    if (ScriptArchive().Load(kScriptArchiveName) != ArchiveOk) WarnMissingArchive(kScriptArchiveName, "script labels");
    SetTextLayout(0, true, true, false);
    Pending().Append(kFirstMarkup);
    ReadStartLabel();
    NotePictureLoad(kWidePicture, widePicture_.LoadFromArchive(dd, archive, kWidePicture, &format));
    pictureLayer_.Prepare(format);
    LoadMapMasks();
    ui_.commandBar.Init(dd, archive, format);
    SetWorldTarget(&backBuffer_);
    frameTimer_.Restart();
    return DDrawDisplay::OnInit();
}

// `KOV_TEST_START_LABEL=NAME` starts the game at a label once its start-up text has run
// whole (StartAtLabel). A name that could not stand as one word of the tag, or that the
// script archive has no label of, ends the game with the harness's exit code for a value it
// does not take.
void GameEngine::ReadStartLabel() {
    const char* name = std::getenv("KOV_TEST_START_LABEL");
    if (!name || !*name) return;
    std::string label;
    const char* problem = nullptr;
    if (!Utf8ToCp932(name, label) || label.find_first_of(" \t\r\n<>\"") != std::string::npos) {
        problem = "it takes one label name (no blank, '<', '>' or '\"')";
    } else if (!ScriptArchive().FindEntry(label)) {
        problem = "Script.TDA has no such label";
    }
    if (problem) {
        std::fprintf(stderr, "kov: KOV_TEST_START_LABEL is \"%s\"; %s\n", name, problem);
        PostQuitMessage(TestHarness::kExitBadInput);
        return;
    }
    startLabel_ = label;
}

// The four sheets in the display's format, each keyed pure green (the first two wanted in
// video memory).
void GameEngine::LoadInterfaceSheets(ArchiveFile& archive) {
    for (int i = 0; i < InterfaceSheets::kCount; ++i) {
        RestorableImage& sheet = ui_.sheets[i];
        if (i < kVideoMemorySheets) sheet.videoMemoryWanted = true;
        sheet.LoadNamedImage(DirectDraw(), archive, kSheetNames[i], &displayFormat_);
        ui_.sheets.colorKey = PureGreenKey(displayFormat_);
        sheet.SetColorKey(ui_.sheets.colorKey, ui_.sheets.colorKey, DDCKEY_SRCBLT);
    }
}
