// What a player of the demonstration sees stays whole, through the test-input harness: a
// page waits for the player however long the pointer rests on a button, a help leaves no
// mark on the texts after it, a command's own message stays until the player moves on, and
// the picture under a text window comes back whole.
// Each compares the shots of the back buffer that the moments of the play give.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/game_sandbox.h"

namespace {

// The title's menu: はじめから and すぐ開始 (the column of buttons ending at y 432).
constexpr char kPrologueButton[] = "598 254";
constexpr char kNewGameButton[] = "598 286";
// The message window of the places and the prologue (layout 1 with its frame).
constexpr int kWindowX = 56;
constexpr int kWindowY = 344;
constexpr int kWindowWidth = 400;
constexpr int kWindowHeight = 96;
// The help strip along the top edge.
constexpr int kStripHeight = 32;

class PlayerView : public ::testing::Test {
protected:
    // Plays the lines after the title has settled; the last one quits.
    void Play(const std::string& lines) {
        const ProgramResult r = game.Play("0 settle\n" + lines);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    long WindowDiffers(const std::string& a, const std::string& b) const {
        return DifferingPixelsIn(game.File(a), game.File(b), kWindowX, kWindowY, kWindowWidth, kWindowHeight);
    }
    long StripDiffers(const std::string& a, const std::string& b) const {
        return DifferingPixelsIn(game.File(a), game.File(b), 0, 0, 640, kStripHeight);
    }

    GameSandbox game;
};

// At the shopping street (the town's west, the first place) each command's first page waits
// while the pointer rests on the command's button, long after its help would have shown;
// the advance key turns it.
TEST_F(PlayerView, APageWaitsForThePlayerWhileThePointerRestsOnAButton) {
    struct Command {
        const char* button;
        int firstPage;  // frames after the click
    };
    const Command commands[] = {{"598 352", 1}, {"598 384", 25}, {"598 416", 1}};  // 見て回る, 相談, 終了
    for (const Command& command : commands) {
        SCOPED_TRACE(command.button);
        const std::string button = command.button;
        Play(std::string("+1 click left ") + kNewGameButton + "\n+2 settle\n" +
             "+1 move 40 465\n+30 click left 40 465\n+32 settle\n"
             "+1 move 598 288\n+30 click left 598 288\n+32 settle\n"
             "+6 move " +
             button + "\n+30 click left " + button + "\n" + "+" + std::to_string(30 + command.firstPage) +
             " shot first.bmp\n"
             "+100 shot rested.bmp\n+101 tap Return\n+110 shot turned.bmp\n+111 quit\n");
        EXPECT_EQ(WindowDiffers("first.bmp", "rested.bmp"), 0);
        EXPECT_GT(WindowDiffers("first.bmp", "turned.bmp"), 100) << "the key turns the page";
    }
}

// The pointer rests on a title button long enough for its help to show, then leaves; the
// prologue started afterwards looks as it does when no help was ever shown.
TEST_F(PlayerView, AHelpLeavesNoMarkOnTheTextsAfterIt) {
    const std::string prologue = std::string("+1 click left ") + kPrologueButton +
                                 "\n+2 settle\n+0 shot prologue.bmp\n+2 quit\n";
    Play("+1 move " + std::string(kPrologueButton) + "\n+45 move 300 150\n+46 settle\n" + prologue);
    std::filesystem::rename(game.File("prologue.bmp"), game.File("after_help.bmp"));
    Play(prologue);
    EXPECT_EQ(DifferingPixels(game.File("after_help.bmp"), game.File("prologue.bmp")), 0);
}

// 記録 on the map's bar saves and says so in the help strip: the bar slides out and in
// again, and the message stays until the pointer leaves the bar.
TEST_F(PlayerView, ACommandsMessageStaysUntilThePlayerMovesOn) {
    Play(std::string("+1 click left ") + kNewGameButton + "\n+2 settle\n" +
         "+1 move 200 465\n+30 shot hover.bmp\n+31 click left 200 465\n"
         "+45 shot saved.bmp\n+91 shot reopened.bmp\n+151 shot rested.bmp\n"
         "+152 move 300 300\n+171 shot left.bmp\n+172 quit\n");
    EXPECT_GT(StripDiffers("hover.bmp", "saved.bmp"), 100) << "the button's help, then the message";
    EXPECT_EQ(StripDiffers("saved.bmp", "reopened.bmp"), 0);
    EXPECT_EQ(StripDiffers("saved.bmp", "rested.bmp"), 0);
    EXPECT_GT(StripDiffers("saved.bmp", "left.bmp"), 100) << "the map's guide once the pointer has left";
}

// A save that fails says so: with a phase a script left outside the day's three (<SP -1>) the
// game would not load back, so 記録 writes nothing and says it could not.
TEST_F(PlayerView, ASaveThatFailsSaysSo) {
    Play(std::string("+1 click left ") + kNewGameButton + "\n+2 settle\n+1 script <SP -1>\n" +
         "+2 move 200 465\n+31 click left 200 465\n+45 shot failed.bmp\n+46 quit\n");
    const GameTrace trace = game.Trace();
    EXPECT_TRUE(trace.FoundLabel("MapNotSaved"));
    EXPECT_FALSE(trace.FoundLabel("MapSaved"));
    EXPECT_FALSE(std::filesystem::exists(game.File("Save1.TDA")));
}

// The music mode's 次へ shows the next track's caption, which stays with the bar back.
TEST_F(PlayerView, TheNextTracksCaptionStaysWithTheBarBack) {
    Play("+1 click left 598 384\n+2 settle\n+1 click left 598 416\n+2 settle\n+1 click left 40 465\n+2 settle\n"
         "+1 move 200 465\n+30 shot hover.bmp\n+31 click left 200 465\n+45 shot caption.bmp\n"
         "+91 shot reopened.bmp\n+131 shot rested.bmp\n+132 quit\n");
    EXPECT_GT(StripDiffers("hover.bmp", "caption.bmp"), 100) << "the button's help, then the caption";
    EXPECT_EQ(StripDiffers("caption.bmp", "reopened.bmp"), 0);
    EXPECT_EQ(StripDiffers("caption.bmp", "rested.bmp"), 0);
}

// In the park (the town's west, the third place) ゆめ's second walk opens her garden over
// the park; the pointer rests on the fountain, whose help shows in the help strip, and 終了
// closes the garden and leaves. The leaving text stands in the window over the park and
// ゆめ as they were before the garden, and the click that chose 終了 walked nobody.
TEST_F(PlayerView, LeavingTheGardenShowsTheParkWholeAndTakesTheClickOnce) {
    Play(std::string("+1 click left ") + kNewGameButton + "\n+2 settle\n+1 click left 40 465\n+2 settle\n" +
         "+1 click left 598 352\n+2 settle\n"
         "+0 shot park.bmp\n+2 click left 598 320\n+62 tap Return\n+101 tap Return\n+141 tap Return\n"
         "+182 click left 598 320\n+242 tap Return\n+301 move 322 215\n+311 move 324 218\n+341 shot hover.bmp\n"
         "+382 click left 598 384\n+421 shot left.bmp\n+422 quit\n");
    const GameTrace trace = game.Trace();
    ASSERT_TRUE(trace.FoundLabel("GardenFountainHover"));
    EXPECT_GT(StripDiffers("park.bmp", "hover.bmp"), 100) << "the fountain's help";
    ASSERT_TRUE(trace.FoundLabel("ExitAdventure.BG03"));
    EXPECT_FALSE(trace.FoundLabel("GardenClick"));
    // The park and ゆめ with her name plate, above the window and left of the buttons.
    EXPECT_EQ(DifferingPixelsIn(game.File("park.bmp"), game.File("left.bmp"), 0, kStripHeight, 556, 340 - kStripHeight),
              0);
    EXPECT_EQ(StripDiffers("park.bmp", "left.bmp"), 0) << "nothing in the help strip";
    EXPECT_GT(WindowDiffers("park.bmp", "left.bmp"), 100) << "the leaving text in the window";
}

// The map's west and east pages show their pictures alone: the town's people have left the
// town's places, whose hot spots no longer answer a click, and stand there again once the
// page's 戻る has led back to the town.
TEST_F(PlayerView, TheTownsPagesShowTheirPicturesAlone) {
    const struct {
        const char* bar;
        const char* picture;
    } pages[] = {{"40 465", "MAP01.BMP"}, {"120 465", "MAP02.BMP"}};
    for (const auto& page : pages) {
        SCOPED_TRACE(page.picture);
        Play(std::string("+1 click left ") + kNewGameButton + "\n+2 settle\n+1 click left " + page.bar +
             "\n+2 settle\n+0 shot page.bmp\n+2 click left 288 188\n+3 settle\n"
             "+1 click left 598 416\n+2 settle\n+0 shot back.bmp\n+2 quit\n");
        EXPECT_EQ(DifferingPixelsIn(game.File("page.bmp"), game.Picture(page.picture), 0, kStripHeight, 556,
                                    440 - kStripHeight),
                  0);
        EXPECT_FALSE(game.Trace().FoundLabel("Site02")) << "the town's second place lies under the click";
        EXPECT_TRUE(game.ShowsTown("back.bmp", 'A'));
        EXPECT_GT(game.PixelsOffTheTown("back.bmp", 'A'), 0) << "the people stand on the town again";
    }
}

// はじめから: the prologue's first page shows without the title's bar.
TEST_F(PlayerView, ThePrologueOpensWithoutTheTitlesBar) {
    Play(std::string("+1 click left ") + kPrologueButton + "\n+2 settle\n+0 shot first.bmp\n+2 quit\n");
    EXPECT_EQ(DifferingPixelsIn(game.File("first.bmp"), game.Picture("PROLOGUE.BMP"), 0, 440, 400, 40), 0);
}

// 設定, then 画廊 with no picture seen: the menu goes while the refusal waits, a click
// turns it and the options come back, where the first click on おまけ opens the extras.
TEST_F(PlayerView, TheOptionsComeBackWholeAfterTheGallerysRefusal) {
    Play("+1 click left 598 384\n+2 settle\n+1 click left 598 352\n+2 settle\n+0 shot refused.bmp\n"
         "+2 click left 598 352\n+3 settle\n+1 click left 598 416\n+2 settle\n+1 quit\n");
    EXPECT_EQ(DifferingPixelsIn(game.File("refused.bmp"), game.Picture("OPTION.BMP"), 560, 336, 80, 96), 0)
        << "no button while the refusal waits";
    const GameTrace trace = game.Trace();
    int options = 0;
    for (const TraceJump& jump : trace.jumps) options += jump.label == "InitOption" && jump.found;
    EXPECT_EQ(options, 2) << "entered, then once more after the refusal";
    EXPECT_TRUE(trace.FoundLabel("InitAppendix"));
}

// On the title the bar's 話す opens a text window and 選ぶ a choice: the title's character
// stays whole around and after the window, and while the choice is open the menu's
// buttons give its panel their room, coming back whole with the answer.
TEST_F(PlayerView, TextWindowsOnTheTitleLeaveThePictureAndTheButtonsWhole) {
    Play("+0 shot title.bmp\n+2 click left 40 465\n+100 shot talk.bmp\n+101 tap Return\n+240 shot after.bmp\n"
         "+241 click left 200 465\n+340 tap Return\n+460 shot choice.bmp\n+461 tap Return\n"
         "+560 shot answered.bmp\n+561 quit\n");
    // The character and the picture above the window, left of the menu's buttons.
    const auto characterDiffers = [this](const std::string& shot) {
        return DifferingPixelsIn(game.File("title.bmp"), game.File(shot), 96, 144, 460, 196);
    };
    EXPECT_EQ(characterDiffers("talk.bmp"), 0);
    EXPECT_EQ(characterDiffers("after.bmp"), 0);
    EXPECT_GT(WindowDiffers("title.bmp", "talk.bmp"), 1000) << "the window is open";
    // Right of the choice's panel: the title's picture alone.
    EXPECT_EQ(DifferingPixelsIn(game.File("choice.bmp"), game.Picture("TITLE.BMP"), 584, 240, 56, 192), 0);
    EXPECT_GT(DifferingPixelsIn(game.File("title.bmp"), game.File("choice.bmp"), 67, 356, 505, 54), 1000)
        << "the choice's answers";
    EXPECT_EQ(DifferingPixelsIn(game.File("title.bmp"), game.File("answered.bmp"), 560, 240, 80, 192), 0);
}

}  // namespace
