// The date in the top-left corner as a player meets it, through the test-input harness: the
// prologue, the town and the end of the story show the story's days (10 to 31 August, the
// days its text and the README name), the title shows none, and the help strip stands beside
// the date, both whole, spanning its text also while its page waits for the player. Each is
// checked against the interface parts and the text as `kovtool text render` draws them.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tests/support/play_input.h"

namespace {

const std::string kNewGameWithPrologue = MenuItem(0, 6);
const std::string kOptions = MenuItem(4, 6);
const std::string kGallery = MenuItem(0, 3);
const std::string kYes = MenuItem(0, 2);
const std::string kNextDay = BarPlace(4);
constexpr int kSunday = 0;
// The story's days: the map's 21st day is the festival, 31 August.
constexpr int kStoryDays = 21;

class StoryDates : public ::testing::Test {
protected:
    void Play(const std::string& input) {
        const ProgramResult r = game.Play(input);
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    std::string Shot(const std::string& name) const { return game.File(name); }

    // The date widget's parts (month, mark, day, weekday) at their places of the top row.
    std::vector<Overlay> DateParts(int month, int day, int weekday) const {
        const std::string sheet = game.Picture("CHAR03.BMP");
        const auto digit = [&](int d, int x) {
            return d < 8 ? Overlay{sheet, 16 * d, 0, 16, 16, x, 14} : Overlay{sheet, 16 * (d - 8), 16, 16, 16, x, 14};
        };
        std::vector<Overlay> parts = {digit(month, 24), {sheet, 32, 16, 16, 16, 40, 14}};
        if (day >= 10) parts.push_back(digit(day / 10, 56));
        parts.push_back(digit(day % 10, 72));
        // Parts 212 and 213 (Sunday, Monday), 214 to 217, 218 (Saturday) in their rows.
        const int part = 212 + weekday;
        const auto [wx, wy] = part <= 213   ? std::pair{64 + 32 * (part - 212), 16}
                              : part <= 217 ? std::pair{32 * (part - 214), 32}
                                            : std::pair{0, 48};
        parts.push_back({sheet, wx, wy, 32, 16, 96, 14});
        return parts;
    }
    // Whether what the overlays draw is on top in the shot: laying them on it again changes
    // no pixel of the rectangle.
    ::testing::AssertionResult OnTop(const std::string& shot, const std::vector<Overlay>& overlays, int x, int y,
                                     int width, int height) const {
        const std::string again = game.File("again.bmp");
        if (!ComposeOverlays(Shot(shot), overlays, again)) return ::testing::AssertionFailure() << "no composition";
        const long differing = DifferingPixelsIn(Shot(shot), again, x, y, width, height);
        if (differing == 0) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << differing << " pixels of " << shot << " differ";
    }
    ::testing::AssertionResult ShowsDate(const std::string& shot, int month, int day, int weekday) const {
        return OnTop(shot, DateParts(month, day, weekday), 24, 14, 104, 16);
    }
    // The help text as HELP draws it, on a transparent ground; its pen at the end.
    std::string HelpGlyphs(const std::string& utf8, int& penX) const {
        const std::string script = game.File("help.txt");
        EXPECT_TRUE(WriteFileBytes(script, U8(u8"<FONT 'ＭＳ ゴシック' 14 14><COLOR F0F0F0>") + utf8));
        const ProgramResult r = RunProgram({BuiltProgram("kovtool"), "text", "render", script, game.File("help.pam"),
                                            "--size", "472,14", "--depth", "32", "--layout"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const size_t end = r.out.rfind("\nE\t");
        penX = end == std::string::npos ? -1 : std::stoi(r.out.substr(end + 3));
        const std::string glyphs = game.File("glyphs.png");
        EXPECT_EQ(RunProgram(
                      {"convert", game.File("help.pam"), "-alpha", "off", "-transparent", "#000000", "PNG32:" + glyphs})
                      .exitCode,
                  0);
        return glyphs;
    }
    // The help strip for a text ending at pen x, its text at x 168: its first piece, the
    // middle ones, the last, with the text on them.
    std::vector<Overlay> HelpStrip(const std::string& utf8) const {
        int penX = 0;
        const std::string glyphs = HelpGlyphs(utf8, penX);
        EXPECT_GT(penX, 0);
        const std::string sheet = game.Picture("CHAR01.BMP");
        const int pieces = (penX + 24) / 24 + 1, left = 168 - 24;
        std::vector<Overlay> strip = {{sheet, 160, 0, 24, 24, left, 8}};
        for (int k = 1; k < pieces; ++k) strip.push_back({sheet, 184, 0, 24, 24, left + 24 * k, 8});
        strip.push_back({sheet, 208, 0, 24, 24, left + 24 * pieces, 8});
        strip.push_back({glyphs, 0, 0, 472, 14, 168, 12});
        return strip;
    }

    GameSandbox game;
};

TEST_F(StoryDates, EveryScreenShowsTheStorysDayAndTheTitleNone) {
    PlayInput input;
    input.Output("shot title.bmp").Click(kNewGameWithPrologue).Output("shot prologue.bmp").TurnPages(3);
    input.Click(MenuItem(0, 2)).TurnPages(1).Output("shot map.bmp");
    for (int day = 0; day < kStoryDays; ++day) input.ClickBar(kNextDay);
    input.Output("shot over.bmp").TurnPages(1).Output("shot ending.bmp").TurnPages(4);
    input.Output("shot back.bmp").Script(U8(u8"<TEXT 1 1>窓<P>")).Output("shot window.bmp");
    Play(input.Quit());
    // The prologue's text names 10 August (八月十日), a Sunday as the story's first day.
    EXPECT_TRUE(ShowsDate("prologue.bmp", 8, 10, kSunday));
    EXPECT_TRUE(ShowsDate("map.bmp", 8, 10, kSunday));
    EXPECT_TRUE(ShowsDate("over.bmp", 8, 31, kSunday)) << "the festival, three weeks later";
    EXPECT_TRUE(ShowsDate("ending.bmp", 8, 31, kSunday));
    const std::string title = game.Picture("TITLE.BMP");
    for (const char* shot : {"title.bmp", "back.bmp", "window.bmp"}) {
        EXPECT_EQ(DifferingPixelsIn(Shot(shot), title, 0, 0, 120, 40), 0) << shot << ": no date on the title";
    }
}

// Pointing at the map bar's 西の町: its help beside the date, both whole.
TEST_F(StoryDates, TheHelpStripStandsBesideTheDate) {
    std::string input = PlayInput().Click(MenuItem(1, 6)).TurnPages(1).Quit();
    // The pointer rests on the button, where its help comes after 31 frames.
    input.replace(input.rfind("+3 quit"), std::string::npos,
                  "+3 move " + BarPlace(0) + "\n+60 shot help.bmp\n+61 quit\n");
    Play(input);
    EXPECT_TRUE(ShowsDate("help.bmp", 8, 10, kSunday));
    EXPECT_TRUE(OnTop("help.bmp", HelpStrip(U8(u8"町の西側の地図を開きます。")), 136, 0, 504, 40));
}

// A text whose page waits for the player has its pen at home again: its strip still spans
// it (the options' gallery before any picture was seen).
TEST_F(StoryDates, AHelpStripWhosePageWaitsSpansItsText) {
    Play(PlayInput().Click(kOptions).Click(kGallery).Output("shot waiting.bmp").Quit());
    EXPECT_TRUE(OnTop("waiting.bmp", HelpStrip(U8(u8"まだ利用できません。")), 136, 0, 504, 40));
}

}  // namespace
