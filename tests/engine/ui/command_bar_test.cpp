// The command bar frame by frame on 16-bit surfaces: when each place slides into view, rests,
// slides out and reports; the id reported once (a later close without a click reports
// nothing, and a handler that refills the bar does not loop); keep-open and cancel; the
// button under the pointer raised; faces copied into the sheet's cells from a picture
// ImageMagick draws, keyed pure green; the stored set of SCMD.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/command_bar.h"
#include "media/archive/archive_file.h"
#include "tests/engine/ui/button_surfaces.h"
#include "tests/support/test_support.h"

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

struct RecordingListener : CommandBarListener {
    void OnBarSelect(int32_t id) override {
        selected.push_back(id);
        if (onSelect) onSelect(id);
    }
    void OnBarHover(int32_t label, int32_t index) override { hovers.push_back({label, index}); }
    void OnBarOpened() override { ++opened; }
    void PlayBarSound(std::string_view name) override { sounds.emplace_back(name); }

    std::vector<int32_t> selected;
    std::vector<std::pair<int32_t, int32_t>> hovers;
    int opened = 0;
    std::vector<std::string> sounds;
    std::function<void(int32_t)> onSelect;
};

CommandBarIds Ids(std::initializer_list<int8_t> ids) {
    CommandBarIds out{};
    std::copy(ids.begin(), ids.end(), out.begin());
    return out;
}

class CommandBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(MakeSurface(target, dd.get(), kWidth, kHeight, 16));
        ASSERT_TRUE(MakeSurface(sheet, dd.get(), 160, 192, 16));
        ASSERT_TRUE(MakeSurface(sheet.Master(), dd.get(), 160, 192, 16));
        ASSERT_TRUE(MakeSurface(bar.faces, dd.get(), 640, 288, 16));
        // Every face red on the key colour, with its number's worth of white pixels in the
        // top-left corner so the copied faces can be told apart.
        Fill(bar.faces, kGreenKey, RECT{0, 0, 640, 288});
        for (int32_t face = 0; face < 72; ++face) {
            const RECT r = ButtonFaceRect(face);
            Fill(bar.faces, kRed, RECT{r.left + 4, r.top, r.right - 4, r.bottom});
            Fill(bar.faces, kWhite, RECT{r.left + 4, r.top, r.left + 4 + face, r.top + 1});
        }
        sheet.SetColorKey(kGreenKey, kGreenKey, DDCKEY_SRCBLT);
        bar.SetButtonSheet(sheet);
        bar.SetListener(&listener);
    }

    // One frame as the frame step runs it: the update with the mouse, then the drawing
    // onto a cleared target. The mouse's events last one frame.
    void Frame() {
        bar.Update(mouse);
        Fill(target, kBlue, RECT{0, 0, kWidth, kHeight});
        bar.Draw(target);
        mouse.down = 0;
        mouse.up = 0;
        ++frame;
    }
    // Place p shows at the bottom row of the screen.
    bool PlaceVisible(int p) { return Pixel(target, 80 * p + 40, kHeight - 1) == kRed; }
    void ClickAt(LONG x, LONG y) {
        mouse.x = static_cast<uint32_t>(x);
        mouse.y = static_cast<uint32_t>(y);
        mouse.down = MouseRecord::kLeft;
    }
    void RunUntilOpen() {
        for (int i = 0; i < 40 && bar.state != ButtonList::kOpen; ++i) Frame();
        ASSERT_EQ(bar.state, ButtonList::kOpen);
    }

    TestDirectDraw dd;
    Surface target;
    RestorableImage sheet;
    CommandBar bar;
    RecordingListener listener;
    MouseRecord mouse{};
    int frame = 0;
};

TEST_F(CommandBarTest, TheSlideTableFollowsItsRules) {
    const std::array<int16_t, 24> row0 = {0,  1,  3,  6,  10, 15, 21, 28, 36, 36, 36, 36,
                                          36, 36, 36, 36, 0,  4,  12, 24, 40, 40, 40, 40};
    EXPECT_EQ(CommandBar::kSlideTable[0], row0);
    const std::array<int16_t, 24> row7 = {0,  0,  0,  0,  0, 0, 0, 0, 1, 3,  6,  10,
                                          15, 21, 28, 36, 0, 0, 0, 0, 4, 12, 24, 40};
    EXPECT_EQ(CommandBar::kSlideTable[7], row7);
    EXPECT_EQ(CommandBar::kSlideTable[8], CommandBar::kSlideTable[9]);
    EXPECT_EQ(CommandBar::kSlideTable[10][2], 3);
    EXPECT_EQ(CommandBar::kSlideTable[11][20], 24);
    EXPECT_EQ(CommandBar::kSlideTable[8][21], 144);
}

// Opening from the frame SetItems came: place p shows from frame 10 - p on (the right end
// first), the bar is open and tells so on frame 17; a click closes it, place p leaves on
// frame 4 + p / 2 after the click, and the id is reported on the ninth frame.
TEST_F(CommandBarTest, TheTimelineOfOpeningRestingClosingAndReporting) {
    bar.SetItems(Ids({1, 2, 3, 4, 5, 6, 7, 8}));
    std::array<int, 8> shownFrom{};
    for (int i = 0; i < 17; ++i) {
        Frame();
        for (int p = 0; p < 8; ++p) {
            if (!shownFrom[static_cast<size_t>(p)] && PlaceVisible(p)) shownFrom[static_cast<size_t>(p)] = frame;
        }
        if (frame < 17) {
            EXPECT_EQ(listener.opened, 0) << frame;
        }
    }
    EXPECT_EQ(shownFrom, (std::array<int, 8>{10, 9, 8, 7, 6, 5, 4, 3}));
    EXPECT_EQ(listener.opened, 1);
    ASSERT_EQ(bar.state, ButtonList::kOpen);
    // At rest every face stands at y 450, cut at the screen's bottom edge.
    EXPECT_EQ(Pixel(target, 40, 450), kRed);
    EXPECT_EQ(Pixel(target, 40, 449), kBlue);

    ClickAt(200, 460);  // place 2, id 3
    Frame();
    EXPECT_EQ(listener.sounds, std::vector<std::string>{"SE02.WAV"});
    std::array<int, 8> goneAfter{};
    for (int m = 1; m <= 8; ++m) {
        Frame();
        for (int p = 0; p < 8; ++p) {
            if (!goneAfter[static_cast<size_t>(p)] && !PlaceVisible(p)) goneAfter[static_cast<size_t>(p)] = m;
        }
        EXPECT_TRUE(listener.selected.empty()) << m;
    }
    EXPECT_EQ(goneAfter, (std::array<int, 8>{4, 4, 5, 5, 6, 6, 7, 7}));
    Frame();
    EXPECT_EQ(listener.selected, std::vector<int32_t>{3});
    EXPECT_EQ(bar.result, 0);
    // Closed and reported, it shows its items again.
    Frame();
    EXPECT_EQ(bar.state, ButtonList::kOpening);
}

TEST_F(CommandBarTest, AClosedBarReportsItsIdOnceAndARefillingHandlerDoesNotLoop) {
    bar.SetItems(Ids({9, 10}));
    RunUntilOpen();
    ClickAt(100, 460);
    for (int i = 0; i < 12; ++i) Frame();
    ASSERT_EQ(listener.selected, std::vector<int32_t>{10});
    // Closing again without a click reports nothing.
    RunUntilOpen();
    bar.SetItems(Ids({9, 10}));
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(listener.selected, std::vector<int32_t>{10});

    // A handler that gives the bar its set again (a label that issues SCMD) is run once.
    listener.onSelect = [this](int32_t) { bar.SetItems(Ids({9, 10})); };
    RunUntilOpen();
    ClickAt(20, 460);
    for (int i = 0; i < 200; ++i) Frame();
    EXPECT_EQ(listener.selected, (std::vector<int32_t>{10, 9}));
}

// The state moves on before the report, so a handler may reopen the bar at once.
TEST_F(CommandBarTest, AHandlerThatOpensTheBarIsNotOverwritten) {
    bar.SetItems(Ids({4}));
    RunUntilOpen();
    bool started = false;
    listener.onSelect = [&](int32_t) { started = bar.Start(); };
    ClickAt(10, 460);
    for (int i = 0; i < 10 && listener.selected.empty(); ++i) Frame();
    ASSERT_EQ(listener.selected, std::vector<int32_t>{4});
    EXPECT_TRUE(started);
    EXPECT_EQ(bar.state, ButtonList::kOpening);
}

TEST_F(CommandBarTest, AKeepOpenButtonReportsAndIsInteractiveEightFramesLater) {
    bar.SetItems(Ids({6, 7}));
    RunUntilOpen();
    bar.items[1].keepOpen = true;
    ClickAt(90, 460);
    Frame();
    EXPECT_EQ(bar.state, ButtonList::kToReportOpen);
    Frame();
    EXPECT_EQ(listener.selected, std::vector<int32_t>{7});
    EXPECT_EQ(bar.state, ButtonList::kPausing);
    int frames = 0;
    while (bar.state != ButtonList::kOpen && frames < 20) {
        Frame();
        ++frames;
        EXPECT_TRUE(PlaceVisible(1));
    }
    EXPECT_EQ(frames, 8);
    ClickAt(10, 460);
    Frame();
    EXPECT_EQ(bar.state, ButtonList::kClosing);
}

TEST_F(CommandBarTest, ARightReleaseCancelsWithNineteenOnlyWhenTheBarAllowsIt) {
    bar.SetItems(Ids({6}));
    RunUntilOpen();
    mouse.up = MouseRecord::kRight;
    Frame();
    EXPECT_EQ(bar.state, ButtonList::kOpen);
    bar.cancelIndex = 1;
    mouse.up = MouseRecord::kRight;
    for (int i = 0; i < 10 && listener.selected.empty(); ++i) Frame();
    EXPECT_EQ(listener.selected, std::vector<int32_t>{ButtonList::kCancelId});
    EXPECT_EQ(listener.sounds, std::vector<std::string>{"SE02.WAV"});
}

TEST_F(CommandBarTest, TheButtonUnderThePointerStandsTwoPixelsHigherAndItsHelpIsAskedOnce) {
    bar.SetItems(Ids({1, 2, 3, 0, -5}));
    RunUntilOpen();
    listener.hovers.clear();
    mouse.x = 250;  // place 3, id 0
    mouse.y = 470;
    Frame();
    mouse.x = 180;  // place 2
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Pixel(target, 200, 448), kRed);
    EXPECT_EQ(Pixel(target, 120, 448), kBlue);
    EXPECT_EQ(Pixel(target, 120, 450), kRed);
    // Off every place (above the bar) and resting there: one report of no button.
    mouse.y = 300;
    for (int i = 0; i < 5; ++i) Frame();
    const std::vector<std::pair<int32_t, int32_t>> expected = {{0, 3}, {3, 2}, {0, -1}};
    EXPECT_EQ(listener.hovers, expected);
    // A click on an empty or negative place chooses nothing.
    ClickAt(250, 470);
    Frame();
    ClickAt(330, 470);
    Frame();
    EXPECT_EQ(bar.state, ButtonList::kOpen);
}

TEST_F(CommandBarTest, ShowingCopiesEachFaceIntoItsCellAndRefusesFacesAbove64) {
    Fill(sheet, kBlue, RECT{0, 0, 160, 192});
    Fill(sheet.Master(), kBlue, RECT{0, 0, 160, 192});
    bar.SetItems(Ids({7, 0, -3, 64, 65}));
    Frame();
    // A face shows its number as white pixels along its top row.
    const auto whiteRun = [](Surface& s, LONG x, LONG y) {
        int n = 0;
        while (Pixel(s, x + 4 + n, y) == kWhite) ++n;
        return n;
    };
    for (Surface* s : {static_cast<Surface*>(&sheet), static_cast<Surface*>(&sheet.Master())}) {
        EXPECT_EQ(whiteRun(*s, 0, 0), 7);         // cell 0
        EXPECT_EQ(Pixel(*s, 80 + 40, 10), kRed);  // cell 1: face 0
        EXPECT_EQ(whiteRun(*s, 80, 0), 0);
        EXPECT_EQ(Pixel(*s, 40, 32 + 10), kBlue);  // cell 2: a negative id keeps the cell
        EXPECT_EQ(whiteRun(*s, 80, 32), 64);       // cell 3
        EXPECT_EQ(Pixel(*s, 40, 64 + 10), kBlue);  // cell 4: face 65 refused
    }
}

TEST_F(CommandBarTest, TheStoredSetFollowsTheRulesOfTheScript) {
    CommandBarIds stored = Ids({1, 2});
    bar.SetCommandBarItems(Ids({5, -1, 6}), stored);
    EXPECT_EQ(stored, Ids({5, -1, 6}));
    ASSERT_EQ(bar.pending.size(), 12u);
    EXPECT_EQ(bar.pending[2].id, 6);
    RunUntilOpen();

    // All zero: the stored set comes back, the store is kept.
    bar.SetCommandBarItems(CommandBarIds{}, stored);
    EXPECT_EQ(stored, Ids({5, -1, 6}));
    EXPECT_EQ(bar.pending[0].id, 5);
    EXPECT_EQ(bar.state, ButtonList::kClosing);

    // Only negatives: closed, nothing reported, nothing shown again.
    RunUntilOpen();
    bar.result = 5;
    bar.SetCommandBarItems(Ids({-1}), stored);
    EXPECT_EQ(stored, Ids({5, -1, 6}));
    for (int i = 0; i < 40; ++i) Frame();
    EXPECT_EQ(bar.state, ButtonList::kClosed);
    EXPECT_TRUE(listener.selected.empty());
    EXPECT_FALSE(PlaceVisible(0));
}

// "CMD" as the game loads it: a picture ImageMagick draws, keyed pure green, so only the
// face's own pixels reach the screen.
TEST_F(CommandBarTest, TheFacesComeFromTheCmdPictureKeyedPureGreen) {
    TempDir dir;
    const std::string file = dir.File("CMD.BMP");
    // Face 3 at (240, 0): a red square on the key colour.
    RunConvert(
        {"-size", "640x288", "xc:#00ff00", "-fill", "#ff0000", "-draw", "rectangle 260,8 299,23", "BMP3:" + file});
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(file, bytes));
    ArchiveFile archive;
    ASSERT_TRUE(archive.WriteString("CMD.BMP", bytes));
    DDPIXELFORMAT format = target.Desc().ddpfPixelFormat;
    ASSERT_TRUE(bar.Init(dd.get(), archive, format));
    bar.SetItems(Ids({3}));
    RunUntilOpen();
    Frame();
    EXPECT_EQ(Pixel(target, 20 + 5, 450 + 10), kRed);
    EXPECT_EQ(Pixel(target, 5, 450 + 10), kBlue);
    EXPECT_EQ(CountColour(target, RECT{0, 450, 80, 480}, kRed), 40 * 16);
}

}  // namespace
