// kovtool qsd asm: the bytes of an assembled script, and its refusals.

#include "tests/setup/script_fixture.h"

namespace {

TEST(QsdAssembler, BytesOfAScript) {
    TempDir dir;
    Assemble(Utf8(u8"Start: Set X -1 ; comment\n\nL2:\nMessage \"a\"\"表\" 0x10\n.bytes 07 ff\n"), dir.File("t.qsd"));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("t.qsd"), bytes));
    const std::string kanji = IconvToCp932(Utf8(u8"表"));
    // Offsets count from four bytes before the first statement.
    const std::string expected = std::string("QSD\0", 4) + "\x05Start" + std::string("\x04\0\0\0", 4) + "\x02L2" +
                                 std::string("\x11\0\0\0", 4) + std::string("\0", 1) +
                                 std::string("\0\x03Set\0\x01X\x01\xff\xff\xff\xff", 13) +
                                 std::string("\0\x07Message\x02\x04", 11) + "a\"" + kanji +
                                 std::string("\x01\x10\0\0\0\x07\xff", 7);
    EXPECT_EQ(bytes, expected);
}

TEST(QsdAssembler, Refusals) {
    const char* const sources[] = {
        "Set X \"open\n",
        "A:\nA:\n",
        ".bytes 0\n",
        ".bytes zz\n",
        "Set X 4294967296\n",
        "Set X -2147483649\n",
        "Set X 12ab\n",
    };
    for (const char* source : sources) {
        TempDir dir;
        ASSERT_TRUE(WriteFileBytes(dir.File("in.txt"), source));
        const ProgramResult r = RunProgram({BuiltProgram("kovtool"), "qsd", "asm", dir.File("in.txt"), dir.File("o.qsd")});
        EXPECT_EQ(r.exitCode, 1) << source;
        EXPECT_NE(r.err.find("line "), std::string::npos) << r.err;
    }
}

}  // namespace
