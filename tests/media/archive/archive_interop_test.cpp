// Archives against an independent implementation of the format on Python's zlib.

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>

#include "media/archive/archive_file.h"
#include "tests/support/test_support.h"

namespace {

// This is the path of the Python codec script, which the tests run as a separate program.
std::string Codec() { return SourcePath("tests/support/archive_codec.py"); }

// The data alternates single-byte runs of random values with stretches of random lowercase
// letters, then is cut to the exact size. The seed makes it repeatable.
std::string MixedData(size_t size, unsigned seed) {
    std::mt19937 rng(seed);
    std::string data;
    while (data.size() < size) {
        const size_t len = 1 + rng() % 200;
        if (rng() % 2) {
            data.append(len, static_cast<char>(rng()));
        } else {
            for (size_t i = 0; i < len; ++i) data.push_back(static_cast<char>('a' + rng() % 26));
        }
    }
    data.resize(size);
    return data;
}

TEST(ArchiveInterop, ReadsArchivesWrittenWithPythonsZlib) {
    TempDir dir;
    const std::string text = MixedData(100000, 1);
    ASSERT_TRUE(WriteFileBytes(dir.File("text.bin"), text));
    ASSERT_TRUE(WriteFileBytes(dir.File("tiny.bin"), "ab"));
    // Each entry spec gives a name, two numbers and a source file, separated by colons. The inline
    // notes say which packing steps the numbers select. The last name is non-ASCII, written
    // through U8.
    const ProgramResult r =
        RunProgram({"python3", Codec(), "write", dir.File("py.tda"),
                    "TEXT=10:0:" + dir.File("text.bin"),       // zlib only
                    "CHAINED=1b:200:" + dir.File("text.bin"),  // zlib and the whole chain
                    "PLAIN=0:0:" + dir.File("tiny.bin"), U8(u8"名前=12:9:") + dir.File("tiny.bin")});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    ArchiveFile archive;
    ASSERT_EQ(archive.Load(dir.File("py.tda")), ArchiveOk);
    std::string data;
    ASSERT_TRUE(archive.ReadString("TEXT", data));
    EXPECT_EQ(data, text);
    ASSERT_TRUE(archive.ReadString("CHAINED", data));
    EXPECT_EQ(data, text);
    ASSERT_TRUE(archive.ReadString("PLAIN", data));
    EXPECT_EQ(data, "ab");
    // Looking up the same literal name must find the entry the script stored.
    ASSERT_TRUE(archive.ReadString("名前", data)) << "names are code page 932";
    EXPECT_EQ(data, "ab");
}

TEST(ArchiveInterop, PythonReadsWhatWeWrite) {
    TempDir dir;
    ArchiveFile archive;
    const std::string big = MixedData(300000, 2);
    const std::string runs(50000, 'r');
    archive.WriteString("BIG", big);
    archive.WriteString("RUNS", runs);
    archive.WriteString("SHORT", "xyz");
    archive.WriteString("", "empty name");
    archive.WriteString("EMPTY", "");
    // The entry is created and its seed set before WriteString, so the write packs with that seed.
    ArchiveEntry* seeded = nullptr;
    archive.GetOrCreateEntry("SEEDED", &seeded);
    seeded->seed = 0x1C3;
    archive.WriteString("SEEDED", big.substr(0, 5000));
    ArchiveEntry* zlibOnly = nullptr;
    // Setting flags to 16 before writing limits the packing of this entry to what 16 selects.
    archive.GetOrCreateEntry("ZLIB", &zlibOnly);
    zlibOnly->flags = 16;
    archive.WriteString("ZLIB", big);
    ASSERT_EQ(archive.Save(dir.File("ours.tda")), ArchiveOk);

    ASSERT_EQ(RunProgram({"mkdir", dir.File("out")}).exitCode, 0);
    const ProgramResult r = RunProgram({"python3", Codec(), "read", dir.File("ours.tda"), dir.File("out")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    // Each output line reads name, tab, flags, tab, output file name. Using the first and the last
    // tab lets the middle field be parsed on its own.
    std::istringstream lines(r.out);
    std::string line;
    int seen = 0;
    while (std::getline(lines, line)) {
        const size_t tab1 = line.find('\t'), tab2 = line.rfind('\t');
        const std::string name = line.substr(0, tab1);
        const uint32_t flags = static_cast<uint32_t>(std::stoul(line.substr(tab1 + 1, tab2 - tab1 - 1)));
        std::string pythonData, ourData;
        ASSERT_TRUE(ReadFileBytes(dir.File("out/" + line.substr(tab2 + 1)), pythonData));
        ASSERT_TRUE(archive.ReadString(name, ourData)) << name;
        EXPECT_EQ(pythonData, ourData) << name;
        // The flags the script reports must match what the archive stored for that entry.
        EXPECT_EQ(flags, archive.FindEntry(name)->flags) << name;
        ++seen;
    }
    // Seven entries were written, including the empty name and the empty data, and each must be
    // reported once.
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(archive.FindEntry("BIG")->flags & FlagZlib, static_cast<uint32_t>(FlagZlib));
    // Running zlib output back through run-length coding still helped on the runs, so the stored
    // flags are 31.
    EXPECT_EQ(archive.FindEntry("RUNS")->flags, 31u) << "zlib output of runs still run-length codes";
    EXPECT_EQ(archive.FindEntry("ZLIB")->flags, 16u);
}

}  // namespace
