// kovtool qsd asm: the bytes of an assembled script, its refusals, and operand counts that
// are those the interpreter reads.

#include <filesystem>

#include "setup/answers.h"
#include "setup/dialog_texts.h"
#include "setup/setup_dialog.h"
#include "tests/setup/script_fixture.h"

namespace {

// The expected bytes show the layout of an assembled script. After the "QSD\0" magic comes a table
// of labels: each is a length-prefixed name and a four-byte little-endian offset, and a zero byte
// ends the table. Each statement is then stored with its keyword as a length-prefixed name, not as
// its code. The code appears only as define's number operand. Source comments and blank lines
// leave no bytes.
TEST(QsdAssembler, BytesOfAScript) {
    TempDir dir;
    Assemble(Utf8(u8"define Set 23\nStart: Set X -1 ; comment\n\nL2:\ndefine Message 0x10000402\nMessage \"a\"\"表\"\n"
                  u8"Set\n.bytes 07 ff\n"),
             dir.File("t.qsd"));
    // Read back exactly as written, so any byte the assembler adds or drops makes the comparison
    // below fail.
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("t.qsd"), bytes));
    const std::string kanji = IconvToCp932(Utf8(u8"表"));
    const std::string defineSet = std::string("\0\x06"
                                              "define\0\x03Set\x01\x17\0\0\0",
                                              18);
    // The name X is written with tag 0 and a length. The number -1 is written with tag 1 and four
    // little-endian bytes, which gives ff ff ff ff.
    const std::string setX = std::string("\0\x03Set\0\x01X\x01\xff\xff\xff\xff", 13);
    const std::string defineMessage = std::string("\0\x06"
                                                  "define\0\x07Message\x01\x02\x04\0\x10",
                                                  22);
    // The doubled quote inside the text becomes one quote. The length byte 4 counts 'a', that
    // quote and the two code page 932 bytes of the kanji.
    const std::string message = std::string("\0\x07Message\x02\x04", 11) + "a\"" + kanji;
    // Offsets count from four bytes before the first statement.
    const std::string expected = std::string("QSD\0", 4) + "\x05Start" + std::string("\x16\0\0\0", 4) + "\x02L2" +
                                 std::string("\x23\0\0\0", 4) + std::string("\0", 1) + defineSet + setX +
                                 defineMessage + message + std::string("\0\x03Set\x07\xff", 7);
    // Worked offsets: the header before the first statement is 22 bytes, so the first statement
    // starts at byte 22 and offsets count from byte 18. Start labels the Set X statement at
    // 22+18=40, which gives 22 (0x16). L2 labels define Message at 40+13=53, which gives 35
    // (0x23).
    EXPECT_EQ(bytes, expected);
}

TEST(QsdAssembler, RefusalsNameTheLine) {
    struct Case {
        const char* source;
        int line;
        const char* reason;
    };
    const Case cases[] = {
        {"define Set 23\nSet X \"open\n", 2, "text without its closing quote"},
        {"A:\nA:\n", 2, "label A: defined twice"},
        {".bytes 0\n", 1, ".bytes needs whole bytes"},
        {".bytes zz\n", 1, ".bytes takes hexadecimal digits"},
        {"define Set 23\nSet X 4294967296\n", 2, "4294967296 is no 32-bit number"},
        {"define Set 23\nSet X -2147483649\n", 2, "is no 32-bit number"},
        {"define Set 23\nSet X 12ab\n", 2, "12ab is no 32-bit number"},
        {"Bogus \"x\"\n", 1, "unknown keyword Bogus (no define above binds it)"},
        {"Set X 1\ndefine Set 23\n", 1, "unknown keyword Set"},
        {"define Set 23\n\n; two operands\nL: Set X\n", 4, "Set takes 2 operands, not 1"},
        {"define Exit 0x10000003\nExit now\n", 2, "Exit takes 0 operands, not 1"},
        {"define Title 0x10000403\nTitle \"a\" \"b\"\n", 2, "Title takes 1 operand, not 2"},
        {"define Set\n", 1, "define takes a keyword and its code"},
        {"define 5 5\n", 1, "define takes a keyword and its code"},
        {"define Set \"23\"\n", 1, "define takes a keyword and its code"},
        {"\"text\" 1\n", 1, "a statement starts with a keyword, not \"text\""},
        {"12 1\n", 1, "a statement starts with a keyword, not 12"},
    };
    // Each case gets a fresh folder, so a leftover o.qsd from an earlier case cannot hide a
    // refusal that still wrote output.
    for (const Case& c : cases) {
        TempDir dir;
        ASSERT_TRUE(WriteFileBytes(dir.File("in.txt"), c.source));
        const ProgramResult r =
            RunProgram({BuiltProgram("kovtool"), "qsd", "asm", dir.File("in.txt"), dir.File("o.qsd")});
        EXPECT_EQ(r.exitCode, 1) << c.source;
        const std::string prefix = "kovtool: " + dir.File("in.txt") + ":" + std::to_string(c.line) + ": ";
        EXPECT_EQ(r.err.rfind(prefix, 0), 0u) << c.source << "\n" << r.err;
        EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.source << "\n" << r.err;
        // A refused source must leave no output file behind, not even a partial one.
        EXPECT_FALSE(std::filesystem::exists(dir.File("o.qsd"))) << c.source;
    }
}

// For every command code, the statement with as many operands as the assembler asks for
// is read whole by the interpreter: the statement after it runs as written.
TEST(QsdAssembler, OperandCountsAreThoseTheInterpreterReads) {
    struct Case {
        const char* code;
        const char* operands;
    };
    // The last entry, 0x12345678, binds a code that names no command, with zero operands.
    const Case cases[] = {
        {"0x10000001", "\"Nowhere\""},
        {"0x10000002", ""},
        {"21", "\"Nowhere\""},
        {"23", "V \"x\""},
        {"24", "1 \"==\" 2 \"Nowhere\""},
        {"25", "1 \"==\" 2 \"Nowhere\""},
        {"26", "V \"+\" 2"},
        {"27", "V 1 \"+\" 2"},
        {"28", "\"a\" \"==\" \"b\" \"Nowhere\""},
        {"2", ""},
        {"9", ""},
        {"900", ""},
        {"901", ""},
        {"0x10000101", "\"none.txt\" \"\""},
        {"0x10000102", "\"none.txt\" \"x\""},
        {"0x10000103", ""},
        {"0x10000104", ""},
        {"0x10000202", "\"text\" \"Nowhere\""},
        {"0x10000301", ""},
        {"0x10000401", "\"C:\\Inst\\\""},
        {"0x10000402", "\"message\""},
        {"0x10000403", "\"title\""},
        {"0x10000501", "\"Software\\None\" V"},
        {"0x10000502", ""},
        {"0x10000601", "V \"x\""},
        {"0x12345678", ""},
    };
    // Each case shows two things. The operand count the assembler accepts is read whole by the
    // interpreter. One operand more is refused.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + c.operands);
        // InFolder makes the temporary folder current, so the relative name passed to OpenScript
        // finds the assembled file.
        InFolder folder;
        // If K took the wrong number of operands, the interpreter would misread the Set and Append
        // that follow. Check would then not end with "!", or Select would not be reached.
        Assemble(kDefines + "define K " + c.code + "\nK " + c.operands + "\nSet Check _\nAppend Check \"!\"\nSelect\n",
                 folder.Dir().File("Quenfold.QSD"));
        RecordingWindow window;
        SetupDialog dialog(window);
        dialog.Script().OpenScript("Quenfold.QSD");
        EXPECT_EQ(dialog.RunToSelect(), SetupDialog::RunEnd::Select);
        // Check holds K's own result: none, or the error of a copy or record with nothing to go on.
        const std::string check = dialog.Script().GetVariable("Check");
        EXPECT_TRUE(check == "!" || check == std::string(kCopyError) + "!" ||
                    check == std::string(kRecordSaveError) + "!")
            << DisplayText(check);

        // One operand more is refused.
        TempDir dir;
        // The same statement with one extra operand, " 1", must be refused.
        ASSERT_TRUE(WriteFileBytes(dir.File("in.txt"), kDefines + "define K " + c.code + "\nK " + c.operands + " 1\n"));
        const ProgramResult r =
            RunProgram({BuiltProgram("kovtool"), "qsd", "asm", dir.File("in.txt"), dir.File("o.qsd")});
        EXPECT_EQ(r.exitCode, 1) << r.err;
        EXPECT_NE(r.err.find("K takes "), std::string::npos) << r.err;
    }
}

}  // namespace
