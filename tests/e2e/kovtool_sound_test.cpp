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
    ASSERT_TRUE(WriteWaveFile(dir.File("a.wav"), ToneWave{0.01, 8000, 2, 16, 440}));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("a.wav"), bytes));
    // An odd chunk with a control byte in its id goes in front of "fmt ", and the data's
    // length is made larger than the file.
    bytes.insert(12, std::string("LI\x01T\x03\0\0\0xyz", 11));
    const size_t data = bytes.find("data");
    bytes[data + 5] = 0x10;
    ASSERT_TRUE(WriteFileBytes(dir.File("b.wav"), bytes));
    const ProgramResult r = Kovtool({"wav", "info", dir.File("b.wav")});
    EXPECT_EQ(r.exitCode, 1) << "a data chunk cut short";
    EXPECT_EQ(r.err,
              "kovtool: " + dir.File("b.wav") + ": the \"data\" chunk is cut short: 320 of its 4160 bytes are there\n");
    EXPECT_EQ(r.out, "chunk\tLI?T\t12\t3\n"
                     "chunk\tfmt \t23\t16\n"
                     "chunk\tdata\t47\t4160\n"
                     "fmt\t1\t2\t8000\t32000\t4\t16\n"
                     "data\t55\t320\n");
    ASSERT_TRUE(WriteFileBytes(dir.File("c.wav"), bytes.substr(0, 47)));
    const ProgramResult noData = Kovtool({"wav", "info", dir.File("c.wav")});
    EXPECT_EQ(noData.exitCode, 1);
    EXPECT_EQ(noData.err, "kovtool: " + dir.File("c.wav") + ": no \"data\" chunk\n");
    ASSERT_TRUE(WriteFileBytes(dir.File("d.wav"), bytes.substr(0, 23)));
    EXPECT_EQ(Kovtool({"wav", "info", dir.File("d.wav")}).err,
              "kovtool: " + dir.File("d.wav") + ": no \"fmt \" chunk\n");
}

// What keeps the game from playing a sound is an error of the file, each reason a line: a
// file that is not RIFF/WAVE at all (a picture given a WAV name), a sample layout the game
// does not play (ADPCM, 24 bits); the chunks are still listed for a WAV file.
TEST(KovtoolSound, WavInfoSaysWhatTheGameCannotPlay) {
    TempDir dir;
    ASSERT_TRUE(WriteWaveFile(dir.File("a.wav"), ToneWave{0.01, 8000, 1, 16, 440}));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("a.wav"), bytes));
    ASSERT_EQ(bytes.substr(12, 4), "fmt ");
    std::string adpcm = bytes;
    adpcm[20] = 2;  // the format tag
    ASSERT_TRUE(WriteFileBytes(dir.File("adpcm.wav"), adpcm));
    std::string wide = bytes;
    wide[34] = 24;  // bits a sample
    ASSERT_TRUE(WriteFileBytes(dir.File("wide.wav"), wide));
    ASSERT_EQ(RunProgram({"convert", "-size", "4x4", "xc:red", "PNG:" + dir.File("picture.wav")}).exitCode, 0);
    ASSERT_TRUE(WriteFileBytes(dir.File("empty.wav"), ""));

    const struct {
        const char* file;
        std::string reason;
        bool listed;
    } cases[] = {
        {"adpcm.wav", "not PCM (format tag 2, 16 bits, 1 channel): the game plays PCM of 8 or 16 bits, mono or stereo",
         true},
        {"wide.wav",
         "not 8 or 16 bits a sample (format tag 1, 24 bits, 1 channel): the game plays PCM of 8 or 16 bits, "
         "mono or stereo",
         true},
        {"picture.wav", "not a WAV file (no RIFF/WAVE header)", false},
        {"empty.wav", "not a WAV file (no RIFF/WAVE header)", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ProgramResult r = Kovtool({"wav", "info", dir.File(c.file)});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "kovtool: " + dir.File(c.file) + ": " + c.reason + "\n");
        EXPECT_EQ(r.out.find("fmt\t") != std::string::npos, c.listed) << r.out;
    }
    const ProgramResult good = Kovtool({"wav", "info", dir.File("a.wav")});
    EXPECT_EQ(good.exitCode, 0) << good.err;
    EXPECT_EQ(good.err, "");
}

TEST(KovtoolSound, DiscListsTheTracksWithTheirLengths) {
    TempDir disc;
    ASSERT_EQ(mkdir(disc.File("kov001").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(disc.File("music").c_str(), 0777), 0);
    ASSERT_TRUE(WriteWaveFile(disc.File("TRACK02.WAV"), ToneWave{2.5, 8000, 1, 16, 440}));
    ASSERT_TRUE(WriteWaveFile(disc.File("music/Track10.ogg"), ToneWave{61.0, 8000, 1, 8, 0}));
    ASSERT_TRUE(WriteFileBytes(disc.File("Track03.flac"), "not a track"));
    ASSERT_TRUE(WriteFileBytes(disc.File("Track4.wav"), "not a track name"));
    const ProgramResult r = Kovtool({"disc", disc.Path()});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "KOV001\tyes\n"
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
    for (const char* track :
         {"\t02\tTrack02.ogg\t", "\t03\tTrack03.flac\t", "\t04\tTrack04.wav\t", "\t05\tMusic/Track05.ogg\t"}) {
        EXPECT_NE(r.out.find(std::string("track") + track + "00:"), std::string::npos) << track << " in\n" << r.out;
    }
    EXPECT_EQ(r.out.find("unreadable"), std::string::npos) << r.out;
}

}  // namespace
