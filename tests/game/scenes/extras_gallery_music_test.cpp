/*
 * Checks the extras screen, the music mode and the gallery viewer through the fixture's game
 * object. The pure hit tests (CellAt, StripIconAt, StripCommand) are checked against tables of
 * points. The scene tests set a frame's mouse by hand, run one update or command, and read the
 * queued script with TakePending. TakePending also empties that script, so each expectation sees
 * only what the last step queued. Pictures count as seen once the settings' seenEvents array is
 * written, which is done before the scene is entered.
 */
#include "game/scenes/extras_scene.h"
#include "game/scenes/gallery_viewer_scene.h"
#include "game/scenes/music_mode_scene.h"

#include <climits>

#include "tests/game/scenes/scene_fixture.h"

namespace {

// Cells are 96 by 72 at a pitch of 104 by 80 from (12, 80), six across and four down. So (116, 80)
// is cell 1, x 108 to 115 is the gap after cell 0, and cell 23 spans x 532 to 627 and y 320 to
// 391. Any point past those edges gives -1.
TEST(ExtrasGrid, CellsAndTheGapsBetweenThem) {
    const std::pair<POINT, int32_t> cases[] = {
        {{12, 80}, 0},    {{107, 151}, 0},  {{108, 80}, -1},    {{115, 80}, -1},      {{116, 80}, 1}, {{12, 152}, -1},
        {{12, 160}, 6},   {{535, 391}, 23}, {{615, 391}, 23},   {{627, 391}, 23},     {{11, 80}, -1}, {{12, 79}, -1},
        {{628, 300}, -1}, {{300, 392}, -1}, {{-500, -500}, -1}, {{INT_MAX, 100}, -1},
    };
    for (const auto& [point, cell] : cases) EXPECT_EQ(ExtrasScene::CellAt(point), cell) << point.x << "," << point.y;
}

// Icons are 16 by 16 from (536, 456) at a pitch of 24. So x 552 falls in the gap, and x 624 would
// be a fifth icon, which does not exist.
TEST(ExtrasStrip, IconsAndTheirCommands) {
    const std::pair<POINT, int32_t> icons[] = {{{536, 456}, 0}, {{551, 471}, 0}, {{552, 456}, -1}, {{560, 460}, 1},
                                               {{584, 456}, 2}, {{608, 471}, 3}, {{624, 456}, -1}, {{540, 455}, -1}};
    for (const auto& [point, icon] : icons) EXPECT_EQ(ExtrasScene::StripIconAt(point), icon) << point.x;
    struct Case {
        int32_t icon;
        bool playing;
        int32_t command;
    };
    // While a track plays, icons 0 and 3 give 74 and 75 in place of 70 and 73, and icon 1 gives
    // 71.
    for (const Case c : {Case{0, false, 70}, Case{0, true, 74}, Case{1, true, 71}, Case{2, false, 72},
                         Case{3, false, 73}, Case{3, true, 75}}) {
        EXPECT_EQ(ExtrasScene::StripCommand(c.icon, c.playing), c.command) << c.icon << " " << c.playing;
    }
}

class ExtrasTest : public SceneTest {
protected:
    // Marks each listed event as seen, so the thumbnail of the matching picture takes clicks.
    void Seen(std::initializer_list<int> events) {
        for (int n : events) app.Settings().common.seenEvents[static_cast<size_t>(n)] = 1;
    }
    // The command bar open, as the thumbnails need it.
    void OpenBar() { app.Ui().commandBar.state = ButtonList::kOpen; }
    // One frame: the mouse as given, then one extras update.
    void Frame(POINT at, uint32_t down, uint32_t up = 0) {
        SetMouse(at, down, up);
        app.UpdateExtras();
    }
    // A cell's corner plus half its 96 by 72 size; for example, cell 7 gives (164, 196).
    static POINT CellCentre(int32_t cell) { return POINT{12 + 104 * (cell % 6) + 48, 80 + 80 * (cell / 6) + 36}; }
    // Half the 16-pixel icon from the strip's left edge and top.
    static POINT IconCentre(int32_t icon) { return POINT{536 + 24 * icon + 8, 464}; }
};

TEST_F(ExtrasTest, EnteringShowsTheFirstPageAndRunsItsLabel) {
    app.EnterExtras();
    EXPECT_EQ(TakePending(), "<J InitAppendix>");
    EXPECT_EQ(app.ExtrasPage(), 0);
    EXPECT_EQ(app.PressedStripIcon(), -1);
    EXPECT_FALSE(app.StripPlaying());
}

TEST_F(ExtrasTest, TheBarsFiveButtonsWithThePageNotShownMarked) {
    app.PrepareExtrasMenu(1);
    const std::vector<ButtonItem>& items = app.Ui().commandBar.pending;
    ASSERT_EQ(items.size(), 5u);
    // Each row holds the id, the label and the alternate label. Only the two page buttons (23 and
    // 36) have alternate labels, and only those two are enabled.
    const int32_t ids[5][3] = {{23, 23, 24}, {36, 36, 37}, {70, 70, 0}, {71, 71, 0}, {73, 73, 0}};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(items[i].id, ids[i][0]);
        EXPECT_EQ(items[i].label, ids[i][1]);
        EXPECT_EQ(items[i].altLabel, ids[i][2]);
        EXPECT_EQ(items[i].enabled, i < 2);
    }
    EXPECT_FALSE(items[0].toggled);
    EXPECT_TRUE(items[1].toggled);
    // Choosing a page moves the mark onto the other page's button.
    app.OnExtrasCommand(ExtrasScene::kSecondPage);
    EXPECT_EQ(app.ExtrasPage(), 1);
    EXPECT_TRUE(app.Ui().commandBar.pending[0].toggled);
    EXPECT_FALSE(app.Ui().commandBar.pending[1].toggled);
    EXPECT_TRUE(app.Ui().commandBar.pending[0].pickWhenToggled) << "the marked page can be chosen";
    app.OnExtrasCommand(ExtrasScene::kFirstPage);
    EXPECT_EQ(app.ExtrasPage(), 0);
    EXPECT_TRUE(app.Ui().commandBar.pending[1].toggled);
}

TEST_F(ExtrasTest, OnlySeenThumbnailsLeadToTheirLabels) {
    // The seen mark read is one above the cell index: cell 4 reads event 5. On the second page,
    // cell 23 reads event 24.
    Seen({5, 24});
    app.EnterExtras();
    TakePending();
    OpenBar();
    Frame(CellCentre(3), MouseRecord::kLeft);  // picture 4 not seen
    EXPECT_EQ(TakePending(), "");
    // A down of 0 is a hover, not a press.
    Frame(CellCentre(4), 0);
    EXPECT_EQ(TakePending(), "") << "a hover chooses nothing";
    Frame(CellCentre(4), MouseRecord::kLeft);
    EXPECT_EQ(TakePending(), "<J OPT_GR05>OPT_GR05");
    // While busy, further thumbnail clicks are ignored.
    EXPECT_TRUE(app.ExtrasBusy());
    Frame(CellCentre(23), MouseRecord::kLeft);
    EXPECT_EQ(TakePending(), "") << "busy until BOPT";
    // Running BOPT through the script clears the busy state; whatever it queues is dropped.
    app.Pending().Append("<BOPT>");
    app.RunScript(false);
    TakePending();
    EXPECT_FALSE(app.ExtrasBusy());
    app.OnExtrasCommand(ExtrasScene::kSecondPage);
    Frame(CellCentre(23), MouseRecord::kLeft);
    EXPECT_EQ(TakePending(), "<J OPT_EV24>OPT_EV24");
}

// BOPT redraws an open bar's faces but opens no closed bar.
TEST_F(ExtrasTest, BoptLeavesAClosedBarClosed) {
    CommandBar& bar = app.Ui().commandBar;
    bar.state = ButtonList::kClosed;
    // Two default items are pending, so BOPT has a set to copy when the bar is open.
    bar.pending.assign(2, ButtonItem{});
    app.Pending().Append("<BOPT>");
    app.RunScript(false);
    EXPECT_EQ(bar.state, ButtonList::kClosed);
    bar.state = ButtonList::kOpen;
    bar.pending[0].id = 55;
    app.Pending().Append("<BOPT>");
    app.RunScript(false);
    EXPECT_EQ(bar.state, ButtonList::kOpen);
    ASSERT_EQ(bar.items.size(), 2u);
    EXPECT_EQ(bar.items[0].id, 55) << "the pending set is the one drawn";
}

TEST_F(ExtrasTest, ThumbnailsWaitForTheOpenBar) {
    Seen({1});
    app.EnterExtras();
    TakePending();
    // Every bar state other than kOpen is tried, and none lets a thumbnail queue a label.
    for (const int32_t state : {ButtonList::kClosed, ButtonList::kOpening, ButtonList::kClosing}) {
        app.Ui().commandBar.state = state;
        Frame(CellCentre(0), MouseRecord::kLeft);
        EXPECT_EQ(TakePending(), "") << state;
    }
}

// The strip: back, stop, play, on; the outer icons play too while a track plays.
TEST_F(ExtrasTest, TheStripDrivesTheMusicCommands) {
    app.EnterExtras();
    TakePending();
    // Icon 2 plays from stopped, queueing the track's label and caption and holding the icon
    // pressed until the release.
    Frame(IconCentre(2), MouseRecord::kLeft);
    EXPECT_TRUE(app.StripPlaying());
    EXPECT_EQ(app.PressedStripIcon(), 2);
    EXPECT_EQ(TakePending(), "<INFO><HOME><J CDDA02>Track No. 2");
    Frame(IconCentre(2), 0, MouseRecord::kLeft);
    EXPECT_EQ(app.PressedStripIcon(), -1);
    // Icon 3 while playing gives 75, which plays the next track: 2 becomes 3.
    Frame(IconCentre(3), MouseRecord::kLeft);
    EXPECT_EQ(app.MusicTrack(), 3);
    EXPECT_EQ(TakePending(), "<INFO><HOME><J CDDA03>Track No. 3");
    Frame(IconCentre(1), MouseRecord::kLeft);
    EXPECT_FALSE(app.StripPlaying());
    // Icon 0 while stopped gives 70: the track goes from 3 to 2 without play.
    Frame(IconCentre(0), MouseRecord::kLeft);
    EXPECT_EQ(app.MusicTrack(), 2);
    EXPECT_FALSE(app.StripPlaying()) << "stepping back while stopped does not play";
}

TEST_F(ExtrasTest, BackToTheTitle) {
    // Both ids return to the title mode.
    for (const int32_t id : {18, 19}) {
        app.OnExtrasCommand(id);
        EXPECT_EQ(TakePending(), "<MODE 2>");
    }
}

class MusicTest : public SceneTest {};

// The default bounds are 2 to 99: previous from 2 wraps to 99 and next from 99 wraps to 2.
TEST_F(MusicTest, TracksWrapAtTheBoundsAndTheTrackIsKept) {
    EXPECT_EQ(app.MusicTrack(), 2);
    app.EnterMusic();
    EXPECT_EQ(TakePending(), "<J InitMusic>");
    app.SetStatus(app.Status() | kStatusDrawn);
    app.OnMusicCommand(kPreviousTrackCommand);
    EXPECT_EQ(app.MusicTrack(), 99);
    EXPECT_EQ(TakePending(), "<INFO><HOME><J CDDA99>Track No. 99");
    // The drawn status is set first, and the caption must still leave no page break.
    EXPECT_FALSE(app.Status() & kStatusPageBreak) << "the caption shows without a click";
    app.OnMusicCommand(kNextTrackCommand);
    EXPECT_EQ(app.MusicTrack(), 2);
    // Each play-next step moves one track, so 2 becomes 4.
    app.OnMusicCommand(kPlayNextTrackCommand);
    app.OnMusicCommand(kPlayNextTrackCommand);
    EXPECT_EQ(app.MusicTrack(), 4);
    app.EnterMusic();
    EXPECT_EQ(app.MusicTrack(), 4) << "kept between visits";
    TakePending();
    // Stop queues the kept track's caption again.
    app.OnMusicCommand(kStopTrackCommand);
    EXPECT_EQ(TakePending(), "<INFO><HOME><J CDDA04>Track No. 4");
    // Ids that are not music commands queue nothing.
    for (const int32_t id : {17, 76, 1075, -1}) {
        app.OnMusicCommand(id);
        EXPECT_EQ(TakePending(), "") << id;
    }
    // Quitting goes back to mode 7 and prepares the extras' five-button bar.
    app.OnMusicCommand(kQuitItem);
    EXPECT_EQ(TakePending(), "<MODE 7>");
    EXPECT_EQ(app.Ui().commandBar.pending.size(), 5u) << "the extras' bar";
}

// Bounds from a script may be anything; the step never overflows.
TEST_F(MusicTest, BoundsAtTheEndsOfTheRange) {
    // Track 2 lies below the first bound, so previous goes to the last. Next from INT_MAX wraps to
    // the first bound without stepping past the limit.
    app.CdFader().SetTrackBounds(INT_MAX - 1, INT_MAX);
    app.OnMusicCommand(kPreviousTrackCommand);  // 2 is below the first
    EXPECT_EQ(app.MusicTrack(), INT_MAX);
    app.OnMusicCommand(kNextTrackCommand);
    EXPECT_EQ(app.MusicTrack(), INT_MAX - 1);
    // A range of one track stays on that track for plain and playing steps alike.
    app.CdFader().SetTrackBounds(INT_MIN, INT_MIN);
    app.OnMusicCommand(kPreviousTrackCommand);
    EXPECT_EQ(app.MusicTrack(), INT_MIN);
    app.OnMusicCommand(kPlayPreviousTrackCommand);
    EXPECT_EQ(app.MusicTrack(), INT_MIN);
}

class GalleryTest : public SceneTest {
protected:
    void Seen(std::initializer_list<int> events) {
        for (int n : events) app.Settings().common.seenEvents[static_cast<size_t>(n)] = 1;
    }
};

TEST_F(GalleryTest, TheFirstSeenPictureWithItsCaption) {
    // The first gallery takes events 1 to 20 and the second 31 to 50, so 21 is left out. The
    // completion is 3 of 20, which is 15%.
    Seen({3, 7, 20, 21, 31, 45});
    app.EnterGallery();
    EXPECT_EQ(TakePending(), "<STXT 0><J InitViewer><LBCF EV03> <P><HELP><J Viewer03><TEXT 6 1>No. 0<LOCK 8><TEXT 6>");
    EXPECT_EQ(app.UnlockedPictures(), (std::vector<int32_t>{3, 7, 20}));
    EXPECT_EQ(app.CompletionPercent(), 15);
    EXPECT_FALSE(app.SecondGallery());
    app.EnterGalleryEvents();
    // Event 31 loads as EX01 in the second gallery, yet its caption label keeps the number 31.
    EXPECT_EQ(TakePending(), "<STXT 0><J InitViewer><LBCF EX01> <P><HELP><J Viewer31><TEXT 6 1>No. 0<LOCK 8><TEXT 6>");
    EXPECT_EQ(app.UnlockedPictures(), (std::vector<int32_t>{31, 45}));
    EXPECT_TRUE(app.SecondGallery());
    EXPECT_EQ(app.CountUnlockedPictures(0), 3);
    EXPECT_EQ(app.CountUnlockedPictures(1), 2);
}

TEST_F(GalleryTest, NothingSeenShowsTheEmptyPage) {
    Seen({0, 21, 30, 51});  // just outside both ranges
    EXPECT_EQ(app.CountUnlockedPictures(0), 0);
    // An index other than 0 or 1 counts nothing here.
    EXPECT_EQ(app.CountUnlockedPictures(7), 0);
    app.EnterGallery();
    EXPECT_EQ(TakePending(),
              "<STXT 0><J InitViewer><LBCF BL> <P><HELP><J Viewer00><TEXT 6 1>まだありません。<LOCK 8><TEXT 6>");
    EXPECT_EQ(app.CompletionPercent(), 0);
}

TEST_F(GalleryTest, TheCompletionRateAndTheWayBack) {
    // Ten of the first gallery's twenty events make 50%.
    Seen({1, 2, 3, 4, 5, 11, 12, 13, 14, 15});
    app.EnterGallery();
    TakePending();
    app.OnGalleryCommand(GalleryViewerScene::kCompletionCommand);
    EXPECT_EQ(TakePending(), "<HOME><TEXT 6 1>達成率・・・ 50％<P><TEXT 6>");
    app.OnGalleryCommand(19);
    EXPECT_EQ(TakePending(), "<MODE 7>");
    // A command the viewer does not take itself goes to the music's handler.
    app.OnGalleryCommand(kPlayTrackCommand);
    EXPECT_EQ(TakePending(), "<INFO><HOME><J CDDA02>Track No. 2") << "the music's commands";
}

// Once the caption has run, a right click hides the bar and the caption's window, and the
// next one brings them back with the caption of the picture shown.
TEST_F(GalleryTest, ARightClickHidesAndShowsTheBarAndTheCaption) {
    Seen({3, 7});
    app.EnterGallery();
    TakePending();
    SetMouse(POINT{300, 200}, MouseRecord::kRight);
    app.UpdateGallery();
    EXPECT_EQ(TakePending(), "") << "on the release";
    // The mouse keeps this right release for the frames after.
    SetMouse(POINT{300, 200}, 0, MouseRecord::kRight);
    app.UpdateGallery();
    EXPECT_EQ(TakePending(), "<SCV -1><LOCK 16><SCV 0><STXT 2>");
    // With the bar marked hidden and the release still set, the next update restores the bar and
    // queues the shown picture's caption.
    app.Ui().commandBar.visible = false;
    app.UpdateGallery();
    EXPECT_EQ(TakePending(), "<SCV 1><J Viewer03>") << "the first seen picture's caption";
    // While queued text waits, the viewer adds nothing.
    app.Pending().Append("text");
    app.UpdateGallery();
    EXPECT_EQ(TakePending(), "text") << "nothing while the script runs";
    // Only events 3 and 7 are seen, so the second gallery is empty and shows caption 00.
    app.EnterGalleryEvents();
    TakePending();
    app.UpdateGallery();
    EXPECT_EQ(TakePending(), "<SCV 1><J Viewer00>") << "the caption of none";
}

}  // namespace
