// kovtool tda on real folders: pack, list, extract, cat, and damaged archives.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "media/archive/archive_file.h"
#include "platform/little_endian.h"
#include "tests/support/test_support.h"

namespace {

// Puts the built kovtool first, then the given arguments, and runs it.
ProgramResult Kovtool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {BuiltProgram("kovtool")};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

TEST(KovtoolTda, PackListExtractRoundTrip) {
    TempDir dir;
    ASSERT_EQ(RunProgram({"mkdir", dir.File("in"), dir.File("in/sub")}).exitCode, 0);
    // A fixed seed gives LARGE.BIN the same bytes on every run.
    std::mt19937 rng(5);
    // 3 << 20 is 3 MiB.
    std::string large(3 << 20, '\0');
    // For i % 251 below 100 the byte is 'z', otherwise a random value from 0 to 15. For example, i
    // = 99 is 'z', i = 100 is random and i = 251 is 'z' again. The file thus mixes long runs with
    // short-range noise.
    for (size_t i = 0; i < large.size(); ++i) large[i] = static_cast<char>(i % 251 < 100 ? 'z' : rng() % 16);
    ASSERT_TRUE(WriteFileBytes(dir.File("in/empty"), ""));
    ASSERT_TRUE(WriteFileBytes(dir.File("in/t"), "1"));
    ASSERT_TRUE(WriteFileBytes(dir.File("in/LARGE.BIN"), large));
    // A UTF-8 file name, expected in the listing as it is and stored in the archive in code page
    // 932.
    ASSERT_TRUE(WriteFileBytes(dir.File(U8(u8"in/表示テスト.txt")), "Shift_JIS name"));
    // A file in a subfolder, which the pack is expected to leave out.
    ASSERT_TRUE(WriteFileBytes(dir.File("in/sub/ignored"), "not packed"));
    // The longest name a folder takes extracts too.
    ASSERT_TRUE(WriteFileBytes(dir.File("in/" + std::string(255, 'L')), "long name"));

    ProgramResult r = Kovtool({"tda", "pack", dir.File("in"), dir.File("a.tda")});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    r = Kovtool({"tda", "list", dir.File("a.tda")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Each line is the name, then tab-separated numbers. For these small entries the first two
    // numbers are the file's length, for example "t\t1\t1".
    for (const std::string& expected :
         {std::string("empty\t0\t0\t11\n"), std::string("t\t1\t1\t11\n"), U8(u8"表示テスト.txt\t14\t14\t11\n")}) {
        EXPECT_NE(r.out.find(expected), std::string::npos) << expected << " in\n" << r.out;
    }
    // For LARGE.BIN only the first number, the unpacked size, is checked; the following fields are
    // left open.
    EXPECT_NE(r.out.find("LARGE.BIN\t" + std::to_string(large.size()) + "\t"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("ignored"), std::string::npos) << "only files directly in the folder";

    r = Kovtool({"tda", "extract", dir.File("a.tda"), dir.File("out")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // in/sub was never packed, so it must go before diff -r, or diff would report it as only in
    // "in".
    ASSERT_EQ(RunProgram({"rm", "-r", dir.File("in/sub")}).exitCode, 0);
    r = RunProgram({"diff", "-r", dir.File("in"), dir.File("out")});
    // diff -r exits 0 only when both trees hold the same files with the same bytes, the long and
    // Japanese names included.
    EXPECT_EQ(r.exitCode, 0) << r.out << r.err;

    // cat takes the entry name in UTF-8, as list prints it.
    r = Kovtool({"tda", "cat", dir.File("a.tda"), U8(u8"表示テスト.txt")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.out, "Shift_JIS name");

    // The entry name is the code page 932 form of the file name.
    const std::string cp932 = IconvToCp932(U8(u8"表示テスト.txt"));
    // The raw archive bytes must hold the code page 932 form of the name.
    std::string archive;
    ASSERT_TRUE(ReadFileBytes(dir.File("a.tda"), archive));
    EXPECT_NE(archive.find(cp932), std::string::npos);
}

// Labels written in UTF-8 become code page 932 with --from-utf8, as iconv converts them, each
// without its final line end; packed as they are into a Script.TDA, they are warned of.
TEST(KovtoolTda, ScriptLabelsAreCodePage932) {
    TempDir dir;
    ASSERT_EQ(RunProgram({"mkdir", dir.File("labels")}).exitCode, 0);
    const std::string hello = U8(u8"<TEXT 1 1><HOME>こんにちは。<BR>今日も\n晴れ。<P>");
    // The file ends in a line end that --from-utf8 drops, so cat later yields hello without it.
    ASSERT_TRUE(WriteFileBytes(dir.File("labels/Hello"), hello + "\n"));
    ASSERT_TRUE(WriteFileBytes(dir.File("labels/Plain"), "<J Hello>"));

    // Without --from-utf8 the pack still succeeds into Script.TDA and only warns, naming the UTF-8
    // file. Plain, being ASCII, is not named.
    ProgramResult r = Kovtool({"tda", "pack", dir.File("labels"), dir.File("Script.TDA")});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "kovtool: " + dir.File("labels/Hello") +
                         ": warning: UTF-8 text, but a script label is code page 932 (pack it with --from-utf8)\n");
    // The same folder packed under another archive name gives no warning.
    r = Kovtool({"tda", "pack", dir.File("labels"), dir.File("other.tda")});
    EXPECT_EQ(r.err, "") << "only an archive named Script.TDA holds labels for certain";

    r = Kovtool({"tda", "pack", "--from-utf8", dir.File("labels"), dir.File("Script.TDA")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    // The converted label equals iconv's code page 932 form of hello, with no final line end.
    EXPECT_EQ(Kovtool({"tda", "cat", dir.File("Script.TDA"), "Hello"}).out, IconvToCp932(hello));
    // ASCII text passes through the conversion unchanged.
    EXPECT_EQ(Kovtool({"tda", "cat", dir.File("Script.TDA"), "Plain"}).out, "<J Hello>");

    // A character code page 932 lacks (U+2665, which a literal of these sources cannot hold)
    // and bytes that are no UTF-8: each named with its line, and nothing is written.
    const std::string kHeart = "\xE2\x99\xA5";
    ASSERT_TRUE(WriteFileBytes(dir.File("labels/Heart"), U8(u8"一行目\n二行目") + kHeart + "\n"));
    ASSERT_TRUE(WriteFileBytes(dir.File("labels/Raw"), "a\nb\nc\xff\n"));
    // The earlier Script.TDA is removed so that the final check can show that the failed pack
    // wrote nothing.
    ASSERT_EQ(RunProgram({"rm", dir.File("Script.TDA")}).exitCode, 0);
    r = Kovtool({"tda", "pack", "--from-utf8", dir.File("labels"), dir.File("Script.TDA")});
    EXPECT_EQ(r.exitCode, 1);
    // Both files are reported, each on its own line with a line number counted from 1, and the
    // pack exits 1.
    EXPECT_EQ(r.err, "kovtool: " + dir.File("labels/Heart") + ": line 2 holds " + kHeart +
                         ", which code page 932 does not have\n" + "kovtool: " + dir.File("labels/Raw") +
                         ": line 3 is not UTF-8 text\n");
    EXPECT_NE(RunProgram({"test", "-e", dir.File("Script.TDA")}).exitCode, 0);
}

TEST(KovtoolTda, ErrorsAreOneLineWithTheResult) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("in.txt"), std::string(1000, 'q') + "payload"));
    ASSERT_EQ(RunProgram({"mkdir", dir.File("in")}).exitCode, 0);
    // One entry of 1000 q's and "payload", packed into a good archive for the damaged copies
    // below.
    ASSERT_TRUE(WriteFileBytes(dir.File("in/entry"), std::string(1000, 'q') + "payload"));
    ASSERT_EQ(Kovtool({"tda", "pack", dir.File("in"), dir.File("a.tda")}).exitCode, 0);
    std::string good;
    ASSERT_TRUE(ReadFileBytes(dir.File("a.tda"), good));

    // Bytes 4 to 6 of the header are changed. list reports the result as a version newer than
    // supported (result 4).
    std::string newer = good;
    newer[4] = 0x01;
    newer[5] = 0x14;
    newer[6] = 0x01;
    ASSERT_TRUE(WriteFileBytes(dir.File("newer.tda"), newer));
    // The last 4 bytes are dropped, so reading the entry fails (result 7) in list, extract and cat
    // alike.
    ASSERT_TRUE(WriteFileBytes(dir.File("cut.tda"), good.substr(0, good.size() - 4)));

    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"tda", "list", dir.File("newer.tda")},
         dir.File("newer.tda") + ": file version newer than supported (result 4)"},
        {{"tda", "list", dir.File("cut.tda")}, dir.File("cut.tda") + ": entry: read or decode failure (result 7)"},
        {{"tda", "extract", dir.File("cut.tda"), dir.File("x")},
         dir.File("cut.tda") + ": entry: read or decode failure (result 7)"},
        {{"tda", "list", dir.File("none.tda")}, dir.File("none.tda") + ": cannot open (result 2)"},
        {{"tda", "cat", dir.File("a.tda"), "missing"}, dir.File("a.tda") + ": no entry missing (result 6)"},
        {{"tda", "cat", dir.File("cut.tda"), "entry"},
         dir.File("cut.tda") + ": entry: read or decode failure (result 7)"},
    };
    // Every case exits 1 with one line: the path, the reason and the result number.
    for (const Case& c : cases) {
        const ProgramResult r = Kovtool(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.message;
        EXPECT_EQ(r.err, "kovtool: " + c.message + "\n");
    }
    // The extract from cut.tda failed, and its target folder must not exist.
    EXPECT_NE(RunProgram({"test", "-e", dir.File("x")}).exitCode, 0) << "a failed extract writes nothing";
    // list with no archive is a usage error: exit 2 and the usage text.
    const ProgramResult usage = Kovtool({"tda", "list"});
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_NE(usage.err.find("kovtool tda list ARCHIVE"), std::string::npos);
}

TEST(KovtoolTda, ExtractRefusesNamesThatLeaveTheFolder) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("data"), "x"));
    // The archive is written by the Python codec, with an entry name "../escape" that would land
    // outside the target folder.
    const ProgramResult w = RunProgram({"python3", SourcePath("tests/support/archive_codec.py"), "write",
                                        dir.File("evil.tda"), "../escape=0:0:" + dir.File("data")});
    ASSERT_EQ(w.exitCode, 0) << w.err;
    ASSERT_EQ(RunProgram({"mkdir", dir.File("out")}).exitCode, 0);
    // Extracting into out/inner, "../escape" would resolve to out/escape, which must not appear.
    const ProgramResult r = Kovtool({"tda", "extract", dir.File("evil.tda"), dir.File("out/inner")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("cannot be a file name"), std::string::npos) << r.err;
    EXPECT_NE(RunProgram({"test", "-e", dir.File("out/escape")}).exitCode, 0);
}

// A name holding a NUL byte or another control byte shows it escaped, whole, on its line.
TEST(KovtoolTda, ControlBytesOfNamesAreShownEscaped) {
    TempDir dir;
    ArchiveFile archive;
    // The length 3 keeps the NUL byte, which a bare string literal would end at.
    ASSERT_TRUE(archive.WriteString(std::string("a\0b", 3), "nul"));
    ASSERT_TRUE(archive.WriteString("tab\there\x7F", "tab"));
    ASSERT_EQ(archive.Save(dir.File("names.tda")), ArchiveOk);

    ProgramResult r = Kovtool({"tda", "list", dir.File("names.tda")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Control bytes are shown as \x and two uppercase hex digits, and the whole name stays on its
    // line: NUL as \x00, tab as \x09, DEL as \x7F.
    EXPECT_NE(r.out.find("a\\x00b\t3\t3\t11\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("tab\\x09here\\x7F\t3\t3\t11\n"), std::string::npos) << r.out;

    // Extraction stops at the NUL name with one message and creates no out folder.
    r = Kovtool({"tda", "extract", dir.File("names.tda"), dir.File("out")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "kovtool: " + dir.File("names.tda") + ": entry name a\\x00b cannot be a file name\n");
    EXPECT_NE(RunProgram({"test", "-e", dir.File("out")}).exitCode, 0) << "nothing is written";
}

// Eight entries of 200 MiB each, 1.6 GB in all, as run-length data of a few hundred bytes and
// as Python's zlib streams: listing and extracting stop with result 9 once the entries pass
// the 1 GiB an archive may hold, and write nothing. Four such entries list, their sizes read
// without unpacking.
TEST(KovtoolTda, ArchivesPastWhatAnArchiveMayHoldAreRefused) {
    // run.bin is a few bytes in the run-length form: a 32-bit little-endian count of 200 MiB, one
    // byte, another 200 MiB count and 'A'.
    TempDir dir;
    std::string run;
    // 200u << 20 is 209715200, the size that list later prints.
    AppendLe32(run, 200u << 20);
    run += '\xC3';
    AppendLe32(run, 200u << 20);
    run += 'A';
    ASSERT_TRUE(WriteFileBytes(dir.File("run.bin"), run));
    // Writes an archive through the Python codec with count entries named E0, E1 and so on, all
    // from the same data argument.
    const auto write = [&](const std::string& file, int count, const std::string& data) {
        std::vector<std::string> argv = {"python3", SourcePath("tests/support/archive_codec.py"), "write",
                                         dir.File(file)};
        for (int i = 0; i < count; ++i) argv.push_back("E" + std::to_string(i) + "=" + data);
        const ProgramResult w = RunProgram(argv);
        ASSERT_EQ(w.exitCode, 0) << w.err;
    };
    // 8 × 200 MiB is 1600 MiB, past the 1 GiB limit; 4 × 200 MiB is 800 MiB, within it.
    write("runs.tda", 8, "4:0:" + dir.File("run.bin"));
    write("four.tda", 4, "4:0:" + dir.File("run.bin"));
    write("zlib.tda", 8, "10:0:zeros:" + std::to_string(200u << 20));

    // Both encodings, each with list and with extract, must fail the same way.
    for (const char* file : {"runs.tda", "zlib.tda"}) {
        for (const char* verb : {"list", "extract"}) {
            std::vector<std::string> args = {"tda", verb, dir.File(file)};
            // extract needs a target folder, which must not be created.
            if (std::string(verb) == "extract") args.push_back(dir.File("out"));
            const ProgramResult r = Kovtool(args);
            EXPECT_EQ(r.exitCode, 1) << file << " " << verb;
            EXPECT_EQ(r.out, "") << file << " " << verb;
            // The message starts with the archive path and an entry name (E followed by a number),
            // then gives the limits and result 9.
            EXPECT_EQ(r.err.rfind("kovtool: " + dir.File(file) + ": E", 0), 0u) << r.err;
            EXPECT_NE(
                r.err.find(": unpacks to more than an entry (256 MiB) or an archive (1 GiB) may hold (result 9)\n"),
                std::string::npos)
                << r.err;
            EXPECT_NE(RunProgram({"test", "-e", dir.File("out")}).exitCode, 0) << file << ": nothing is written";
        }
    }
    // Four entries stay within 1 GiB, so the listing succeeds. Sizes are read without unpacking,
    // so this stays quick.
    const ProgramResult r = Kovtool({"tda", "list", dir.File("four.tda")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (int i = 0; i < 4; ++i) {
        // 209715200 is each entry's 200 MiB, unpacked size; the two fields after it are fixed by
        // the archive as written.
        EXPECT_NE(r.out.find("E" + std::to_string(i) + "\t209715200\t10\t4\n"), std::string::npos) << r.out;
    }
}

}  // namespace
