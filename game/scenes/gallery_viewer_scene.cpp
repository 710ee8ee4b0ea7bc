/*
 * Runs one gallery visit. Entry collects the seen events of the chosen range, works out the
 * completion share, clears the panel and queues the viewer set-up with the first entry. Commands
 * return to the extras, report the share, or pass on to the music mode. Each frame, a right
 * release with nothing pending toggles between the caption and the whole picture.
 */
#include "game/scenes/gallery_viewer_scene.h"

#include "game/map/map_names.h"

namespace {

// Any index outside the list, including index 0 of an empty list, shows the page of none.
bool ShowsNoEntry(int32_t index, size_t count) { return index < 0 || static_cast<size_t>(index) >= count; }

}  // namespace

std::vector<int32_t> GalleryViewerScene::SeenEvents(bool second) {
    const int32_t first = second ? kFirstExtraEvent : kFirstPictureEvent;
    std::vector<int32_t> seen;
    for (int32_t event = first; event < first + kPicturesPerGallery; ++event) {
        if (Settings().common.seenEvents[static_cast<size_t>(event)] != 0) seen.push_back(event);
    }
    return seen;
}

int32_t GalleryViewerScene::CountUnlockedPictures(int32_t second) {
    return static_cast<int32_t>(SeenEvents(second != 0).size());
}

bool GalleryViewerScene::EnterGallery() {
    Enter(false);
    return true;
}

bool GalleryViewerScene::EnterGalleryEvents() {
    Enter(true);
    return true;
}

void GalleryViewerScene::Enter(bool second) {
    second_ = second;
    index_ = 0;
    unlocked_ = SeenEvents(second);
    // An integer share: with 7 seen, 7 * 100 / 20 = 35.
    percent_ = static_cast<int32_t>(unlocked_.size()) * 100 / kPicturesPerGallery;
    ClearTextPanel();
    Pending().Append("<STXT 0><J InitViewer>");
    Ui().menuItemList.Hide();
    Home();
    ShowEntry();
}

int32_t GalleryViewerScene::CaptionNumber() const {
    // With nothing seen, index 0 gives the label "Viewer00".
    return ShowsNoEntry(index_, unlocked_.size()) ? index_ : unlocked_[static_cast<size_t>(index_)];
}

void GalleryViewerScene::ShowEntry() {
    if (ShowsNoEntry(index_, unlocked_.size())) {
        Pending().Append(
            FormatText("<LBCF BL> <P><HELP><J Viewer%02d><TEXT 6 1>まだありません。<LOCK 8><TEXT 6>", index_));
        return;
    }
    const int32_t event = unlocked_[static_cast<size_t>(index_)];
    const char* picture = second_ ? "EX" : "EV";
    // In the second gallery, event 33 shows the picture "EX03" and jumps to "Viewer33".
    const int32_t number = second_ ? event - kExtraNumberOffset : event;
    Pending().Append(FormatText("<LBCF %s%02d> <P><HELP><J Viewer%02d><TEXT 6 1>No. %d<LOCK 8><TEXT 6>", picture,
                                number, event, index_));
}

bool GalleryViewerScene::OnGalleryCommand(int32_t id) {
    // Ids 18 and 19 return to the extras (mode 7) and rebuild its command bar.
    if (id == 18 || id == 19) {
        Pending().Append("<MODE 7>");
        PrepareExtrasMenu(-1);
    } else if (id == kCompletionCommand) {
        Pending().Append(FormatText("<HOME><TEXT 6 1>達成率・・・%3d％<P><TEXT 6>", percent_));
    } else {
        return OnMusicCommand(id);
    }
    return true;
}

// A right click once the caption's text has run: the command bar and the caption's window
// go, so the picture is seen whole; the next one brings them back with the caption.
bool GalleryViewerScene::UpdateGallery() {
    DrawBackground();
    // The toggle waits until the pending script is empty, so a right click while text is still
    // running does nothing here.
    if (!Pending().Empty() || !(Mouse().up & MouseRecord::kRight)) return true;
    // The bar's visibility decides which way the toggle goes.
    if (Ui().commandBar.visible) {
        Pending().Append("<SCV -1><LOCK 16><SCV 0><STXT 2>");
    } else {
        Pending().Append(FormatText("<SCV 1><J Viewer%02d>", CaptionNumber()));
    }
    return true;
}
