#include "game/scenes/music_mode_scene.h"

#include "game/map/map_names.h"

MusicModeScene::MusicModeScene(TextLayout& layout)
    : GameEngine(layout), GameScene(layout), track_(CdFader().FirstTrack()) {}

bool MusicModeScene::EnterMusic() {
    ClearTextPanel();
    Pending().Append("<J InitMusic>");
    return true;
}

bool MusicModeScene::UpdateMusic() { return DrawBackground(); }

bool MusicModeScene::OnMusicCommand(int32_t id) {
    switch (id) {
    case kQuitItem:
    case kBackItem:
        Pending().Append("<MODE 7>");
        PrepareExtrasMenu(-1);
        break;
    case kPreviousTrackCommand:
        StepTrack(-1);
        ShowCurrentTrack();
        break;
    case kStopTrackCommand: ShowCurrentTrack(); break;
    case kPlayTrackCommand: PlayCurrentTrack(); break;
    case kNextTrackCommand:
        StepTrack(1);
        ShowCurrentTrack();
        break;
    case kPlayPreviousTrackCommand:
        StepTrack(-1);
        PlayCurrentTrack();
        break;
    case kPlayNextTrackCommand:
        StepTrack(1);
        PlayCurrentTrack();
        break;
    default: break;
    }
    return true;
}

// The bounds come from the script (CDTR) and may be any numbers: the step is taken in 64
// bits, and past either bound the other one follows.
void MusicModeScene::StepTrack(int32_t step) {
    const int64_t next = int64_t{track_} + step;
    const CdAudioFader& fader = CdFader();
    if (next < fader.FirstTrack()) {
        track_ = fader.LastTrack();
    } else if (next > fader.LastTrack()) {
        track_ = fader.FirstTrack();
    } else {
        track_ = static_cast<int32_t>(next);
    }
}

void MusicModeScene::PlayCurrentTrack() {
    CdFader().Play(track_, 0, true);
    ShowCaption();
}

void MusicModeScene::ShowCurrentTrack() {
    CdFader().Stop();
    ShowCaption();
}

// The panel is emptied as HOME empties it: the new caption follows at once, without a
// page that waits for a click.
void MusicModeScene::ShowCaption() {
    ClearTextPanel();
    SetStatus(Status() & ~kStatusPageBreak);
    Pending().Append(FormatText("<INFO><HOME><J CDDA%02d>Track No. %d", track_, track_));
}
