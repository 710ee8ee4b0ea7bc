/*
 * Runs the extras screen. Entry loads the thumbnails and starts the appendix label. The BOPT tag
 * paints each unlocked thumbnail into the background and its master copy and clears busy_. Each
 * frame, a left press on an unlocked cell queues that cell's label and sets busy_, which blocks
 * further choices until the next BOPT. Page buttons and strip icons go through OnExtrasCommand,
 * and page_ decides which label family a cell leads to.
 */
#include "game/scenes/extras_scene.h"

#include <string>

#include "engine/ui/clipped_blit.h"
#include "game/map/map_names.h"

namespace {

struct BarButton {
    int32_t id;
    int32_t label;
    int32_t altLabel;
};
// The page buttons first; the player's faces lie above what the bar can show.
constexpr BarButton kBarButtons[] = {{23, 23, 24}, {36, 36, 37}, {70, 70, 0}, {71, 71, 0}, {73, 73, 0}};
// Only the first two entries are added enabled; the three player buttons are queued disabled.
constexpr size_t kPageButtons = 2;

}  // namespace

bool ExtrasScene::EnterExtras() {
    for (int32_t n = 1; n <= kThumbnails; ++n) {
        // Thumbnail n goes into index n - 1, and it is released first so a repeated entry replaces
        // the old surface. All 42 are loaded, though the grid draws only the first 24.
        ColorKeyedImage& thumbnail = thumbnails_[static_cast<size_t>(n - 1)];
        thumbnail.Release();
        thumbnail.LoadNamedImage(DirectDraw(), MainArchive(), FormatText("SN%02d", n), &DisplayPixelFormat());
    }
    page_ = 0;
    ClearTextPanel();
    Pending().Append("<J InitAppendix>");
    pressed_ = false;
    playing_ = false;
    pressedIcon_ = -1;
    hoveredIcon_ = -1;
    return true;
}

void ExtrasScene::PrepareExtrasMenu(int32_t /*argument*/) {
    CommandBar& bar = Ui().commandBar;
    // The bar closes and the new buttons are queued in pending; MarkPageButtons then marks them
    // there too.
    bar.Close(false);
    bar.cancelIndex = 0;
    bar.pending.clear();
    for (size_t i = 0; i < std::size(kBarButtons); ++i) {
        ButtonItem item;
        item.id = kBarButtons[i].id;
        item.label = kBarButtons[i].label;
        item.altLabel = kBarButtons[i].altLabel;
        item.enabled = i < kPageButtons;
        bar.pending.push_back(item);
    }
    bar.visible = true;
    MarkPageButtons();
}

// The page not shown is marked (its help is the button's second label); a marked button
// can still be chosen, or the pages could never be turned.
void ExtrasScene::MarkPageButtons() {
    CommandBar& bar = Ui().commandBar;
    // Both the queued and the shown buttons are marked, so the mark holds whether or not the bar
    // has taken up its new buttons yet.
    for (auto* list : {&bar.pending, &bar.items}) {
        for (ButtonItem& item : *list) {
            if (item.id != kFirstPage && item.id != kSecondPage) continue;
            // Example: on page 0 the first-page button (23) is left unmarked and the second-page
            // button (36) is toggled.
            item.toggled = item.id != (page_ == 0 ? kFirstPage : kSecondPage);
            item.pickWhenToggled = true;
        }
    }
}

bool ExtrasScene::Unlocked(int32_t picture) {
    // Picture n reads seen-event flag n; any number outside the flag array gives false.
    return picture >= 0 && picture < kSeenEventCount && Settings().common.seenEvents[static_cast<size_t>(picture)] != 0;
}

bool ExtrasScene::OnBoptTag(GameCommand& /*command*/) {
    BackgroundImage& background = Background();
    for (int32_t cell = 0; cell < kColumns * kRows; ++cell) {
        ColorKeyedImage& thumbnail = thumbnails_[static_cast<size_t>(cell)];
        // Cell 0 holds picture 1; a thumbnail whose image has no interface is skipped.
        if (!Unlocked(cell + 1) || !thumbnail.Interface()) continue;
        // Example: cell 7 is column 1, row 1, drawn at x = 12 + 104 = 116, y = 80 + 80 = 160.
        const LONG x = kGrid.left + kCellPitch.cx * (cell % kColumns);
        const LONG y = kGrid.top + kCellPitch.cy * (cell / kColumns);
        BltFastClipped(background, x, y, thumbnail, nullptr, DDBLTFAST_WAIT);
        BltFastClipped(background.Master(), x, y, thumbnail, nullptr, DDBLTFAST_WAIT);
    }
    // The bar's faces are copied into their cells again; a closed bar stays closed.
    CommandBar& bar = Ui().commandBar;
    MarkPageButtons();
    if (bar.state != ButtonList::kClosed) bar.Show();
    // Clearing busy_ here lets the next thumbnail be chosen once the chosen label's BOPT has run.
    busy_ = false;
    return true;
}

bool ExtrasScene::OnExtrasCommand(int32_t id) {
    switch (id) {
    case kQuitItem:
    case kBackItem: Pending().Append("<MODE 2>"); break;
    case kFirstPage:
        page_ = 0;
        MarkPageButtons();
        break;
    case kSecondPage:
        page_ = 1;
        MarkPageButtons();
        break;
    // Ids not handled here go to the gallery's commands, which hand on whatever they do not take
    // to the music mode.
    default: return OnGalleryCommand(id);
    }
    return true;
}

int32_t ExtrasScene::CellAt(POINT p) {
    // The grid's right and bottom edges are exclusive.
    if (p.x < kGrid.left || p.x >= kGrid.right || p.y < kGrid.top || p.y >= kGrid.bottom) return -1;
    const LONG dx = p.x - kGrid.left;
    const LONG dy = p.y - kGrid.top;
    // Example: x = 110 gives dx = 98, and 98 % 104 = 98 ≥ 96, so the point falls in the 8-pixel
    // gap between columns and gives -1.
    if (dx % kCellPitch.cx >= kCellSize.cx || dy % kCellPitch.cy >= kCellSize.cy) return -1;
    const LONG column = dx / kCellPitch.cx;
    const LONG row = dy / kCellPitch.cy;
    if (column >= kColumns || row >= kRows) return -1;
    return static_cast<int32_t>(column + kColumns * row);
}

int32_t ExtrasScene::StripIconAt(POINT p) {
    for (int32_t i = 0; i < kStripIcons; ++i) {
        // Icon i spans x from 536 + 24i for 16 pixels and y from 456 to 471; icon 2 covers x 584
        // to 599.
        const LONG left = kStripOrigin.x + kStripPitch * i;
        if (p.x >= left && p.x < left + kIconSize && p.y >= kStripOrigin.y && p.y < kStripOrigin.y + kIconSize) {
            return i;
        }
    }
    return -1;
}

int32_t ExtrasScene::StripCommand(int32_t icon, bool playing) {
    if (playing && icon == 0) return kPlayPreviousTrackCommand;
    if (playing && icon == kStripIcons - 1) return kPlayNextTrackCommand;
    return kPreviousTrackCommand + icon;
}

bool ExtrasScene::UpdateExtras() {
    DrawBackground();
    // Thumbnails are chosen only while the bar is fully open and no earlier choice is still
    // waiting for its BOPT.
    if (Ui().commandBar.state == ButtonList::kOpen && !busy_) ChooseThumbnail();
    UpdateStrip();
    return true;
}

void ExtrasScene::ChooseThumbnail() {
    const int32_t cell = CellAt(Mouse().Pointer());
    if (cell < 0 || !Unlocked(cell + 1) || !LeftPressed()) return;
    busy_ = true;
    const std::string name = FormatText(page_ == 0 ? "OPT_GR%02d" : "OPT_EV%02d", cell + 1);
    // Example: cell 4 on page 1 queues "<J OPT_EV05>OPT_EV05".
    Pending().Append("<J " + name + ">" + name);
}

void ExtrasScene::UpdateStrip() {
    const MouseRecord& mouse = Mouse();
    const int32_t icon = StripIconAt(mouse.Pointer());
    // Help is shown only when the hovered icon changes, not every frame; moving off all icons sets
    // -1 and shows nothing.
    if (icon != hoveredIcon_) {
        hoveredIcon_ = icon;
        if (icon >= 0) ShowCommandHelp(kPreviousTrackCommand + icon, icon);
    }
    if (icon >= 0 && (mouse.down & MouseRecord::kLeft)) {
        pressed_ = true;
        pressedIcon_ = icon;
        // Stop and play update the playing mark before the command is picked, so StripCommand sees
        // the new state. While playing, icon 0 sends 74 and icon 3 sends 75; icon 2 always sends
        // 72.
        if (icon == 1) playing_ = false;
        if (icon == 2) playing_ = true;
        OnExtrasCommand(StripCommand(icon, playing_));
    }
    // A release anywhere ends the pressed look.
    if (mouse.up & MouseRecord::kLeft) pressed_ = false;
    InterfaceSheets& sheets = Ui().sheets;
    if (pressed_ && pressedIcon_ >= 0) {
        // The pressed face is redrawn over the back buffer on every frame that the button stays
        // held.
        sheets.DrawPart(BackBuffer(), kStripOrigin.x + kStripPitch * pressedIcon_, kStripOrigin.y,
                        kFirstPressedPart + pressedIcon_);
    }
    if (playing_) sheets.DrawPart(BackBuffer(), kPlayingMark.x, kPlayingMark.y, kPlayingPart);
}
