// kovtool wav info and disc on files made by Python's wave module.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>

#include "tests/support/test_support.h"
#include "tests/support/wave_files.h"

namespace {

ProgramResult Kovtool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {BuiltProgram("kovtool")};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

TEST(KovtoolSound, WavInfoWalksTheChunksAsTheGameDoes) {
    TempDir dir;
    ASSERT_TRUE(WriteWaveFile(dir.File("a.wav"), WaveSpec{0.01, 8000, 2, 16, 440}));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("a.wav"), bytes));
    // An odd chunk with a control byte in its id goes in front of "fmt ", and the data's
    // length is made larger than the file.
    bytes.insert(12, std::string("LI\x01T\x03\0\0\0xyz", 11));
    const size_t data = bytes.find("data");
    bytes[data + 5] = 0x10;
    ASSERT_TRUE(WriteFileBytes(dir.File("b.wav"), bytes));
    const ProgramResult r = Kovtool({"wav", "info", dir.File("b.wav")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "chunk\tLI?T\t12\t3\n"
              "chunk\tfmt \t23\t16\n"
              "chunk\tdata\t47\t4160\n"
              "fmt\t1\t2\t8000\t32000\t4\t16\n"
              "data\t55\t320\n");
    ASSERT_TRUE(WriteFileBytes(dir.File("c.wav"), bytes.substr(0, 47)));
    const ProgramResult noData = Kovtool({"wav", "info", dir.File("c.wav")});
    EXPECT_EQ(noData.exitCode, 1);
    EXPECT_EQ(noData.err, "kovtool: " + dir.File("c.wav") + ": no \"data\" chunk\n");
    ASSERT_TRUE(WriteFileBytes(dir.File("d.wav"), bytes.substr(0, 23)));
    EXPECT_EQ(Kovtool({"wav", "info", dir.File("d.wav")}).err, "kovtool: " + dir.File("d.wav") + ": no \"fmt \" chunk\n");
}

TEST(KovtoolSound, DiscListsTheTracksWithTheirLengths) {
    TempDir disc;
    ASSERT_EQ(mkdir(disc.File("kov001").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(disc.File("music").c_str(), 0777), 0);
    ASSERT_TRUE(WriteWaveFile(disc.File("TRACK02.WAV"), WaveSpec{2.5, 8000, 1, 16, 440}));
    ASSERT_TRUE(WriteWaveFile(disc.File("music/Track10.ogg"), WaveSpec{61.0, 8000, 1, 8, 0}));
    ASSERT_TRUE(WriteFileBytes(disc.File("Track03.flac"), "not a track"));
    ASSERT_TRUE(WriteFileBytes(disc.File("Track4.wav"), "not a track name"));
    const ProgramResult r = Kovtool({"disc", disc.Path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out,
              "KOV001\tyes\n"
              "track\t02\tTRACK02.WAV\t00:02:37\n"
              "track\t03\tTrack03.flac\tunreadable\n"
              "track\t10\tmusic/Track10.ogg\t01:01:00\n");
    const ProgramResult missing = Kovtool({"disc", disc.File("nothing")});
    EXPECT_EQ(missing.exitCode, 1);
}

}  // namespace

namespace {

// The demonstration disc's tracks, made by oggenc and flac at build time, all decode.
TEST(KovtoolSound, TheDemonstrationDiscHasItsMarkerAndFourReadableTracks) {
    const ProgramResult r = Kovtool({"disc", std::string(KOV_BINARY_DIR) + "/content/demo/musicdisc"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out.rfind("KOV001\tyes\n", 0), 0u) << r.out;
    for (const char* track : {"\t02\tTrack02.ogg\t", "\t03\tTrack03.flac\t", "\t04\tTrack04.wav\t", "\t05\tMusic/Track05.ogg\t"}) {
        EXPECT_NE(r.out.find(std::string("track") + track + "00:"), std::string::npos) << track << " in\n" << r.out;
    }
    EXPECT_EQ(r.out.find("unreadable"), std::string::npos) << r.out;
}

}  // namespace
