// kovtool lays the demonstration's own labels out as the game's text panel shows them: for
// each page, the game's shot equals the shot of the same label with its text taken out
// (every tag kept, so the same panel, frame and page waits) with the glyphs of
// `kovtool text render` laid on, black transparent. HOME, BR, GAP, ruby and P move the pen
// and the page in both alike.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media/archive/archive_file.h"
#include "tests/support/game_sandbox.h"
#include "tests/support/play_input.h"

namespace {

// The title with its menu, bar, guide and icons gone, so the panel shows over the picture.
constexpr char kPlainTitle[] = "3 script <LBC TITLE><SPAL 0><SCMD -1><SCV 0><SSSP 8 8 0 0><STXT 2>\n";
// Around the message window of layout 1 (its text rectangle is (67, 356) to (446, 428)).
constexpr int kAreaX = 40, kAreaY = 330, kAreaWidth = 420, kAreaHeight = 110;

// The label with its text taken out: every tag kept, and each run of text between two tags
// a move by nothing, which marks the page as drawn on, as the text did, so that its page
// break waits for the player as the text's does.
std::string TagsOnly(const std::string& label) {
    std::string tags;
    size_t at = 0;
    while (at < label.size()) {
        const size_t open = label.find('<', at);
        if (open != at) tags += "<MOVE 0 0>";
        if (open == std::string::npos) break;
        const size_t end = label.find('>', open);
        if (end == std::string::npos) break;
        tags += label.substr(open, end + 1 - open);
        at = end + 1;
    }
    return tags;
}

class KovtoolLayoutMatchesTheGame : public ::testing::Test {
protected:
    // Plays the label from the plain title and shoots each of its pages as it waits
    // (pageN.bmp with the prefix), turning it with a click.
    void ShootPages(const std::string& label, int pages, const std::string& prefix) {
        std::string input = std::string(kPlainTitle) + "9 script <J " + label + ">\n10 settle 600\n";
        for (int page = 1; page <= pages; ++page) {
            input += "+0 shot " + prefix + std::to_string(page) + ".bmp\n";
            input += "+3 click left " + kAside + "\n+4 settle 600\n";
        }
        const ProgramResult r = game.Play(input + "+3 quit\n");
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }

    // The label's page as `kovtool text render` draws it, with black made transparent.
    std::string ToolGlyphs(const std::string& label, int page) {
        const std::string pam = game.File("tool.pam");
        const ProgramResult r = RunProgram({BuiltProgram("kovtool"), "text", "render", game.File("Script.TDA"), pam,
                                            "--label", label, "--page", std::to_string(page), "--depth", "32"});
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string glyphs = game.File("glyphs" + std::to_string(page) + ".png");
        EXPECT_EQ(RunProgram({"convert", pam, "-alpha", "off", "-transparent", "#000000", "PNG32:" + glyphs}).exitCode,
                  0);
        return glyphs;
    }

    void ExpectTheToolsPages(const std::string& label, int pages) {
        SCOPED_TRACE(label);
        ShootPages(label, pages, "text");
        ArchiveFile scripts;
        ASSERT_EQ(scripts.Load(game.File("Script.TDA")), 0);
        std::string text;
        ASSERT_TRUE(scripts.ReadString(label, text));
        // The label's text replaced by its tags before the game starts.
        scripts.WriteString(label, TagsOnly(text));
        ASSERT_EQ(scripts.Save(game.File("Script.TDA")), 0);
        ShootPages(label, pages, "empty");
        scripts.WriteString(label, text);
        ASSERT_EQ(scripts.Save(game.File("Script.TDA")), 0);

        for (int page = 1; page <= pages; ++page) {
            SCOPED_TRACE(page);
            const std::string shot = game.File("text" + std::to_string(page) + ".bmp");
            const std::string empty = game.File("empty" + std::to_string(page) + ".bmp");
            const std::string expected = game.File("expected.bmp");
            ASSERT_TRUE(ComposeOverlays(empty, {{ToolGlyphs(label, page), 0, 0, 640, 480, 0, 0}}, expected));
            EXPECT_GT(DifferingPixelsIn(shot, empty, kAreaX, kAreaY, kAreaWidth, kAreaHeight), 200)
                << "the page shows its text";
            EXPECT_EQ(DifferingPixelsIn(shot, expected, kAreaX, kAreaY, kAreaWidth, kAreaHeight), 0);
        }
    }

    GameSandbox game;
};

// Three pages: HOME and BR, then a line gap and ruby on the second line, then the gap put
// back.
TEST_F(KovtoolLayoutMatchesTheGame, ThePrologue) { ExpectTheToolsPages("InitPrologue", 3); }

// Two lines after HOME, and a page before a which panel.
TEST_F(KovtoolLayoutMatchesTheGame, TheTitlesTalkAndChoice) {
    ExpectTheToolsPages("Talk", 1);
    ExpectTheToolsPages("Choose", 1);
}

}  // namespace
