// The base stand-ins: runtime random numbers and number reading, rectangles and wrapping
// arithmetic, code page 932 text, program paths, the archive string coding.

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/crt_numbers.h"
#include "platform/crt_rand.h"
#include "platform/file.h"
#include "platform/host_path.h"
#include "platform/length_prefixed_string.h"
#include "platform/rect.h"
#include "platform/text_coding.h"
#include "platform/wrapping_arithmetic.h"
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

// r x n / 32768 in 0..n-1 while the product fits 32 bits; beyond, it wraps as the program
// computes it, and a negative range rounds down.
TEST(CrtRand, ScalingToARange) {
    for (int32_t n : {1, 2, 6, 100, 32768, 65536}) {
        for (int r = 0; r <= kCrtRandMax; ++r) {
            const int32_t scaled = ScaleCrtRand(r, n);
            ASSERT_EQ(scaled, static_cast<int32_t>(int64_t{r} * n / 32768)) << r << " x " << n;
            ASSERT_LT(scaled, n);
        }
    }
    EXPECT_EQ(ScaleCrtRand(kCrtRandMax, 131072), -4);  // 32767 x 2^17 wraps to -2^17
    EXPECT_EQ(ScaleCrtRand(1, -2), -1);
    EXPECT_EQ(ScaleCrtRand(0, INT32_MIN), 0);
    CrtSrand(1);
    EXPECT_EQ(CrtRandBelow(100), 41 * 100 / 32768);
    EXPECT_EQ(CrtRandBelow(6), 18467 * 6 / 32768);
}

// The two runtimes' atoi, checked against the C library's own conversion: the game's wraps
// modulo 2^32, the installer's clamps; both skip exactly the spaces of isspace.
TEST(CrtNumbers, AtoiWrapsOrSaturatesAsItsRuntime) {
    const char* texts[] = {"42",          "  \t-17xyz", "+5",          "",           "abc",        "- 1",
                           "\v\f\r\n7",   "0x10",       "007",         "2147483647", "2147483648", "-2147483648",
                           "-2147483649", "4294967297", "-4294967295", "99999999999"};
    for (const char* text : texts) {
        const long long wide = std::strtoll(text, nullptr, 10);
        EXPECT_EQ(WrappingAtoi(text), static_cast<int32_t>(static_cast<uint32_t>(wide))) << text;
        EXPECT_EQ(SaturatingAtoi(text), std::clamp<long long>(wide, INT32_MIN, INT32_MAX)) << text;
    }
    // Past the 64-bit range as well.
    EXPECT_EQ(SaturatingAtoi("99999999999999999999999"), INT32_MAX);
    EXPECT_EQ(SaturatingAtoi("-99999999999999999999999"), INT32_MIN);
    EXPECT_EQ(WrappingAtoi("18446744073709551617"), 1);
    for (int c = 0; c < 256; ++c) EXPECT_EQ(IsCrtSpace(static_cast<char>(c)), std::isspace(c) != 0) << c;
}

TEST(WrappingArithmetic, ResultsWrapModulo2To32) {
    EXPECT_EQ(WrappingAdd(INT32_MAX, 1), INT32_MIN);
    EXPECT_EQ(WrappingSub(INT32_MIN, 1), INT32_MAX);
    EXPECT_EQ(WrappingMul(65536, 65536), 0);
    EXPECT_EQ(WrappingMul(-3, 0x55555555), 1);  // -(2^32 - 1)
    EXPECT_EQ(WrappingNeg(INT32_MIN), INT32_MIN);
    // Shift counts are taken modulo 32, as the processor takes them.
    EXPECT_EQ(WrappingShiftLeft(1, 31), INT32_MIN);
    EXPECT_EQ(WrappingShiftLeft(3, 32), 3);
    EXPECT_EQ(WrappingShiftLeft(3, 33), 6);
    EXPECT_EQ(WrappingShiftLeft(1, -1), INT32_MIN);
}

TEST(Rect, MeasuresAndIntersections) {
    EXPECT_EQ(RectWidth(RECT{-5, 2, 10, 7}), 15);
    EXPECT_EQ(RectHeight(RECT{-5, 2, 10, 7}), 5);
    EXPECT_FALSE(RectEmpty(RECT{0, 0, 1, 1}));
    EXPECT_TRUE(RectEmpty(RECT{0, 0, 0, 5}));
    EXPECT_TRUE(RectEmpty(RECT{3, 0, 2, 5}));
    // Sides too far apart for a 32-bit width wrap to a negative width: empty, never overflow.
    EXPECT_TRUE(RectEmpty(RECT{INT32_MIN, 0, INT32_MAX, 1}));
    const RECT shared = RectIntersection(RECT{0, 0, 10, 10}, RECT{5, -5, 20, 3});
    EXPECT_EQ(shared.left, 5);
    EXPECT_EQ(shared.top, 0);
    EXPECT_EQ(shared.right, 10);
    EXPECT_EQ(shared.bottom, 3);
    EXPECT_TRUE(RectEmpty(RectIntersection(RECT{0, 0, 10, 10}, RECT{10, 0, 20, 10})));  // touching
    EXPECT_TRUE(RectEmpty(RectIntersection(RECT{0, 0, 10, 10}, RECT{20, 20, 30, 30})));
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
    // One '?' a character that has none, whatever its length in UTF-8.
    const std::string lacking = U8(u8"café表\U0001F600.txt");
    EXPECT_EQ(Utf8ToCp932Lossy(lacking), "caf?表?.txt");
    EXPECT_EQ(Utf8ToCp932Lossy("a\xFF\x80"
                               "b"),
              "a?b")
        << "a byte that starts no UTF-8 character, with what follows it";
}

// Texts far longer than one call's share, with double-byte characters across every share's
// end and bad bytes among them, convert as the system's iconv converts them.
TEST(TextCoding, LongTextsConvertWhole) {
    std::string longUtf8 = "a";
    for (int i = 0; i < 5000; ++i) longUtf8 += U8(u8"表ソ");
    std::string cp932;
    ASSERT_TRUE(Utf8ToCp932(longUtf8, cp932));
    EXPECT_EQ(cp932, IconvToCp932(longUtf8));
    std::string back;
    ASSERT_TRUE(Cp932ToUtf8(cp932, back));
    EXPECT_EQ(back, longUtf8);
    EXPECT_FALSE(Cp932ToUtf8(cp932 + "\x81", back)) << "a lone lead byte at the very end";
    std::string bad, expected;
    for (int i = 0; i < 3000; ++i) {
        bad += "\x81\x95\xFF";
        expected += U8(u8"＆") + "?";
    }
    EXPECT_EQ(Cp932ToUtf8Lossy(bad), expected);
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
    EXPECT_TRUE(file.Open(dir.Path() + "\\game\\data\\kov.tda", File::Mode::Read));
    // The system would see a path with a NUL byte cut at the NUL: it names no file.
    const std::string cut = dir.Path() + "\\game\\data\\kov.tda" + std::string(1, '\0') + ".bak";
    EXPECT_TRUE(HostPath(cut).empty());
    EXPECT_FALSE(file.Open(cut, File::Mode::Read));
    EXPECT_FALSE(file.Open(dir.Path() + std::string(1, '\0'), File::Mode::Write));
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

// The temporary file has a short name of its own: a target whose name is as long as the
// file system allows (255 bytes) is written like any other.
TEST(SafeFileWriter, WritesTheLongestFileName) {
    TempDir dir;
    const std::string name(255, 'n');
    for (const char* contents : {"first", "second"}) {
        SafeFileWriter writer;
        ASSERT_TRUE(writer.BeginHost(dir.File(name))) << std::strerror(errno);
        ASSERT_TRUE(writer.Write(contents, std::strlen(contents)));
        ASSERT_TRUE(writer.Commit());
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(dir.File(name), bytes));
        EXPECT_EQ(bytes, contents);
    }
    EXPECT_EQ(RunProgram({"ls", "-A", dir.Path()}).out, name + "\n") << "no temporary file is left";
}

// A file written over keeps its permissions; a new one gets those of a plain create.
TEST(SafeFileWriter, KeepsTheModeOfTheFileItReplaces) {
    TempDir dir;
    const mode_t oldMask = umask(022);
    for (const mode_t mode : {mode_t{0600}, mode_t{0640}, mode_t{0604}, mode_t{0755}}) {
        ASSERT_TRUE(WriteFileBytes(dir.File("f"), "old"));
        ASSERT_EQ(chmod(dir.File("f").c_str(), mode), 0);
        SafeFileWriter writer;
        ASSERT_TRUE(writer.BeginHost(dir.File("f")));
        ASSERT_TRUE(writer.Write("new", 3));
        ASSERT_TRUE(writer.Commit());
        struct stat st {};
        ASSERT_EQ(stat(dir.File("f").c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    }
    SafeFileWriter writer;
    ASSERT_TRUE(writer.BeginHost(dir.File("new")));
    ASSERT_TRUE(writer.Commit());
    struct stat st {};
    ASSERT_EQ(stat(dir.File("new").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode_t{0644});
    umask(oldMask);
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
