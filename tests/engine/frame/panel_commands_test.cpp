// The text panel's commands on a real engine and panel: TEXT's layout, frame and toggle
// with the font and antialiasing texts it puts next (the saved layout for a negative one),
// HELP, BST and PROF, STXT's switches, WTXT, STS, STI, HOME and WHIC's question, answers
// and labels. The font texts are the code page 932 bytes iconv makes of them.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "tests/support/frame_engine.h"
#include "tests/support/test_support.h"

namespace {

// The font texts the commands put next.
struct FontTexts {
    std::string fullPage = IconvToCp932(U8(u8"<FONT 'ＭＳ ゴシック' 24 24><HOME><COLOR FFFFFF>"));
    std::string dark = IconvToCp932(U8(u8"<FONT 'ＭＳ ゴシック' 20 20><HOME><COLOR 101010>"));
    std::string plain = IconvToCp932(U8(u8"<FONT 'ＭＳ ゴシック' 18 18><HOME><COLOR FFFFFF>"));
    std::string help = IconvToCp932(U8(u8"<FONT 'ＭＳ ゴシック' 14 14><COLOR F0F0F0><HOME>"));
    std::string information = IconvToCp932(U8(u8"<FONT 'ＭＳ ゴシック' 20 20><HOME>"));
};

class PanelCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetModeNow(2);
        engine.SetAntialiasTexts("<AA 4>", "<AA 1>");
    }

    // Runs the first step of text: the command, which leaves what it put next.
    std::string FirstStep(const std::string& text) {
        engine.Pending().Assign(text);
        engine.SetStepCredit(0.0);
        engine.TextWindow::Run(1.0, kStatusEndOfText);
        return engine.Pending().Str();
    }

    ScopedWorkDir workDir;
    FrameEngine engine;
};

TEST_F(PanelCommandsTest, TextSetsTheLayoutAndPutsItsFontAndAntialiasingNext) {
    const FontTexts fonts;
    struct Case {
        int32_t savedLayout;  // set (with an animated frame) before the command
        const char* script;
        int32_t layout;
        bool animated;
        bool toggle;
        bool openAtOnce;
        std::string next;
    };
    const Case cases[] = {
        {1, "<TEXT 3>", 3, true, false, false, fonts.fullPage + "<AA 4>"},
        {1, "<TEXT 2>", 2, true, true, false, fonts.plain + "<AA 4>"},
        {1, "<TEXT 2 1 0>", 2, true, false, false, fonts.plain + "<AA 4>"},
        {1, "<TEXT 1 0>", 1, false, false, false, fonts.plain + "<AA 1>"},
        {1, "<TEXT 6 0 0>", 6, false, true, false, fonts.dark + "<AA 1>"},  // layout 6 always toggles
        {1, "<TEXT 51 2>", 51, true, false, true, fonts.dark + "<AA 4>"},   // frame 2 opens at once
        {1, "<TEXT 13 1 1>", 13, true, true, false, fonts.dark + "<AA 4>"},
        {5, "<TEXT>", 5, true, false, false, fonts.plain + "<AA 4>"},
        // The toggle's default is taken from the layout as written: -1 gives 0, though the
        // saved layout is 2.
        {2, "<TEXT -1>", 2, true, false, false, fonts.plain + "<AA 4>"},
        {12, "<TEXT -3 0 1>", 12, true, true, false, fonts.dark + "<AA 4>"},  // the saved frame, not 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        engine.SetTextLayout(c.savedLayout, false, false, false);
        engine.SetTextLayout(-1, true, false, false);  // saves the layout with an animated frame
        ASSERT_EQ(engine.SavedLayoutId(), c.savedLayout);
        EXPECT_EQ(FirstStep(std::string(c.script) + "x"), c.next + "x");
        const DialogPanel& panel = engine.Panel();
        EXPECT_EQ(engine.TextLayoutId(), c.layout);
        EXPECT_EQ(panel.animatedFrame, c.animated);
        EXPECT_EQ(panel.toggleAllowed, c.toggle);
        EXPECT_EQ(panel.state, c.openAtOnce ? DialogPanel::kOpen : DialogPanel::kWidening);
    }
}

TEST_F(PanelCommandsTest, HelpBstAndProfShowTheirLayoutsWithThePanelsAntialiasing) {
    const FontTexts fonts;
    struct Case {
        const char* script;
        int32_t layout;
        bool animated;
        bool toggle;
        std::string next;
    };
    const Case cases[] = {
        {"<HELP>", -1, true, false, fonts.help + "<AA 4>"},
        {"<HELP 0>", -1, false, false, fonts.help + "<AA 4>"},
        {"<BST>", -3, false, true, fonts.information + "<AA 4>"},
        {"<PROF>", -2, false, true, fonts.information + "<AA 4>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        engine.SetTextLayout(1, true, true, false);
        EXPECT_EQ(FirstStep(std::string(c.script) + "x"), c.next + "x");
        EXPECT_EQ(engine.TextLayoutId(), c.layout);
        EXPECT_EQ(engine.Panel().animatedFrame, c.animated);
        EXPECT_EQ(engine.Panel().toggleAllowed, c.toggle);
        EXPECT_EQ(engine.SavedLayoutId(), 1);
    }
    engine.SetAntialiasTexts("", "");
    EXPECT_EQ(FirstStep("<BST>"), fonts.information) << "no antialiasing chosen: nothing added";
}

TEST_F(PanelCommandsTest, StxtOpensClosesOrMarksThePanelAndTheStepEnds) {
    DialogPanel& panel = engine.Panel();
    struct Case {
        const char* script;
        int32_t state;
        bool open;
        int32_t frameFadeStep;
    };
    const Case cases[] = {
        {"<STXT 1>", DialogPanel::kWidening, true, 1},   {"<STXT>", DialogPanel::kLowering, false, -1},
        {"<STXT 1>", DialogPanel::kWidening, true, 1},   {"<STXT -1>", DialogPanel::kLowering, false, -1},
        {"<STXT 16>", DialogPanel::kLowering, true, -1}, {"<STXT 17>", DialogPanel::kLowering, false, -1},
        {"<STXT 1>", DialogPanel::kWidening, true, 1},   {"<STXT 2>", DialogPanel::kLowering, false, 0},
        {"<STXT 5>", DialogPanel::kLowering, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        engine.Pending().Assign(std::string(c.script) + "abc");
        engine.TextWindow::Run(100.0, kStatusEndOfText);
        EXPECT_EQ(engine.Pending().View(), "abc") << "the step credit is gone";
        EXPECT_EQ(engine.StepCredit(), -1.0);
        EXPECT_EQ(panel.state, c.state);
        EXPECT_EQ(panel.open, c.open);
        EXPECT_EQ(panel.frameFadeStep, c.frameFadeStep);
    }
    // STXT 2 took every tile away at once.
    EXPECT_EQ(panel.tileFade.Level(0, 0), -9);
    EXPECT_EQ(panel.tileFade.counter, 0);
}

TEST_F(PanelCommandsTest, WtxtStsAndStiSetThePanelsFlagSurfaceAndIcons) {
    DialogPanel& panel = engine.Panel();
    panel.open = false;
    Surface other;
    engine.SetRendererTarget(&other);
    engine.RunText("<WTXT><STS 3>");
    EXPECT_TRUE(panel.open);
    EXPECT_EQ(panel.surfaceIndex, 0);
    EXPECT_EQ(engine.RendererTarget(), &panel.textSurface) << "glyphs go to the panel again";

    struct Case {
        const char* script;
        int32_t icon;
        int32_t previous;
    };
    const Case cases[] = {
        {"<STI 67>", 67, 0}, {"<STI 5>", 5, 67}, {"<STI -1>", 67, 5}, {"<STI -1>", 5, 67}, {"<STI>", 0, 5}};
    for (const Case& c : cases) {
        engine.RunText(c.script);
        EXPECT_EQ(panel.icon, c.icon) << c.script;
        EXPECT_EQ(panel.previousIcon, c.previous) << c.script;
    }
}

TEST_F(PanelCommandsTest, HomeEmptiesThePageWithoutEndingTheRun) {
    engine.Panel().pageWait = true;
    engine.Pending().Assign("ab<HOME>cd");
    engine.TextWindow::Run(500.0, kStatusPageBreak | kStatusEndOfText);
    EXPECT_EQ(engine.Layout().DrawnText(), "abcd");
    EXPECT_FALSE(engine.Panel().pageWait);
    EXPECT_EQ(engine.Status() & kStatusPageBreak, 0u);
    EXPECT_EQ(engine.Geometry().penY, engine.Geometry().rectangle.top);
}

// WHIC stores the question and three answers (a missing answer repeats the text read before
// it), gives the labels of the answers present (a missing label keeps the old one) and opens
// the which panel with the number of answers given; without one no menu opens.
TEST_F(PanelCommandsTest, WhicStoresTheAnswersAndOpensThePanelWithTheirCount) {
    struct Case {
        const char* script;
        const char* texts[4];  // WHICH, WHICH0, WHICH1, WHICH2
        const char* labels[3];
        int32_t count;  // of the opened menu, 0 none
    };
    const Case cases[] = {
        {"<WHIC Where? Sea 'To the sea' Hill 'Up the hill' Town Town>",
         {"Where?", "To the sea", "Up the hill", "Town"},
         {"Sea", "Hill", "Town"},
         3},
        {"<WHIC 'Two?' A Yes B No>", {"Two?", "Yes", "No", "No"}, {"A", "B", "old2"}, 2},
        {"<WHIC One? A Yes B>", {"One?", "Yes", "Yes", "Yes"}, {"A", "B", "old2"}, 1},
        {"<WHIC None?>", {"None?", "None?", "None?", "None?"}, {"old0", "old1", "old2"}, 0},
        {"<WHIC>", {"", "", "", ""}, {"old0", "old1", "old2"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        engine.Choices().Close();
        auto& labels = engine.ChoiceLabels();
        labels = {"old0", "old1", "old2", "old3", "old4", "old5"};
        engine.RunText(c.script);
        const char* names[] = {"WHICH", "WHICH0", "WHICH1", "WHICH2"};
        for (int i = 0; i < 4; ++i) {
            std::string text = "unset";
            EXPECT_TRUE(engine.GetStr(names[i], text)) << names[i];
            EXPECT_EQ(text, c.texts[i]) << names[i];
        }
        for (int i = 0; i < 3; ++i) EXPECT_EQ(labels[static_cast<size_t>(i)], c.labels[i]) << i;
        EXPECT_EQ(labels[3], "old3") << "the answers have three labels";
        EXPECT_EQ(engine.Choices().active, c.count > 0);
        EXPECT_EQ(engine.Choices().count, c.count);
    }
}

TEST(PanelCommandsLogTest, LogGivesTheMapsHookItsNumberAndText) {
    class LogEngine : public FrameEngine {
    public:
        bool OnLogTag(int32_t n, std::string_view text) override {
            lines.push_back(std::to_string(n) + ":" + std::string(text));
            return true;
        }
        std::vector<std::string> lines;
    };
    ScopedWorkDir workDir;
    LogEngine engine;
    engine.RunText("<LOG 2 'a line'><LOG><LOG 0x10 word more><LOG text>");
    // A first word that is no number is still the number's (0), so the text is missing.
    EXPECT_EQ(engine.lines, (std::vector<std::string>{"2:a line", "0:", "16:word", "0:"}));
}

}  // namespace
