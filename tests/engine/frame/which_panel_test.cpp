// The which panel as the WHIC command reaches it, from inside a running script: no answer
// opens nothing and the script goes on (no menu nobody can answer); one to three answers are each drawn twice (grey,
// then white) and the menu opens with their count, four count as three; the text that was
// pending is dropped and the lock follows. Nested in a run that is itself run at once (a
// key binding), it works the same. The answer, chosen by the keys of real SDL events or by
// a click, jumps to its label.

#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/sdl/virtual_keys.h"
#include "tests/support/frame_engine.h"
#include "tests/support/test_support.h"
#include "tests/support/window_fixture.h"

namespace {

// A stand-in for WHIC: "<ASK n>" stores the answers and shows the panel with n answers.
class AskFamily : public CommandFamily {
public:
    explicit AskFamily(FrameEngine& engine) : engine_(engine) {}
    std::span<const CommandCode> Codes() const override { return codes_; }
    CommandResult Run(GameCommand& command) override {
        if (command.code != codes_[0]) return CommandResult::NotAnswered;
        int32_t n = 0;
        command.args.ReadIntArg(n);
        engine_.SetStr("WHICH0", "A");
        engine_.SetStr("WHICH1", "B");
        engine_.SetStr("WHICH2", "C");
        engine_.ShowWhichPanel(n);
        return CommandResult::EndStep;
    }

private:
    FrameEngine& engine_;
    const CommandCode codes_[1] = {CodeOf("ASK")};
};

class WhichPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.SetModeNow(2);
        engine.Commands().Register(ask);
    }

    ScopedWorkDir workDir;
    FrameEngine engine;
    AskFamily ask{engine};
};

TEST_F(WhichPanelTest, TheAnswersAreDrawnAndTheMenuOpensWithTheirCount) {
    struct Case {
        int32_t answers;
        int32_t count;  // the menu's, 0: not opened
        const char* drawn;
        const char* pending;  // after the run
    };
    const Case cases[] = {
        {0, 0, "rest", ""},
        {1, 1, "AABBCC", "<SBGC 000000><LOCK 40>"},
        {3, 3, "AABBCC", "<SBGC 000000><LOCK 40>"},
        {4, 3, "AABBCC", "<SBGC 000000><LOCK 40>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        engine.Choices().Close();
        engine.Layout().ClearEvents();
        engine.Pending().Assign("<ASK " + std::to_string(c.answers) + ">rest");
        engine.RunScript(false);
        EXPECT_EQ(engine.Choices().count, c.count);
        EXPECT_EQ(engine.Choices().Result(), c.count ? -2 : -1);
        EXPECT_EQ(engine.Layout().DrawnText(), c.drawn);
        EXPECT_EQ(engine.Pending().View(), c.pending);
    }
}

// Each answer is drawn on its item's surfaces, grey on the normal one, white on the
// highlighted one; the script draws on the panel again afterwards.
TEST_F(WhichPanelTest, TheAnswersAreDrawnOnTheChoiceSurfaces) {
    engine.Pending().Assign("<ASK 3>");
    engine.RunScript(false);
    ChoiceMenu& menu = engine.Choices();
    const std::vector<Surface*> expected = {menu.ItemSurface(0), menu.ItemSurface(1), menu.ItemSurface(2),
                                            menu.ItemSurface(3), menu.ItemSurface(4), menu.ItemSurface(5)};
    EXPECT_EQ(engine.Layout().drawnOn, expected);
    EXPECT_EQ(engine.RendererTarget(), &engine.Panel().textSurface);
    const std::vector<RecordingLayout::Event>& events = engine.Layout().Events();
    std::string colours;
    for (const RecordingLayout::Event& e : events) {
        if (e.code == CodeOf("COLO")) colours += e.text + ";";
    }
    // After the layout's own colour: grey and white for each answer.
    const std::string answers = " 808080; FFFFFF; 808080; FFFFFF; 808080; FFFFFF;";
    ASSERT_GE(colours.size(), answers.size());
    EXPECT_EQ(colours.substr(colours.size() - answers.size()), answers);
}

TEST_F(WhichPanelTest, APanelAskedInsideARunMadeAtOnceOpensTheSame) {
    engine.ScriptArchive().WriteString("Asked", "<ASK 2>after");
    engine.KeyBindings().Entry('Q').downLabel = "Asked";
    engine.Pending().Assign("before");
    engine.OnKeyDown('Q', 1, 1);
    EXPECT_EQ(engine.Choices().count, 2);
    EXPECT_EQ(engine.Layout().DrawnText(), "AABBCC");
    EXPECT_EQ(engine.Pending().View(), "<SBGC 000000><LOCK 40>before");
}

class WhichPanelWindowTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(engine.CreateMainWindow(nullptr, 640, 480, 0, 0)) << SDL_GetError();
        engine.SetModeNow(2);
        engine.Commands().Register(ask);
        auto& keys = engine.Actions().Keys();
        keys[VK_RETURN].action = ChoiceMenu::kActionChoose;
        keys[VK_UP].action = ChoiceMenu::kActionUp;
        keys[VK_DOWN].action = ChoiceMenu::kActionDown;
        for (const char* label : {"L0", "L1", "L2"}) {
            engine.ScriptArchive().WriteString(label, std::string("<EVAL Chosen=\"") + label + "\">");
        }
        engine.ChoiceLabels() = {"L0", "L1", "L2", "", "", ""};
        engine.Pending().Assign("<ASK 3>");
        engine.Update();
        ASSERT_EQ(engine.Choices().Result(), -2);
        // The answers' layout opens its panel first; the menu waits for it.
        for (int i = 0; i < 100 && engine.Panel().IsBusy(); ++i) engine.Update();
        ASSERT_FALSE(engine.Panel().IsBusy());
        ASSERT_EQ(engine.Choices().current, -2);
    }
    void TearDown() override {
        for (SDL_Scancode key : {SDL_SCANCODE_RETURN, SDL_SCANCODE_UP, SDL_SCANCODE_DOWN}) {
            PushKey(engine.Window(), key, false);
        }
        DispatchAll();
        if (engine.Window()) DestroyWindow(engine.Window());
        WindowTest::TearDown();
    }
    // A key tap across two frames: down in the first, up in the second.
    void Tap(SDL_Scancode key) {
        PushKey(engine.Window(), key, true);
        DispatchAll();
        engine.Update();
        PushKey(engine.Window(), key, false);
        DispatchAll();
        engine.Update();
    }
    std::string Chosen() {
        std::string chosen;
        engine.GetStr("Chosen", chosen);
        return chosen;
    }
    // Frames until the chosen label has run, at most limit.
    void RunUntilChosen(int limit = 80) {
        for (int i = 0; i < limit && Chosen().empty(); ++i) engine.Update();
    }

    ScopedWorkDir workDir;
    FrameEngine engine;
    AskFamily ask{engine};
};

TEST_F(WhichPanelWindowTest, UpWrapsToTheLastAnswerAndReturnChoosesIt) {
    engine.Update();
    EXPECT_EQ(engine.Choices().current, 0);
    Tap(SDL_SCANCODE_UP);
    EXPECT_EQ(engine.Choices().current, 2);
    Tap(SDL_SCANCODE_RETURN);
    RunUntilChosen();
    EXPECT_EQ(Chosen(), "L2");
    EXPECT_EQ(engine.Choices().Result(), -1);
}

TEST_F(WhichPanelWindowTest, DownMovesOnAndWrapsToTheFirst) {
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(engine.Choices().current, 1);
    Tap(SDL_SCANCODE_DOWN);
    Tap(SDL_SCANCODE_DOWN);
    EXPECT_EQ(engine.Choices().current, 0);
    Tap(SDL_SCANCODE_RETURN);
    RunUntilChosen();
    EXPECT_EQ(Chosen(), "L0");
}

TEST_F(WhichPanelWindowTest, AClickOnAnAnswerChoosesIt) {
    engine.Mouse().x = 300;
    engine.Mouse().y = 380;  // the second answer
    engine.Update();
    EXPECT_EQ(engine.Choices().current, 1);
    PushMouseButton(engine.Window(), SDL_BUTTON_LEFT, true, 300, 380);
    DispatchAll();
    engine.Update();
    RunUntilChosen();
    EXPECT_EQ(Chosen(), "L1");
}

}  // namespace
