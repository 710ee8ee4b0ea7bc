// Whether the game rests: nothing on screen moves and the script waits for the player or
// has ended. The test harness waits for this before it goes on.

#include "engine/frame/game_engine.h"

const char* GameEngine::Unsettled() {
    const DialogPanel& panel = ui_.panel;
    if (pendingMode_ != kModeNone) return "a mode change is pending";
    if (!startLabel_.empty()) return "the start label waits for the start-up text";
    if (ui_.wipe.step != 0) return "the screen wipe moves";
    // The bar gets no update while a page or a choice waits for the player: it stands still.
    const bool barUpdates = !panel.pageWait && choiceMenu_.Result() == -1;
    if (barUpdates && !ui_.commandBar.AtRest()) return "the command bar slides";
    if (!ui_.menuItemList.AtRest()) return "the menu buttons open or close";
    if (panel.animatedFrame && panel.state != 0 && panel.state != 3) return "the panel opens or closes";
    // The frame drawn last must show the panel as it stands: the text of an opening panel
    // is drawn from the frame after the one it opened on, and its tiles come in for a while.
    if (!panel.hidden && !panel.DrawnAtRest()) return "the panel's frame comes in or goes";
    if (panel.tileFade.counter > 0 || panel.frameFadeStep != 0) return "the panel fades";
    if (pictureLayer_.step != 0) return "the picture layer fades";
    if (background_.step != 0) return "the background fades";
    if (cdFader_.CurrentStep() != 0) return "the music fades";
    if (TextLock() > 0) return "the text is locked for some frames";
    if (choiceMenu_.Result() >= 0) return "a chosen answer is being run";
    if (panel.pageWait) return PageWaitFrames() >= 0 ? "the page turns by itself after some frames" : nullptr;
    if (panel.hidden || choiceMenu_.Result() == -2 || Pending().Empty()) return nullptr;
    return "the script runs";
}
