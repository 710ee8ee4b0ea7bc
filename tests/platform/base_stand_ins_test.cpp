// The base stand-ins: runtime random numbers, code page 932 text, program paths, the
// archive string coding.

#include <gtest/gtest.h>

#include <string>

#include "platform/crt_rand.h"
#include "platform/file.h"
#include "platform/host_path.h"
#include "platform/length_prefixed_string.h"
#include "platform/text_coding.h"
#include "tests/support/test_support.h"

namespace {

TEST(CrtRand, FollowsTheRuntimeSequence) {
    CrtSrand(1);
    EXPECT_EQ(CrtRand(), 41);
    EXPECT_EQ(CrtRand(), 18467);
    EXPECT_EQ(CrtRand(), 6334);
    CrtSrand(12345);
    int highest = 0;
    for (int i = 0; i < 100000; ++i) highest = std::max(highest, CrtRand());
    EXPECT_EQ(highest, kCrtRandMax);
}

TEST(CrtRand, SeedsComeFromTheClockUnlessATestTimeIsGiven) {
    {
        ScopedEnv fixed("KOV_TEST_TIME", "-1234567890123");
        EXPECT_EQ(CrtSeedTime(), -1234567890123);
    }
    for (const char* notANumber : {"", "12s", "noon", "99999999999999999999"}) {
        ScopedEnv fixed("KOV_TEST_TIME", notANumber);
        const std::time_t before = std::time(nullptr);
        const std::time_t seed = CrtSeedTime();
        EXPECT_GE(seed, before) << notANumber;
        EXPECT_LE(seed, std::time(nullptr)) << notANumber;
    }
}

TEST(TextCoding, MatchesTheSystemIconv) {
    const std::string utf8 = U8(u8"すでに「Moonwhistle」は起動しています。表ソ能～");
    std::string cp932;
    ASSERT_TRUE(Utf8ToCp932(utf8, cp932));
    EXPECT_EQ(cp932, IconvToCp932(utf8));
    EXPECT_EQ(cp932, "すでに「Moonwhistle」は起動しています。表ソ能～") << "literals are compiled to code page 932";
    std::string back;
    ASSERT_TRUE(Cp932ToUtf8(cp932, back));
    EXPECT_EQ(back, utf8);
    EXPECT_FALSE(Cp932ToUtf8("\x81", back)) << "a lone lead byte";
    EXPECT_EQ(Cp932ToUtf8Lossy("a\x81"), "a?");
    EXPECT_FALSE(Utf8ToCp932(U8(u8"\U0001F600"), back)) << "no counterpart in the code page";
}

TEST(HostPath, ResolvesWindowsPathsWithoutLetterCase) {
    TempDir dir;
    ASSERT_EQ(RunProgram({"mkdir", "-p", dir.File("Game/Data")}).exitCode, 0);
    ASSERT_TRUE(WriteFileBytes(dir.File("Game/Data/Kov.tda"), "x"));
    EXPECT_EQ(HostPath(dir.Path() + "\\GAME\\data\\KOV.TDA"), dir.File("Game/Data/Kov.tda"));
    EXPECT_EQ(HostPath(dir.Path() + "/game/DATA/new.tda"), dir.File("Game/Data/new.tda"))
        << "a missing last component keeps its spelling";
    const std::string sjis = "表.txt";  // trail byte 0x5C must not become a separator
    ASSERT_TRUE(WriteFileBytes(dir.File(U8(u8"表.txt")), "y"));
    EXPECT_EQ(HostPath(dir.Path() + "/" + sjis), dir.File(U8(u8"表.txt")));
    EXPECT_TRUE(HostPath("\x81").empty()) << "not code page 932";
    File file;
    EXPECT_TRUE(file.Open(dir.Path() + "\\game\\data\\kov.tda", File::kRead));
}

TEST(SafeFileWriter, ReplacesOnlyOnCommit) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("f"), "old"));
    {
        SafeFileWriter writer;
        ASSERT_TRUE(writer.Begin(dir.File("f")));
        ASSERT_TRUE(writer.Write("new", 3));
    }
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("f"), bytes));
    EXPECT_EQ(bytes, "old") << "abandoned without commit";
    SafeFileWriter writer;
    ASSERT_TRUE(writer.Begin(dir.File("f")));
    ASSERT_TRUE(writer.Write("new!", 4));
    ASSERT_TRUE(writer.WriteAt(0, "N", 1));
    ASSERT_TRUE(writer.Commit());
    ASSERT_TRUE(ReadFileBytes(dir.File("f"), bytes));
    EXPECT_EQ(bytes, "New!");
    EXPECT_EQ(RunProgram({"ls", dir.Path()}).out, "f\n");
}

TEST(LengthPrefixedString, PrefixFormsAndBounds) {
    struct Case {
        size_t length;
        std::string prefix;
    };
    const Case cases[] = {
        {0, std::string(1, '\0')},
        {254, "\xFE"},
        {255, std::string("\xFF\xFF\x00", 3)},
        {65533, std::string("\xFF\xFD\xFF", 3)},
        {65534, std::string("\xFF\xFF\xFF\xFE\xFF\x00\x00", 7)},
    };
    for (const Case& c : cases) {
        std::string out;
        const std::string text(c.length, 't');
        AppendLengthPrefixedString(out, text);
        EXPECT_EQ(out.substr(0, c.prefix.size()), c.prefix) << c.length;
        EXPECT_EQ(out.size(), EncodedStringSize(text));
        size_t pos = 0;
        std::string back;
        ASSERT_TRUE(ReadLengthPrefixedString(reinterpret_cast<const uint8_t*>(out.data()), out.size(), pos, back));
        EXPECT_EQ(back, text);
        EXPECT_EQ(pos, out.size());
        size_t cut = 0;
        EXPECT_FALSE(ReadLengthPrefixedString(reinterpret_cast<const uint8_t*>(out.data()), out.size() - 1, cut, back))
            << "one byte short";
        EXPECT_EQ(cut, 0u);
    }
}

}  // namespace
