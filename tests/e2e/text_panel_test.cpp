// What the script writes into the game's text panel, through the test-input harness: a
// picture inside the text, drawn at the pen from the game folder, and a vertical page whose
// columns a BR ends exactly as a line feed does.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/game_sandbox.h"

namespace {

// The title with its menu, bar, guide and icons gone, so the panel shows over the picture.
constexpr char kPlainTitle[] = "3 script <LBC TITLE><SPAL 0><SCMD -1><SCV 0><SSSP 8 8 0 0><STXT 2>\n";
// The message window's text surface (layout 1) on the screen.
constexpr int kPanelX = 67;
constexpr int kPanelY = 356;
constexpr int kPanelWidth = 379;
constexpr int kPanelHeight = 72;

class TextPanelInTheGame : public ::testing::Test {
protected:
    // Plays one page of text (UTF-8) and takes the shot once the page waits for the player.
    void ShowPage(const std::string& text, const std::string& shot) {
        const ProgramResult r = game.Play(std::string(kPlainTitle) + "9 script " + text + "\n" +
                                          "10 settle 300\n+0 shot " + shot + "\n+2 quit\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    GameSandbox game;
};

TEST_F(TextPanelInTheGame, APictureInTheTextShowsAtThePenAndTheTextGoesOnAfterIt) {
    constexpr int kWidth = 20;
    constexpr int kHeight = 12;
    ASSERT_EQ(RunProgram({"convert", "-size", std::to_string(kWidth) + "x" + std::to_string(kHeight),
                          "gradient:#FF4040-#4040FF", "-type", "TrueColor", "BMP3:" + game.File("PIC.BMP")})
                  .exitCode,
              0);
    ShowPage(U8(u8"<TEXT 1 1><IMG PIC.BMP 20 12>月の光<P>"), "picture.bmp");
    ShowPage(U8(u8"<TEXT 1 1><MOVE 20 0>月の光<P>"), "moved.bmp");
    // The picture as ImageMagick made it, at the panel's first pen position.
    const std::string expected = game.File("expected.bmp");
    ASSERT_TRUE(ComposeOverlays(game.Picture("TITLE.BMP"),
                                {{game.File("PIC.BMP"), 0, 0, kWidth, kHeight, kPanelX, kPanelY}}, expected));
    EXPECT_EQ(DifferingPixelsIn(game.File("picture.bmp"), expected, kPanelX, kPanelY, kWidth, kHeight), 0);
    // The text after it stands where a move by the width the tag gave puts it.
    const int right = kPanelX + kWidth;
    EXPECT_EQ(DifferingPixelsIn(game.File("picture.bmp"), game.File("moved.bmp"), right, kPanelY - 20,
                                kPanelX + kPanelWidth - right, kPanelHeight + 30),
              0);
    EXPECT_GT(DifferingPixelsIn(game.File("moved.bmp"), expected, right, kPanelY, 3 * 18, 18), 100)
        << "the text is drawn";
}

TEST_F(TextPanelInTheGame, BrEndsAVerticalColumnAsALineFeedDoes) {
    // Two labels of a script archive the page loads: the same columns ended by BR and by LF.
    const std::string start = U8(u8"<TEXT 3 1><FONT \"@ＭＳ 明朝\" 24 24><VW><HOME>");
    const std::string end = "</VW><P>";
    const std::string columns[] = {U8(u8"むかし、この浜に一人の笛吹きがいた。"), U8(u8"月の夜ごとに笛を吹き、"),
                                   U8(u8"海へ出た人の帰りを待ったという。")};
    std::string withBr = start + columns[0], withLf = start + columns[0], unbroken = start + columns[0];
    for (int k = 1; k < 3; ++k) {
        withBr += "<BR>" + columns[k];
        withLf += "\n" + columns[k];
        unbroken += columns[k];
    }
    TempDir labels;
    ASSERT_TRUE(WriteFileBytes(labels.File("VBR"), IconvToCp932(withBr + end)));
    ASSERT_TRUE(WriteFileBytes(labels.File("VLF"), IconvToCp932(withLf + end)));
    ASSERT_TRUE(WriteFileBytes(labels.File("VNONE"), IconvToCp932(unbroken + end)));
    const ProgramResult packed =
        RunProgram({BuiltProgram("kovtool"), "tda", "pack", labels.Path(), game.File("VERT.TDA")});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    ShowPage("<AS VERT.TDA><J VBR>", "br.bmp");
    ShowPage("<AS VERT.TDA><J VLF>", "lf.bmp");
    ShowPage("<AS VERT.TDA><J VNONE>", "none.bmp");
    // Layout 3's text rectangle on the screen: (80, 48) to (585, 432).
    EXPECT_EQ(DifferingPixelsIn(game.File("br.bmp"), game.File("lf.bmp"), 80, 48, 505, 384), 0);
    EXPECT_GT(DifferingPixelsIn(game.File("br.bmp"), game.File("none.bmp"), 80, 48, 505, 384), 500)
        << "the breaks start new columns";
}

// The which panel's answers show whatever line gap GAP has set, as they show without one,
// and the gap holds again for the text of the chosen answer's label.
TEST_F(TextPanelInTheGame, WhichPanelAnswersShowWhateverTheLineGap) {
    // The label the first answer jumps to: two lines, shown as the same page shown directly.
    const std::string next = U8(u8"<TEXT 1 1><HOME>一行目<BR>二行目<P>");
    TempDir labels;
    ASSERT_TRUE(WriteFileBytes(labels.File("Next"), IconvToCp932(next)));
    const ProgramResult packed =
        RunProgram({BuiltProgram("kovtool"), "tda", "pack", labels.Path(), game.File("NEXT.TDA")});
    ASSERT_EQ(packed.exitCode, 0) << packed.err;
    const auto ask = [&](const std::string& gap, const std::string& shot) {
        const ProgramResult r = game.Play(
            std::string(kPlainTitle) + "9 script <AS NEXT.TDA><TEXT 1 1><HOME><GAP " + gap + ">" +
            U8(u8"どこ？<WHIC どこ？ Next 海へ行く GoHill 丘へ登る GoTown 町へ出る>") + "\n10 settle 300\n+0 shot " +
            shot + "-asked.bmp\n+1 tap Return\n+2 settle 300\n+0 shot " + shot + "-chosen.bmp\n+1 quit\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
    };
    ask("0 0", "gap0");
    ShowPage("<GAP 0 0>" + next, "page0.bmp");
    // The answers' three rows: (67, 356) to (572, 410).
    constexpr int kAnswersWidth = 505;
    constexpr int kAnswersHeight = 54;
    EXPECT_GT(DifferingPixelsIn(game.File("gap0-asked.bmp"), game.File("page0.bmp"), kPanelX, kPanelY, kAnswersWidth,
                                kAnswersHeight),
              300)
        << "the answers are drawn";
    for (const char* gap : {"0 2", "0 5", "0 10"}) {
        SCOPED_TRACE(gap);
        ask(gap, "gapped");
        EXPECT_EQ(DifferingPixelsIn(game.File("gapped-asked.bmp"), game.File("gap0-asked.bmp"), kPanelX, kPanelY,
                                    kAnswersWidth, kAnswersHeight),
                  0);
        ShowPage(std::string("<GAP ") + gap + ">" + next, "page.bmp");
        EXPECT_EQ(DifferingPixels(game.File("gapped-chosen.bmp"), game.File("page.bmp")), 0);
        EXPECT_GT(DifferingPixels(game.File("gapped-chosen.bmp"), game.File("gap0-chosen.bmp")), 100)
            << "the gap holds for the label's lines";
    }
}

}  // namespace
