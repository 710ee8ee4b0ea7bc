/*
 * Checks how variables are kept as typed entries in the engine's variable store. Values written
 * through the engine setters or StoreVariable survive a Save to a file and a Load into a second
 * engine. LoadVariable turns a reference into a typed value, and GetInt and GetStr convert by
 * type, leaving their output untouched when the name is missing. A plain TextWindowSprite, by
 * contrast, stores untyped text.
 */
#include <gtest/gtest.h>

#include "media/archive/archive_file.h"
#include "tests/engine/script/script_fixture.h"
#include "tests/support/test_support.h"

namespace {

TEST(ScriptVariablesTest, TypedEntriesRoundTripThroughASavedStore) {
    TempDir dir;
    ScriptFixture f;
    f.engine.SetInt("i", -5);
    f.engine.SetFloatVariable("f", 2.5f);
    f.engine.SetStr("s", Cp932(u8"名前"));
    ScriptValue b = ScriptValue::Bool(true);
    b.name = "b";
    ASSERT_TRUE(StoreVariable(f.engine.VariableStore(), b));
    // An entry with no bytes at all is expected to read back as "null".
    f.engine.VariableStore().WriteString("n", "");
    ASSERT_EQ(f.engine.VariableStore().Save(dir.File("v.tda")), 0);

    ScriptFixture g;
    ASSERT_EQ(g.engine.VariableStore().Load(dir.File("v.tda")), 0);
    std::string raw;
    ASSERT_TRUE(g.engine.VariableStore().ReadString("i", raw));
    // The raw bytes pin the saved layout of an int and a float entry, so a format change fails
    // here.
    EXPECT_EQ(raw, std::string("\x02\xfb\xff\xff\xff", 5));
    ASSERT_TRUE(g.engine.VariableStore().ReadString("f", raw));
    EXPECT_EQ(raw, std::string("\x03\x00\x00\x20\x40", 5));
    EXPECT_EQ(g.Value("i").i, -5);
    EXPECT_EQ(g.Value("f").f, 2.5f);
    EXPECT_EQ(g.Str("s"), Cp932(u8"名前"));
    EXPECT_EQ(g.Str("b"), "true");
    EXPECT_EQ(g.Str("n"), "null");
    EXPECT_EQ(g.Str("f"), "2.500000");
    EXPECT_EQ(g.Str("i"), "-5");
}

// A float converts by truncating toward zero (-2.75 to -2), and a string by its leading digits
// ("12abc" to 12).
TEST(ScriptVariablesTest, GetIntByType) {
    ScriptFixture f;
    f.engine.SetFloatVariable("f", -2.75f);
    f.engine.SetStr("s", "12abc");
    int32_t v = 99;
    EXPECT_TRUE(f.engine.GetInt("f", v));
    EXPECT_EQ(v, -2);
    EXPECT_TRUE(f.engine.GetInt("s", v));
    EXPECT_EQ(v, 12);
    v = 99;
    // A missing name returns false and leaves the output argument as it was.
    EXPECT_FALSE(f.engine.GetInt("missing", v));
    EXPECT_EQ(v, 99);
    std::string text = "keep";
    EXPECT_FALSE(f.engine.GetStr("missing", text));
    EXPECT_EQ(text, "keep");
}

// An entry too short for its type loads as null but keeps its name. An unknown type number is kept
// as is and prints as an empty string. A missing name returns false and stays a reference.
TEST(ScriptVariablesTest, ShortEntriesReadAsNullAndUnknownTypesKeepTheirNumber) {
    ArchiveFile store;
    store.WriteString("b", std::string("\x01", 1));
    store.WriteString("i", std::string("\x02\x01\x02", 3));
    store.WriteString("f", std::string("\x03", 1));
    store.WriteString("x", std::string("\x09zz", 3));
    for (const char* name : {"b", "i", "f"}) {
        ScriptValue v = ScriptValue::Reference(name);
        EXPECT_TRUE(LoadVariable(store, v));
        EXPECT_EQ(v.type, kValueNull) << name;
        EXPECT_EQ(v.name, name);
    }
    ScriptValue x = ScriptValue::Reference("x");
    EXPECT_TRUE(LoadVariable(store, x));
    EXPECT_EQ(x.type, 9);
    EXPECT_EQ(ValueToText(x), "");
    ScriptValue missing = ScriptValue::Reference("none");
    EXPECT_FALSE(LoadVariable(store, missing));
    EXPECT_EQ(missing.type, kValueReference);
}

// Without the script engine the window writes the number as plain text, with no type byte in
// front.
TEST(ScriptVariablesTest, PlainTextWindowStoresUntypedText) {
    RecordingLayout layout;
    TextWindowSprite window(layout);
    window.SetInt("n", 42);
    std::string raw;
    ASSERT_TRUE(window.VariableStore().ReadString("n", raw));
    EXPECT_EQ(raw, "42");
    int32_t v = 0;
    EXPECT_TRUE(window.GetInt("n", v));
    EXPECT_EQ(v, 42);
}

TEST(ScriptVariablesTest, StringAndNumberArithmeticDiffer) {
    ScriptFixture f;
    // SF stores a string, so a + 1 concatenates to "121", while c assigned in EVAL is an int and
    // adds to 13.
    f.RunText("<SF a 12><EVAL a = a + 1><= b 12><EVAL c = 12, c = c + 1>");
    EXPECT_EQ(f.Str("a"), "121");
    EXPECT_EQ(f.Value("c").type, kValueInt);
    EXPECT_EQ(f.Str("c"), "13");
}

}  // namespace
