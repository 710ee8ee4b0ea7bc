// The log strip: help for the button under the pointer (once, when it changes), a press
// running its log command and locking the strip for 8 frames, the help button, and the
// faces that follow the log's page.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/ui/log_control_strip.h"
#include "tests/engine/ui/ui_fixture.h"

namespace {

// Keeps each help request as an (item, argument) pair in call order and joins all script text into
// one string, so a test can compare exactly what the strip sent.
class RecordingHost : public LogStripHost {
public:
    void ShowCommandHelp(int32_t item, int32_t argument) override { helps.emplace_back(item, argument); }
    void AppendScript(std::string_view text) override { script += text; }

    std::vector<std::pair<int32_t, int32_t>> helps;
    std::string script;
};

class LogControlStripTest : public WidgetTest {
protected:
    // Reset locks the strip: for the next 8 frames Update returns true even with no button held.
    void SetUp() override {
        WidgetTest::SetUp();
        strip.window.SetPages(3, "LG", 0);
        strip.Reset();
        for (int i = 0; i < 8; ++i) EXPECT_TRUE(Update(0, 0)) << "locked after Reset";
    }
    // Sets the pointer and the buttons pressed and released this frame, then returns the strip's
    // answer. True is read as the strip keeping the mouse for itself.
    bool Update(LONG x, LONG y, uint32_t down = 0, uint32_t up = 0) {
        mouse.x = static_cast<uint32_t>(x);
        mouse.y = static_cast<uint32_t>(y);
        mouse.down = down;
        mouse.up = up;
        return strip.Update(mouse);
    }

    RecordingHost host;
    LogControlStrip strip{host};
    MouseRecord mouse;
};

// Points 562 and 566 lie on the same button, so only one help entry (78) is sent. Leaving it,
// first between buttons and then off the strip, sends a single clearing {0, 0}.
TEST_F(LogControlStripTest, ThePointerShowsTheHelpOfItsButtonOnceAndClearsItBetweenButtons) {
    EXPECT_FALSE(Update(562, 460));
    EXPECT_FALSE(Update(566, 462));
    EXPECT_EQ(host.helps, (std::vector<std::pair<int32_t, int32_t>>{{78, 0}}));
    EXPECT_FALSE(Update(578, 460));  // between buttons 1 and 2
    EXPECT_FALSE(Update(300, 300));
    EXPECT_EQ(host.helps, (std::vector<std::pair<int32_t, int32_t>>{{78, 0}, {0, 0}}));
    EXPECT_EQ(strip.hoverIndex, -1);
    EXPECT_TRUE(host.script.empty());
}

// Each press appends its command and sets counter to -8. The 8 held frames after it return true
// but append nothing. The release that follows clears pressed and pressedIndex.
TEST_F(LogControlStripTest, APressRunsItsCommandAndTheStripIgnoresClicksForEightFrames) {
    struct Row {
        LONG x;
        const char* script;
    };
    for (const Row& row : {Row{540, "<LOG -2>"}, Row{564, "<LOG -1>"}, Row{590, "<LOG 1>"}}) {
        SCOPED_TRACE(row.script);
        host.script.clear();
        EXPECT_TRUE(Update(row.x, 460, MouseRecord::kLeft));
        EXPECT_EQ(host.script, row.script);
        EXPECT_TRUE(strip.pressed);
        EXPECT_EQ(strip.counter, -8);
        for (int frame = 0; frame < 8; ++frame) EXPECT_TRUE(Update(row.x, 460, MouseRecord::kLeft)) << frame;
        EXPECT_EQ(host.script, row.script) << "the clicks while locked did nothing";
        EXPECT_TRUE(Update(row.x, 460, 0, MouseRecord::kLeft));
        EXPECT_FALSE(strip.pressed);
        EXPECT_EQ(strip.pressedIndex, -1);
    }
}

// The help button sends both commands at once and leaves the strip inactive with its counter at 0
// rather than locked.
TEST_F(LogControlStripTest, TheHelpButtonHidesTheStripWhileTheTextIsShownAndTogglesTheLog) {
    EXPECT_TRUE(Update(612, 460, MouseRecord::kLeft));
    EXPECT_EQ(host.script, "<HELP 0><LOG 5>");
    EXPECT_FALSE(strip.active);
    EXPECT_EQ(strip.counter, 0);
    // With the text hidden (the log toggled) the strip stays inactive and leaves the mouse.
    Update(612, 460, 0, MouseRecord::kLeft);
    strip.window.Toggle();
    // Inactive, the strip returns false and sends nothing, yet it still tracks the log as open.
    EXPECT_FALSE(Update(612, 460, MouseRecord::kLeft));
    EXPECT_TRUE(strip.logOpen);
    EXPECT_EQ(host.script, "<HELP 0><LOG 5>");
    strip.SetActive(true);
    host.script.clear();
    // Active again with the log already open, the same button sends only <LOG 5>.
    EXPECT_TRUE(Update(612, 460, MouseRecord::kLeft));
    EXPECT_EQ(host.script, "<LOG 5>");
}

// Faces stand 24 pixels apart from x 536. On page 0 the slot at 560 stays empty. After advancing
// to the last of the three pages, 560 shows 78 and 584 shows 81.
TEST_F(LogControlStripTest, FacesFollowThePageAndShowOnlyWhileActive) {
    strip.Draw(screen, sheets);
    EXPECT_TRUE(PartShownAt(82, 536, 456));
    EXPECT_EQ(CountOther(screen, RECT{560, 456, 576, 472}, kScreenColour), 0) << "no going back from page 0";
    EXPECT_TRUE(PartShownAt(79, 584, 456));
    EXPECT_TRUE(PartShownAt(80, 608, 456));
    strip.window.Advance(2);
    strip.Draw(screen, sheets);
    EXPECT_TRUE(PartShownAt(78, 560, 456));
    EXPECT_TRUE(PartShownAt(81, 584, 456)) << "the last page";
    // Pressed: the pressed face over its button, also during the locked frames.
    Update(590, 460, MouseRecord::kLeft);
    strip.Draw(screen, sheets);
    // While pressed, the pressed face 86 covers the button at 584 even during the locked frames.
    EXPECT_TRUE(PartShownAt(86, 584, 456));
    strip.pressed = false;
    screen.ColorFill(kScreenColour, nullptr);
    strip.Draw(screen, sheets);
    EXPECT_EQ(CountOther(screen, RECT{0, 0, 640, 480}, kScreenColour), 0) << "locked and not pressed";
    strip.counter = 0;
    strip.Hide();
    strip.Draw(screen, sheets);
    EXPECT_EQ(CountOther(screen, RECT{0, 0, 640, 480}, kScreenColour), 0);
    EXPECT_FALSE(strip.IsShown());
    // Init restores the face tables; the normal set starts at 82 and the fourth pressed face is
    // 85.
    strip.Init();
    EXPECT_EQ(strip.normalParts[0], 82);
    EXPECT_EQ(strip.pressedParts[3], 85);
}

}  // namespace
