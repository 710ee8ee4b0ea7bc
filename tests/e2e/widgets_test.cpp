// The interface widgets in the real game, through the test-input harness: the start's
// screen wipe covering the screen and opening level by level, a mode changing behind the
// closed wipe, a held vertical wipe from the FADE command, a profile picture faded in by
// CPRO, the date of a calendar the script sets, and a text layout opening over its frame
// with the renderer's text, each checked against crops of the demonstration pictures laid
// over the title by ImageMagick.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/game_sandbox.h"

namespace {

constexpr long kBlack = 0x000000;
// Once the title menu has run its label: its character, its buttons, its bar, the strip of
// its guide and the icons the guide moved go away, so the widgets show over the plain title.
constexpr char kPlainTitle[] = "3 script <LBC TITLE><SPAL 0><SCMD -1><SCV 0><SSSP 8 8 0 0><STXT 2>\n";

class WidgetsInTheGame : public ::testing::Test {
protected:
    // The shots the input takes, after the game has played it.
    void Play(const std::string& input) {
        const ProgramResult r = game.Play(input + "90 quit\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    std::string Shot(const std::string& name) const { return game.File(name); }
    // The title with the overlays laid on, written as expected.bmp.
    std::string TitleWith(const std::vector<Overlay>& overlays) const {
        const std::string out = game.File("expected.bmp");
        EXPECT_TRUE(ComposeOverlays(game.Picture("TITLE.BMP"), overlays, out));
        return out;
    }

    GameSandbox game;
};

TEST_F(WidgetsInTheGame, TheStartsWipeCoversTheScreenThenOpensLevelByLevel) {
    Play("0 shot covered.bmp\n" + std::string(kPlainTitle) + "4 shot half.bmp\n9 shot open.bmp\n");
    // Level 0: every tile is the wipe's whole black part; only the status icons are on top.
    const std::string black = game.File("black.bmp");
    ASSERT_EQ(RunProgram({"convert", "-size", "640x480", "xc:black", "BMP3:" + black}).exitCode, 0);
    EXPECT_EQ(DifferingPixelsIn(Shot("covered.bmp"), black, 0, 40, 640, 440), 0);
    // Level 4: interface part 53 covers rows 4 to 11 of every 16; the title shows between.
    const std::string title = game.Picture("TITLE.BMP");
    for (int band : {3, 10, 29}) {
        EXPECT_EQ(PixelColour(Shot("half.bmp"), 300, 16 * band + 6), kBlack) << band;
        EXPECT_EQ(PixelColour(Shot("half.bmp"), 300, 16 * band + 1), PixelColour(title, 300, 16 * band + 1)) << band;
    }
    EXPECT_EQ(DifferingPixelsIn(Shot("open.bmp"), title, 0, 40, 640, 440), 0);
}

TEST_F(WidgetsInTheGame, AHeldVerticalFadeStaysClosedUntilItIsOpenedAgain) {
    Play(std::string(kPlainTitle) + "10 script <FADE -1 0 1>\n"
                                    "14 shot closing.bmp\n18 shot closed.bmp\n40 shot held.bmp\n"
                                    "41 script <FADE 1>\n60 shot open.bmp\n");
    // Level 3 of the vertical tiles (interface part 62): the middle 40 columns of every 64.
    const std::string title = game.Picture("TITLE.BMP");
    EXPECT_EQ(PixelColour(Shot("closing.bmp"), 64 * 4 + 32, 200), kBlack);
    EXPECT_EQ(PixelColour(Shot("closing.bmp"), 64 * 4 + 2, 200), PixelColour(title, 64 * 4 + 2, 200));
    for (const char* shot : {"closed.bmp", "held.bmp"}) {
        for (const auto& [x, y] : {std::pair{2, 479}, {639, 41}, {320, 240}}) {
            EXPECT_EQ(PixelColour(Shot(shot), x, y), kBlack) << shot << " " << x << "," << y;
        }
    }
    EXPECT_EQ(DifferingPixelsIn(Shot("open.bmp"), title, 0, 40, 640, 440), 0);
}

// MODE 4 from the title: the frame on which the empty scene becomes the mode is drawn
// behind the closed wipe, and the lighter levels before it let the title show through.
TEST_F(WidgetsInTheGame, AModeChangesBehindTheClosedWipe) {
    constexpr int kShots = 12;
    std::string input = std::string(kPlainTitle) + "4 settle 300\n+1 script <MODE 4>\n";
    for (int k = 1; k <= kShots; ++k) input += "+" + std::to_string(k) + " shot w" + std::to_string(k) + ".bmp\n";
    Play(input);
    int64_t requested = -1, entered = -1;
    for (const TraceFrame& f : game.Trace().frames) {
        if (requested < 0 && f.pendingMode == 4) requested = f.frame;
        if (entered < 0 && f.mode == 4) entered = f.frame;
    }
    ASSERT_GE(requested, 0);
    ASSERT_GT(entered, requested);
    // The script line came before the first shot's frame: shot k is frame requested + k - 1.
    const int64_t closedShot = entered - requested + 1;
    ASSERT_LE(closedShot, kShots);
    const auto shot = [&](int64_t k) { return Shot("w" + std::to_string(k) + ".bmp"); };
    const std::string black = game.File("black.bmp");
    ASSERT_EQ(RunProgram({"convert", "-size", "640x480", "xc:black", "BMP3:" + black}).exitCode, 0);
    // Below the help strip, which the panel draws over the wipe, each level covers more of
    // the title until the screen is covered on the last two frames of the old mode (level
    // 0, then the step below it) and on the frame the new one begins.
    long before = 640 * 440 + 1;
    for (int64_t k = 1; k + 1 < closedShot; ++k) {
        const long showing = DifferingPixelsIn(shot(k), black, 0, 40, 640, 440);
        EXPECT_GT(showing, 0) << "shot " << k;
        EXPECT_LT(showing, before) << "shot " << k;
        before = showing;
    }
    EXPECT_EQ(DifferingPixelsIn(shot(closedShot - 1), black, 0, 40, 640, 440), 0);
    EXPECT_EQ(DifferingPixelsIn(shot(closedShot), black, 0, 40, 640, 440), 0);
    const std::string title = game.Picture("TITLE.BMP");
    EXPECT_EQ(PixelColour(shot(1), 300, 16 * 10 + 1), PixelColour(title, 300, 16 * 10 + 1)) << "the lightest level";
}

TEST_F(WidgetsInTheGame, CproFadesAProfileInAtItsCornerAndChangesItByFadingOut) {
    Play(std::string(kPlainTitle) +
         "9 script <CPRO PROF_A>\n30 shot first.bmp\n30 script <CPRO PROF_B>\n34 shot between.bmp\n"
         "60 shot second.bmp\n");
    const std::string a = TitleWith({{game.Picture("PROF_A.BMP"), 0, 0, 176, 232, 432, 232}});
    EXPECT_EQ(DifferingPixelsIn(Shot("first.bmp"), a, 432, 232, 208, 248), 0);
    const long half = DifferingPixelsIn(Shot("between.bmp"), a, 432, 232, 208, 248);
    EXPECT_GT(half, 0) << "the first picture fades out";
    const std::string b = TitleWith({{game.Picture("PROF_B.BMP"), 0, 0, 176, 232, 432, 232}});
    EXPECT_EQ(DifferingPixelsIn(Shot("second.bmp"), b, 432, 232, 208, 248), 0);
}

TEST_F(WidgetsInTheGame, TheDateFollowsTheCalendarTheScriptSetsAndScalHidesIt) {
    // The icons move to the bottom right, out of the date's way.
    Play(
        std::string(kPlainTitle) +
        "9 script <SSSP 8 8 1 1><CAL 0 0 9 1 0 12><SCAL 1>\n11 shot date.bmp\n12 script <SCAL 0>\n13 shot hidden.bmp\n");
    const std::string sheet = game.Picture("CHAR03.BMP");
    // Month 8 (interface part 208), the month mark, day 10 (interface parts 201, 200), Friday
    // (interface part 217).
    const std::string date = TitleWith({{sheet, 0, 16, 16, 16, 24, 14},
                                        {sheet, 32, 16, 16, 16, 40, 14},
                                        {sheet, 16, 0, 16, 16, 56, 14},
                                        {sheet, 0, 0, 16, 16, 72, 14},
                                        {sheet, 96, 32, 32, 16, 96, 14}});
    EXPECT_EQ(DifferingPixelsIn(Shot("date.bmp"), date, 0, 0, 640, 200), 0);
    EXPECT_EQ(DifferingPixelsIn(Shot("hidden.bmp"), game.Picture("TITLE.BMP"), 0, 0, 640, 200), 0);
}

TEST_F(WidgetsInTheGame, ATextLayoutOpensOverItsFrameAndShowsTheRenderersText) {
    // One line of the layout's font, drawn by the tool onto a surface of the panel's size.
    const std::string text = U8(u8"春野ひよりです。窓の枠の中に書きます。");
    Play(std::string(kPlainTitle) + "9 script <TEXT 1 1>" + text + "<P>\n12 shot opening.bmp\n40 shot open.bmp\n");
    // The message window's strip (interface parts 90, 23 of 91, 92) behind the text, and the text as
    // `kovtool text render` draws it in the layout's font, black transparent.
    const std::string sheet = game.Picture("CHAR01.BMP");
    std::vector<Overlay> window = {{sheet, 160, 32, 16, 88, 67 - 11, 356 - 10}};
    for (int k = 0; k < 23; ++k) window.push_back({sheet, 176, 32, 16, 88, 67 + 5 + 16 * k, 346});
    window.push_back({sheet, 192, 32, 16, 88, 67 + 5 + 16 * 23, 346});
    const std::string script = game.File("text.txt");
    ASSERT_TRUE(WriteFileBytes(script, U8(u8"<FONT 'ＭＳ ゴシック' 18 18><COLOR FFFFFF>") + text + "<P>"));
    const ProgramResult rendered = RunProgram({BuiltProgram("kovtool"), "text", "render", script, game.File("text.pam"),
                                               "--size", "379,72", "--depth", "32"});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    const std::string glyphs = game.File("glyphs.png");
    ASSERT_EQ(
        RunProgram({"convert", game.File("text.pam"), "-alpha", "off", "-transparent", "#000000", "PNG32:" + glyphs})
            .exitCode,
        0);
    window.push_back({glyphs, 0, 0, 379, 72, 67, 356});
    const std::string expected = TitleWith(window);
    EXPECT_EQ(DifferingPixelsIn(Shot("open.bmp"), expected, 40, 330, 420, 110), 0);
    const std::string bare = game.File("bare.bmp");
    ASSERT_TRUE(ComposeOverlays(game.Picture("TITLE.BMP"), {}, bare));
    EXPECT_GT(DifferingPixelsIn(Shot("open.bmp"), bare, 67, 356, 379, 72), 1000) << "the text and its window";
    EXPECT_GT(DifferingPixelsIn(Shot("opening.bmp"), expected, 40, 330, 420, 110), 0) << "no text while it opens";
}

TEST_F(WidgetsInTheGame, TheTitlesHelpTextShowsOnItsStripAtTheTopOfTheScreen) {
    Play("9 script <J InitMenu>\n30 shot help.bmp\n");
    // The guide's 14 characters of 14 pixels end at pen x 196 of the strip's text, which
    // begins at x 168, right of where the date stands: the strip's first piece at x 144,
    // nine middle pieces, the last at 384, all 24 high at y 8; the icons have moved to the
    // bottom right. The text as `kovtool text render` draws it in HELP's font.
    constexpr int kText = 168;
    const std::string sheet = game.Picture("CHAR01.BMP");
    std::vector<Overlay> strip = {{sheet, 160, 0, 24, 24, kText - 24, 8}};
    for (int k = 1; k <= 9; ++k) strip.push_back({sheet, 184, 0, 24, 24, kText - 24 + 24 * k, 8});
    strip.push_back({sheet, 208, 0, 24, 24, kText - 24 + 24 * 10, 8});
    const std::string script = game.File("help.txt");
    ASSERT_TRUE(WriteFileBytes(script, U8(u8"<FONT 'ＭＳ ゴシック' 14 14><COLOR F0F0F0>メニューから選んでください。")));
    const ProgramResult rendered = RunProgram({BuiltProgram("kovtool"), "text", "render", script, game.File("help.pam"),
                                               "--size", "472,14", "--depth", "32"});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.err;
    const std::string glyphs = game.File("glyphs.png");
    ASSERT_EQ(
        RunProgram({"convert", game.File("help.pam"), "-alpha", "off", "-transparent", "#000000", "PNG32:" + glyphs})
            .exitCode,
        0);
    const std::string stripOnly = game.File("strip.bmp");
    ASSERT_TRUE(ComposeOverlays(game.Picture("TITLE.BMP"), strip, stripOnly));
    EXPECT_GT(DifferingPixelsIn(Shot("help.bmp"), stripOnly, kText, 12, 196, 14), 300) << "the text is on the strip";
    strip.push_back({glyphs, 0, 0, 472, 14, kText, 12});
    EXPECT_EQ(DifferingPixelsIn(Shot("help.bmp"), TitleWith(strip), 0, 0, 640, 48), 0);
}

}  // namespace
