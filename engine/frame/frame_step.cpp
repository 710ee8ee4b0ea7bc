// The game's frame: keys into actions, script runs, object world events, the choice menu,
// the page wait with its click and key advance, the scene input, the background fade, the
// mode's update and the drawing into the back buffer.

#include <cstdio>

#include "engine/frame/game_engine.h"
#include "platform/sdl/virtual_keys.h"

namespace {

constexpr int kActionAdvance = 1;
constexpr int kActionTogglePanel = 5;
constexpr int kActionRepeatAdvance = 6;
constexpr int32_t kFadeLevels = 8;

}  // namespace

bool GameEngine::RunScript(bool countDown) {
    if (TextLock() > 0) {
        if (countDown) SetTextLock(TextLock() - 1);
        return true;
    }
    SetRendererTarget(&ui_.panel.textSurface);
    TextWindow::Run(kScriptBudget, kScriptStopMask);
    if (!(Status() & kStatusPageBreak)) return true;
    if (Status() & kStatusDrawn) {
        SetStatus(Status() & ~kStatusDrawn);
        SetStepCredit(0.0);
        ui_.panel.pageWait = true;
    } else {
        ui_.panel.ClearPage();
    }
    return true;
}

void GameEngine::Step() {
    ScriptEngine::Step();
    ui_.panel.NotePen(Geometry().penX);
}

bool GameEngine::AutoAdvance(bool countDown) {
    if (PanelBusy() || ui_.panel.pageWait) return false;
    RunScript(countDown);
    return true;
}

void GameEngine::RunTextNow(std::string_view text) {
    std::string aside = Pending().Str();
    Pending().Assign(text);
    AutoAdvance(false);
    Pending().Append(aside);
}

void GameEngine::StartAtLabel() {
    if (startLabel_.empty() || mode_ == kModeNone || pendingMode_ != kModeNone || !Pending().Empty()) return;
    Pending().Append("<J " + startLabel_ + ">");
    startLabel_.clear();
}

bool GameEngine::Update() {
    cdFader_.FadeTick();
    keyActions_.Poll();
    StartAtLabel();
    if (!PanelBusy() && !ui_.panel.pageWait) RunScript(false);
    RunWorldEvents();
    TickWorld();
    BuildWorldDrawList();
    if (!HandleChoiceMenu()) {
        TogglePanel();
        HandlePanelInput();
    }
    if (UpdateCommandHelp()) mouse_.ClearEvents();
    FadeBackground();
    UpdateModeHook(mode_);
    DrawFrame();
    mouse_.ClearEvents();
    const bool highColour = displayFormat_.dwRGBBitCount >= 24;
    const bool controlHeld = (static_cast<uint16_t>(GetKeyState(VK_CONTROL)) & 0x8000u) != 0;
    statusIcons_.Draw(backBuffer_, ui_.sheets, mode_, controlHeld, IsD3DX(), highColour, frameTimer_.LatenessSeconds());
    return true;
}

bool GameEngine::HandleChoiceMenu() {
    if (!PanelBusy()) choiceMenu_.Update(ui_.panel.textSurface, mouse_, keyActions_);
    const int32_t result = choiceMenu_.Result();
    if (result >= 0) {
        choiceMenu_.Close();
        const std::string& label = result < kChoiceLabels ? choiceLabels_[result] : std::string();
        RunTextNow("<HOME><J " + label + ">");
        if (ui_.panel.pageWait) ui_.panel.ClearPage();
        SetPageWaitFrames(-1);
    }
    return result != -1;
}

void GameEngine::TogglePanel() {
    DialogPanel& panel = ui_.panel;
    if (!panel.animatedFrame || !panel.toggleAllowed) return;
    if (mode_ != kModeMapGraphics && mode_ != kModeEventStart) return;
    if (!(mouse_.up & MouseRecord::kRight) && !keyActions_.Pressed(kActionTogglePanel)) return;
    panel.hidden = !panel.hidden;
    panel.open = !panel.hidden;
}

void GameEngine::HandlePanelInput() {
    DialogPanel& panel = ui_.panel;
    if (!PanelBusy() && panel.tileFade.counter <= 0) {
        if (panel.pageWait) {
            HandlePageWait();
        } else {
            if (TextLock() <= 0 && choiceMenu_.Result() == -1) SceneInput();
            if (!PanelBusy() && !panel.pageWait) RunScript(true);
            ui_.commandBar.Update(mouse_);
        }
    }
    if (!(mouse_.keys & MouseRecord::kLeft)) panel.advancePressed = false;
}

bool GameEngine::RepeatAdvance() {
    const bool held = (mouse_.keys & MouseRecord::kLeft) || keyActions_.Held(kActionRepeatAdvance);
    if (!held) {
        advanceRepeat_ = kAdvanceRepeatFirst;
        return false;
    }
    if (advanceRepeat_ > 0) --advanceRepeat_;
    if (advanceRepeat_ > 0) return false;
    advanceRepeat_ = kAdvanceRepeatNext;
    return true;
}

// The waiting page turns on a click, a held button or key (counted twice a frame), the
// advance button, the page's own frame count, or the advance key.
void GameEngine::HandlePageWait() {
    const bool leftDown = mouse_.down & MouseRecord::kLeft;
    const bool leftHeld = mouse_.keys & MouseRecord::kLeft;
    const POINT pointer = mouse_.Pointer();
    bool advance = (leftDown && hoverHelp_.helpCounter <= 0) ||
                   (hoverHelp_.helpActive && (mouse_.up & MouseRecord::kRight));
    if (!advance) {
        advance = RepeatAdvance();
        if (!advance) {
            advance = (IsOnAdvanceButton(pointer) && leftHeld) || PageWaitFramesRunOut() ||
                      keyActions_.Pressed(kActionAdvance);
        }
        if (!advance) advance = RepeatAdvance();
    }
    if (advance) {
        TurnPage();
        if (IsOnAdvanceButton(pointer) && leftHeld) ui_.panel.advancePressed = true;
    }
    if (!leftDown && (hoverHelp_.helpCounter <= 0 || (mouse_.down & MouseRecord::kRight))) mouse_.ClearEvents();
    if (leftDown && hoverHelp_.helpCounter > 0) {
        // The player's click clears whatever page waits, and the help with it.
        if (ui_.panel.pageWait) ui_.panel.ClearPage();
        ResetHelp();
    }
}

bool GameEngine::PageWaitFramesRunOut() {
    int32_t frames = PageWaitFrames();
    if (frames < 0) return false;
    SetPageWaitFrames(--frames);
    return frames <= 0;
}

void GameEngine::TurnPage() {
    hoverHelp_.helpActive = false;
    if (ui_.panel.pageWait) ui_.panel.ClearPage();
    SetPageWaitFrames(-1);
    hoverHelp_.helpLastItem = 0;
    hoverHelp_.helpCounter = CommandHoverHelp::kRestFrames;
}

// Only the player turns a page of the script: a page that waits is cleared here only when
// it is a help's.
void GameEngine::ResetHelp() {
    if (HelpPageWaits()) ui_.panel.ClearPage();
    hoverHelp_.helpActive = false;
    hoverHelp_.helpCounter = CommandHoverHelp::kRestFrames;
    hoverHelp_.helpLastItem = 0;
}

// A fade in blends the character overlay in step by step (unless the information overlay
// is shown); a fade out goes straight to the next fade in. Each end redraws the background.
void GameEngine::FadeBackground() {
    BackgroundImage& background = background_;
    if (background.step > 0) {
        if (!background.overlayBShown) BlendBackgroundOverlay(background.level);
        background.level += background.step;
        if (background.level > kFadeLevels) {
            background.level = kFadeLevels;
            background.step = 0;
            background.Restore();
        }
    } else if (background.step < 0) {
        background.level += background.step;
        if (background.level < 0) {
            background.level = 0;
            background.step = 1;
            background.Restore();
        }
    }
}

void GameEngine::DrawFrame() {
    DrawWorld();
    ui_.dateWidget.Draw(backBuffer_, ui_.sheets, ShownDate());
    Direct3DPass();
    ui_.commandBar.Draw(backBuffer_);
    MenuItemList& menu = ui_.menuItemList;
    menu.Step();
    // While a choice is open the scene's buttons take no input; its panel has their room.
    if (choiceMenu_.Result() == -1) {
        menu.Draw(backBuffer_, ui_.commandBar.faces, PureGreenKey(displayFormat_), mouse_.Pointer());
    }
    if (ui_.wipe.Step(backBuffer_, ui_.sheets, menu)) ApplyPendingMode();
    DialogPanel& panel = ui_.panel;
    panel.savedPen = POINT{Geometry().penX, Geometry().penY};
    panel.Draw(backBuffer_, ui_.sheets);
    pictureLayer_.Draw(backBuffer_, DirectDraw(), MainArchive(), displayFormat_);
    panel.AnimateFrame();
    const bool mapMode = mode_ == kModeMap || mode_ == kModeMapGraphics || mode_ == kModeEventStart ||
                         mode_ == kModeSite;
    if (!panel.hidden && mapMode) DrawMapOverlay();
}

// A scene the device cannot begin, draw or end stops the path for good, so the status
// icon and IS3D never claim a layer that is not drawn.
bool GameEngine::Direct3DPass() {
    IDirect3DDevice7* device = Device();
    if (!device) return true;
    if (FAILED(device->BeginScene())) {
        StopDirect3D();
        return false;
    }
    const bool layered = mode_ == kModeAdventure || mode_ == kModeMap || mode_ == kModeMapGraphics ||
                         mode_ == kModeEventStart;
    const bool drawn = !layered || Draw3D();
    if (FAILED(device->EndScene()) || !drawn) StopDirect3D();
    return true;
}
