// The key commands on a real engine: actions given to keys (VKB, VKBC), labels bound to a
// key's press and release (KBE, KBEC) and the bindings switched (CKB), ranges clipped to
// the 256 key codes, keys named by the first byte of a text or a variable's text.

#include <gtest/gtest.h>

#include <string>

#include "tests/support/frame_engine.h"
#include "tests/support/test_support.h"

namespace {

class KeyCommandsTest : public ::testing::Test {
protected:
    // Key reads the action record of a key code; Binding reads that code's label binding.
    const KeyActionRecord& Key(int code) { return engine.Actions().Keys()[code]; }
    const KeyBinding& Binding(int code) { return engine.KeyBindings().Entry(code); }

    ScopedWorkDir workDir;
    FrameEngine engine;
};

TEST_F(KeyCommandsTest, VkbGivesAKeyAnActionAndClearsItsState) {
    // The down and pressed fields start nonzero so the test can see VKB clear them.
    engine.Actions().Keys()['A'] = KeyActionRecord{1, 1, 0};
    engine.SetStr("key", "Zed");
    engine.SetStr("act", "7");
    // Keys are named by a text's first byte: A gives 'A', the variable key holds Zed so 'Z' gets
    // act's 7; the empty text names no key, so 9 goes nowhere; byte 0xB1 is code 177 and 0x104 is
    // 260, whose low byte is 4.
    engine.RunText("<VKB A 5><VKB key act><VKB '' 9><VKB \xB1 0x104>");
    EXPECT_EQ(Key('A').action, 5);
    EXPECT_EQ(Key('A').down, 0);
    EXPECT_EQ(Key('A').pressed, 0);
    EXPECT_EQ(Key('Z').action, 7) << "key and action taken from variables";
    EXPECT_EQ(Key(0xB1).action, 4) << "a byte above 127 is its own code; the action's low byte";
    EXPECT_EQ(Key(0).action, 0) << "an empty key names no key";

    // Ranges end before their upper bound and are clipped to 0..255: 250..300 sets 250 to 255,
    // -5..2 sets 0 and 1, and 40 alone sets only 40; the bare VKBC changes none of the codes
    // checked.
    engine.RunText("<VKBC 250..300 3><VKBC -5..2 6><VKBC 40 1><VKBC>");
    for (int code = 250; code < 256; ++code) EXPECT_EQ(Key(code).action, 3) << code;
    EXPECT_EQ(Key(249).action, 0);
    EXPECT_EQ(Key(0).action, 6);
    EXPECT_EQ(Key(1).action, 6);
    EXPECT_EQ(Key(2).action, 0);
    EXPECT_EQ(Key(40).action, 1);
    EXPECT_EQ(Key(41).action, 0);
}

TEST_F(KeyCommandsTest, KbeBindsLabelsAndSwitchesOnButNeverOff) {
    // Switches every code off first so that any later switching on can be seen.
    engine.RunText("<CKB 0..256 -1>");
    for (int code = 0; code < 256; ++code) ASSERT_EQ(Binding(code).enabled, -1) << code;

    engine.RunText("<KBE A L1 L2 0>");
    EXPECT_EQ(Binding('A').downLabel, "L1");
    EXPECT_EQ(Binding('A').upLabel, "L2");
    EXPECT_EQ(Binding('A').enabled, -1) << "enable 0 leaves the switch";
    engine.RunText("<KBE A L1 L2 -1>");
    EXPECT_EQ(Binding('A').enabled, 1) << "any other enable switches on";
    engine.SetStr("down", "Open");
    engine.RunText("<KBE Bee down>");
    EXPECT_EQ(Binding('B').downLabel, "Open");
    EXPECT_EQ(Binding('B').upLabel, "") << "a missing label is empty";
    EXPECT_EQ(Binding('B').enabled, 1);
    // An empty key names no code, so code 0 keeps its empty label.
    engine.RunText("<KBE '' X Y>");
    EXPECT_EQ(Binding(0).downLabel, "");
}

TEST_F(KeyCommandsTest, KbecBindsARangeAndEveryKeyWithoutOne) {
    // 48..58 covers '0' to '9'; ':' is 58 and lies past the range's end.
    engine.RunText("<KBEC 48..58 Digit DigitUp>");
    EXPECT_EQ(Binding('0').downLabel, "Digit");
    EXPECT_EQ(Binding('9').upLabel, "DigitUp");
    EXPECT_EQ(Binding(':').downLabel, "");
    // 999 is clipped to 255, and enable 0 leaves the switch off from the CKB before it.
    engine.RunText("<CKB 0..256 -1><KBEC 250..999 High '' 0>");
    EXPECT_EQ(Binding(255).downLabel, "High");
    EXPECT_EQ(Binding(255).enabled, -1);
    // The bare KBEC clears every label and switches every key on.
    engine.RunText("<KBEC>");
    for (int code = 0; code < 256; ++code) {
        ASSERT_EQ(Binding(code).downLabel, "") << code;
        ASSERT_EQ(Binding(code).enabled, 1) << code;
    }
}

TEST_F(KeyCommandsTest, CkbSwitchesByTheSignOfItsEnableAndKeepsTheLabels) {
    engine.RunText("<KBE A Down Up>");
    struct Case {
        const char* script;
        int8_t enabled;  // of 'A' afterwards
    };
    // A negative enable switches off and a positive one on, whatever its size; 0 keeps the last
    // state, so -1 after -7. The range 0..65 ends before 'A', which keeps 1; 0..256 covers it, and
    // the bare CKB switches it on.
    const Case cases[] = {
        {"<CKB 65 -1>", -1}, {"<CKB 65 1>", 1},     {"<CKB 65 -7>", -1},     {"<CKB 65 0>", -1},
        {"<CKB 65 3>", 1},   {"<CKB 0..65 -1>", 1}, {"<CKB 0..256 -1>", -1}, {"<CKB>", 1},
    };
    for (const Case& c : cases) {
        engine.RunText(c.script);
        EXPECT_EQ(Binding('A').enabled, c.enabled) << c.script;
    }
    // No CKB case touched the labels KBE gave 'A'.
    EXPECT_EQ(Binding('A').downLabel, "Down");
    EXPECT_EQ(Binding('A').upLabel, "Up");
}

}  // namespace
