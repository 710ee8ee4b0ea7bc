#pragma once
// GameEngine: the engine object of the game, at once the main window, the display, the
// frame clock and the script text window. It keeps the mouse record that the window
// procedure fills for the next frame, and runs paced frames from the idle loop and the
// five frame timers. Its first own member is the settings record: read from "Save.TDA"
// when the engine is built, written back when it goes, before the display does. Its game
// hooks are what the scenes of the game object override: the ones without a body here get
// theirs from exactly one scene class.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/display/d3d_display.h"
#include "engine/frame/commands/interface_commands.h"
#include "engine/frame/commands/key_commands.h"
#include "engine/frame/commands/menu_commands.h"
#include "engine/frame/commands/mode_commands.h"
#include "engine/frame/commands/sound_commands.h"
#include "engine/frame/game_hooks.h"
#include "engine/frame/game_modes.h"
#include "engine/frame/game_panel_host.h"
#include "engine/input/key_actions.h"
#include "engine/input/key_binding_table.h"
#include "engine/input/mouse_record.h"
#include "engine/script/script_engine.h"
#include "engine/settings/frame_timer.h"
#include "engine/settings/system_save_data.h"
#include "engine/sound/cd_audio_fader.h"
#include "engine/sound/sound_effect_bank.h"
#include "engine/ui/choice_menu.h"
#include "engine/ui/command_hover_help.h"
#include "engine/ui/panel_commands.h"
#include "engine/ui/picture_layer.h"
#include "engine/ui/status_icons.h"
#include "engine/ui/text_layouts.h"
#include "engine/ui/ui_layer.h"
#include "media/image_surface.h"

class TestHarness;

class GameEngine : public D3DDisplay, public ScriptEngine, private CommandBarListener {
public:
    static constexpr int kChoiceLabels = 6;
    static constexpr int32_t kAdvanceRepeatFirst = 20;
    static constexpr int32_t kAdvanceRepeatNext = 10;
    static constexpr double kScriptBudget = 500.0;
    static constexpr uint32_t kScriptStopMask = kStatusPageBreak | kStatusEndOfText;

    // The command bar reports to the engine; the engine's own command families register.
    explicit GameEngine(TextLayout& layout);

    // The mouse messages only fill the mouse record (answered with 1); every other message
    // goes through the message table.
    LRESULT WndProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override;
    // The CD device's notification goes to the fader.
    bool OnMciNotify(WPARAM flags, LPARAM device) override;
    // A paced frame; when none was due the thread waits for the next message (the frame
    // timers wake it while the application is active), so an idle game does not spin.
    void OnIdle() override;
    std::string GetStatusText() override;
    // Inactive: waits for a message. Otherwise one frame when its deadline has come: the
    // frame body, the frame counter, the lost-surface test with the restore of the display
    // surfaces (and the map's cloud masks in the Z-buffer), the present.
    bool Run() override;
    // The display surfaces, then the object world's pictures and the map's cloud masks.
    bool RestoreSurfaces() override;

    // Once, after the main window and the display exist: fits the window to the display,
    // seeds the random numbers, gives the CD fader the window, creates the sound device,
    // opens "KOV.TDA" and "Script.TDA", loads the title, the interface sheets and the
    // pictures, queues the first markup, reads the start label of KOV_TEST_START_LABEL and
    // requests the title menu. Missing files leave their part empty; always true.
    bool OnInit() override;
    // One frame: keys, script, events, choice menu, page wait and scene input, background
    // fade, the mode's update, drawing into the back buffer. Always true.
    bool Update() override;
    // With the Direct3D path, the modes that have a 3D layer (1, 3, 6, 50) draw it inside
    // a scene.
    bool Direct3DPass() override;

    // Modes. A request hides the menu item list, closes the wipe and becomes current on the
    // frame the wipe has closed, with the new mode's enter hook. The other switches are at
    // once and run no enter hook.
    bool RequestMode(int32_t mode);
    // In mode 50, modes 3 and 53 switch at once and run InitMap or EnterSite; else a request.
    bool RequestModeFromScript(int32_t mode);
    bool SetModeNow(int32_t mode);
    void ReturnToPreviousMode();
    // False when nothing is pending; the pending mode -1 runs the deferred text at once.
    bool ApplyPendingMode();
    // The enter and update hooks of a mode; false for a mode without one.
    bool EnterModeHook(int32_t mode);
    bool UpdateModeHook(int32_t mode);

    // Runs the pending script into the panel unless the text is locked (a locked run
    // counts the lock down when asked). A page end with something drawn waits for the
    // player; an empty page is cleared and passes.
    bool RunScript(bool countDown);
    // One step of the script; the panel notes where the pen went.
    void Step() override;
    // RunScript unless the panel is hidden, animating or waiting; false when it did not run.
    bool AutoAdvance(bool countDown);
    // Switches the text panel to a layout: a layout 0 or above becomes the saved one (with
    // the new animatedFrame flag); the panel draws once, takes the layout's place and size
    // with a new text surface, and the text window writes into all of it; the panel opens
    // animated unless immediate is set or the layout is the help strip. The background
    // under the panel stays as it is shown.
    void SetTextLayout(int32_t id, bool animatedFrame, bool toggleAllowed, bool immediate);
    // The one place that says where the text renderer draws glyphs: the panel's text
    // surface for the script (RunScript, SetTextLayout, STS), a choice's item surface for
    // the which panel.
    void SetRendererTarget(Surface* target);
    Surface* RendererTarget() const { return rendererTarget_; }

    // The which panel: the answers stored in "WHICH0".."WHICH2" (at most three) are drawn
    // into the choice menu's surfaces and the menu opens in the panel. Without an answer
    // nothing opens and the script goes on.
    bool ShowWhichPanel(int32_t count);
    // The command bar's hover: label 1007 is the map's help, another label above 0 its
    // HELP text, 0 the mode's guide; the text runs at once.
    virtual bool ShowCommandHelp(int32_t label, int32_t index);
    // Mode 11: the menu item list's buttons run their choice labels (left press) or show
    // their CMDI help (right press).
    virtual bool UpdateCommandQuery();
    // The hover help over the menu item list's buttons, run each frame after the panel's
    // input: true when it consumed the mouse events.
    bool UpdateCommandHelp();
    // The help text of a menu command: a save slot's caption, or the label "II<mode>.<c>";
    // false when there is none.
    bool ShowCommandHelpText(int32_t command);
    // Bound keys run their labels, unless the panel is busy, the page waits or a choice is
    // open; never treated as handled.
    bool OnKeyDown(WPARAM key, LPARAM keyData, LPARAM keyData2) override;
    bool OnKeyUp(WPARAM key, LPARAM keyData, LPARAM keyData2) override;

    // The scenes' background step: the whole background picture copied to the back buffer.
    // The back buffer keeps the result.
    bool DrawBackground();
    // The character overlay dissolved onto the background at a fade level.
    bool BlendBackgroundOverlay(int32_t level);

    // The click of buttons: "SE02.WAV" from the main archive into the next slot, played
    // once; false when it could not be loaded or played.
    bool PlayClickSound();
    // A sound effect of the main archive into the next slot, played once; false when it
    // could not be loaded or played.
    bool PlaySound(std::string_view name);

    // Set by the entry routine.
    void PlaceInterface(POINT calendarSheet, POINT menuItemList);
    void SetHoverHelpEnabled(bool on) { hoverHelp_.helpEnabled = on; }
    void SetAntialiasTexts(std::string panel, std::string plain);

    SystemSaveData& Settings() { return settings_; }
    MouseRecord& Mouse() { return mouse_; }
    // The left button went down on a button of the shown menu: the press is the menu's, not
    // the map's or the object world's under it.
    bool MenuTakesThePress() const {
        return (mouse_.down & MouseRecord::kLeft) && ui_.menuItemList.IdAt(mouse_.Pointer()) > 0;
    }
    CdAudioFader& CdFader() { return cdFader_; }
    SoundEffectBank& SoundBank() { return soundBank_; }
    FrameTimer& Clock() { return frameTimer_; }
    int32_t Mode() const { return mode_; }
    int32_t PendingMode() const { return pendingMode_; }
    int32_t PreviousMode() const { return previousMode_; }
    int32_t ModeBeforePrevious() const { return modeBeforePrevious_; }
    std::string& DeferredText() { return deferredText_; }
    int32_t AdvanceRepeat() const { return advanceRepeat_; }
    KeyActions& Actions() { return keyActions_; }
    KeyBindingTable& KeyBindings() { return keyBindings_; }
    UiLayer& Ui() { return ui_; }
    DialogPanel& Panel() { return ui_.panel; }
    BackgroundImage& Background() { return background_; }
    PictureLayer& Pictures() { return pictureLayer_; }
    StatusIcons& Icons() { return statusIcons_; }
    ChoiceMenu& Choices() { return choiceMenu_; }
    std::array<std::string, kChoiceLabels>& ChoiceLabels() { return choiceLabels_; }
    ImageSurface& WidePicture() { return widePicture_; }
    CommandHoverHelp& HoverHelp() { return hoverHelp_; }
    int32_t TextLayoutId() const { return textLayoutId_; }
    int32_t SavedLayoutId() const { return savedLayoutId_; }
    bool SavedLayoutAnimated() const { return savedLayoutAnimated_; }
    const std::string& PanelAntialiasText() const { return panelAntialiasText_; }
    const std::string& PlainAntialiasText() const { return plainAntialiasText_; }

    KOV_SCENE_GAME_HOOKS(KOV_DECLARE_PURE_HOOK)
    KOV_FALSE_GAME_HOOKS(KOV_DECLARE_FALSE_HOOK)
    // Mode 8: asks the main window to close; true.
    virtual bool EnterQuit();
    // The CPRO command: the picture layer fades to the named picture; true.
    virtual bool OnCproTag(std::string_view name);

    // What keeps the game from resting, for the test harness's settle: the first thing
    // that still moves or runs, in a few words, or null when nothing animates and the
    // script waits for the player or has ended. Scenes that animate extend it.
    virtual const char* Unsettled();
    // What the game adds at the end of the test harness's frame line, each field as
    // " name value"; the engine adds nothing.
    virtual std::string TraceFields() { return {}; }
    // The test harness runs around every frame from now on (null: none).
    void AttachTestHarness(TestHarness* harness) { harness_ = harness; }

protected:
    // Runs a text now, ahead of the pending script, which follows it again.
    void RunTextNow(std::string_view text);
    // The SE tag's WAV bytes go into the current sound slot and play once when they loaded.
    void PlaySoundEffect(GrowBuffer& wave) override;
    void OnLabelJump(std::string_view label, bool found) override;

private:
    // A mode's enter and update hooks (either may be null).
    struct ModeHooks {
        int32_t mode;
        bool (GameEngine::*enter)();
        bool (GameEngine::*update)();
    };
    static const ModeHooks* FindModeHooks(int32_t mode);

    // The command bar's reports: a chosen id is a command, the hover shows its help, an
    // opened bar the mode's guide, its sound is the click.
    void OnBarSelect(int32_t id) override;
    void OnBarHover(int32_t label, int32_t index) override;
    void OnBarOpened() override;
    void PlayBarSound(std::string_view name) override;
    // A key binding's label, run now with the key's flags as "KRepeat" and "KFlags".
    void RunKeyBinding(WPARAM key, LPARAM keyData, bool down);
    // Runs the pending script with the renderer drawing into a surface, unless the text
    // is locked.
    void RunInto(Surface& target);

    // Run, telling whether a frame ran.
    bool RunPaced(bool& frameRan);

    // Frame parts, in frame order.
    // The chosen answer's label runs; false when the menu is closed, so that the panel's
    // toggle and input run this frame.
    bool HandleChoiceMenu();
    void TogglePanel();
    void HandlePanelInput();
    void HandlePageWait();
    // The held button's repeat: true when it turns the page.
    bool RepeatAdvance();
    // Counts a timed page wait down; true when it has run out.
    bool PageWaitFramesRunOut();
    void TurnPage();
    void FadeBackground();
    void DrawFrame();
    bool PanelBusy() const { return ui_.panel.IsBusy(); }
    // A help's waiting page is cleared and the help forgotten.
    void ResetHelp();
    // A help label's text between the tags that put the panel's help mark on and take it off.
    std::string MarkedHelpText(std::string_view label);
    // Appends a help text, noting whether the script held nothing but help texts before it.
    void AppendHelpText(std::string_view text);
    // The page that waits is a help's, not the scene's.
    bool HelpPageWaits();
    void LoadInterfaceSheets(ArchiveFile& archive);
    void ReadStartLabel();
    // The start label's jump, once the mode asked for at start-up has been entered and the
    // text the start-up and that mode's scene queued has run whole (the title's InitMenu
    // with its key bindings and its bar), as a player's first command would come.
    void StartAtLabel();

    SystemSaveData settings_;
    MouseRecord mouse_;
    CdAudioFader cdFader_;
    // Destroyed before the main archive it reads from (a member of the script base).
    SoundEffectBank soundBank_;
    FrameTimer frameTimer_;
    int32_t advanceRepeat_ = kAdvanceRepeatFirst;
    KeyActions keyActions_;
    KeyBindingTable keyBindings_;
    UiLayer ui_;
    BackgroundImage background_;
    PictureLayer pictureLayer_;
    ChoiceMenu choiceMenu_;
    std::array<std::string, kChoiceLabels> choiceLabels_;
    std::string deferredText_;
    std::string startLabel_;  // KOV_TEST_START_LABEL's, until its jump is queued
    ImageSurface widePicture_;
    int32_t textLayoutId_ = -2;
    int32_t savedLayoutId_ = 0;
    bool savedLayoutAnimated_ = false;
    CommandHoverHelp hoverHelp_;
    StatusIcons statusIcons_;
    Surface* rendererTarget_ = nullptr;
    InterfaceCommands interfaceCommands_{*this};
    std::string panelAntialiasText_;
    std::string plainAntialiasText_;
    ModeCommands modeCommands_{*this};
    GamePanelHost panelHost_{*this};
    PanelCommands panelCommands_{panelHost_};
    SoundCommands soundCommands_{*this};
    KeyCommands keyCommands_{*this};
    MenuCommands menuCommands_{*this};

    TestHarness* harness_ = nullptr;
    int32_t mode_ = kModeNone;
    int32_t pendingMode_ = kModeNone;
    int32_t previousMode_ = kModeNone;
    int32_t modeBeforePrevious_ = kModeNone;
};
