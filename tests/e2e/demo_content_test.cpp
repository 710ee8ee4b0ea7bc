// The built demonstration game folder: what start-up opens, loads and queues is there, in
// the sizes and encodings the game reads.

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace {

const std::string kGameDir = std::string(KOV_BINARY_DIR) + "/content/demo/game";

// Puts the built kovtool in front of the arguments and runs it; each caller checks the exit code
// itself.
ProgramResult Kovtool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {BuiltProgram("kovtool")};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

std::string GameFile(const std::string& name) { return kGameDir + "/" + name; }

// Entry name to size, from `kovtool tda list`.
std::vector<std::pair<std::string, long>> ListEntries(const std::string& archive) {
    // A failed listing is recorded as a test failure but its output is still parsed, so an empty
    // output gives no entries.
    const ProgramResult r = Kovtool({"tda", "list", GameFile(archive)});
    EXPECT_EQ(r.exitCode, 0) << archive << ": " << r.err;
    std::vector<std::pair<std::string, long>> entries;
    size_t start = 0;
    // Each line reads "name<TAB>size" and must hold a tab before a number for stol to parse. A
    // last line without a line end is still taken, because find then gives npos and substr takes
    // the rest: "A\t3\nB\t5" gives (A, 3) and (B, 5).
    while (start < r.out.size()) {
        const size_t end = r.out.find('\n', start);
        const std::string line = r.out.substr(start, end - start);
        const size_t tab = line.find('\t');
        entries.emplace_back(line.substr(0, tab), std::stol(line.substr(tab + 1)));
        // No further line end means the whole output has been read, so the loop stops.
        start = end == std::string::npos ? r.out.size() : end + 1;
    }
    return entries;
}

std::string Entry(const std::string& archive, const std::string& name) {
    // The entry's bytes come back as kovtool's standard output, unchanged, so binary entries
    // compare byte for byte.
    const ProgramResult r = Kovtool({"tda", "cat", GameFile(archive), name});
    EXPECT_EQ(r.exitCode, 0) << archive << " " << name << ": " << r.err;
    return r.out;
}

struct Rgba {
    int width = 0;
    int height = 0;
    std::string pixels;  // 4 bytes a pixel, rows top to bottom

    // Reads a pixel's four bytes in memory order, so a value compares equal to one built by Opaque
    // whatever the host's byte order. There is no bounds check; for example (3, 2) in a 640-wide
    // image reads from byte (2 * 640 + 3) * 4 = 5132.
    uint32_t At(int x, int y) const {
        uint32_t v = 0;
        std::memcpy(&v, pixels.data() + (static_cast<size_t>(y) * width + x) * 4, 4);
        return v;
    }
};

// `kovtool image decode` of a picture file: the size it prints and the PAM's pixels.
Rgba DecodeWithKovtool(const std::string& file, const std::string& pam, const std::string& depth = "") {
    // The --depth option is passed only when a depth is given.
    std::vector<std::string> args = {"image", "decode", file, pam};
    if (!depth.empty()) args.insert(args.end(), {"--depth", depth});
    const ProgramResult r = Kovtool(args);
    EXPECT_EQ(r.exitCode, 0) << file << ": " << r.err;
    Rgba image;
    // The size comes from the first "WIDTHxHEIGHT" kovtool prints; if that doesn't parse, both
    // stay 0 and the size checks fail.
    std::sscanf(r.out.c_str(), "%dx%d", &image.width, &image.height);
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(pam, bytes));
    // The PAM header ends with the 7 bytes "ENDHDR\n" and the pixels follow it; without that
    // marker the pixels stay empty.
    const size_t header = bytes.find("ENDHDR\n");
    if (header != std::string::npos) image.pixels = bytes.substr(header + 7);
    return image;
}

std::string DecodeWithImageMagick(const std::string& file) {
    // convert writes raw 8-bit RGBA rows to standard output, the byte layout the PAM pixels are
    // compared against.
    const ProgramResult r = RunProgram({"convert", file, "-depth", "8", "rgba:-"});
    EXPECT_EQ(r.exitCode, 0) << file << ": " << r.err;
    return r.out;
}

// Lays out red, green, blue and full alpha in the same byte order At reads.
uint32_t Opaque(uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t bytes[4] = {r, g, b, 255};
    uint32_t v = 0;
    std::memcpy(&v, bytes, 4);
    return v;
}

// Opaque pure green, the transparent colour of keyed sheets.
const uint32_t kKey = Opaque(0, 255, 0);
const uint32_t kBlack = Opaque(0, 0, 0);

// Same red, green and blue everywhere (a 15-bit layout's alpha bit says nothing here).
bool SameColours(const Rgba& a, const Rgba& b) {
    // Only the first three bytes of each four-byte pixel are compared; images of different sizes
    // never match.
    if (a.pixels.size() != b.pixels.size()) return false;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        if (a.pixels.compare(i, 3, b.pixels, i, 3) != 0) return false;
    }
    return true;
}

// The rectangle is half-open, from (x0, y0) up to but not including (x1, y1); an empty rectangle
// gives true.
bool AllOf(const Rgba& image, int x0, int y0, int x1, int y1, uint32_t colour) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            if (image.At(x, y) != colour) return false;
        }
    }
    return true;
}

// The pictures start-up loads from "KOV.TDA", under the names its loaders try first to
// succeed, and whether they are keyed sheets (pure green marks what is transparent).
struct Picture {
    const char* entry;
    int width;
    int height;
    bool keyed;
};
// Each entry must appear in KOV.TDA and decode at exactly this width and height.
constexpr Picture kPictures[] = {
    {"TITLE_A.BMP", 640, 480, false}, {"TITLE.BMP", 640, 480, false},  {"CHAR01.BMP", 640, 256, true},
    {"CHAR02.BMP", 128, 128, true},   {"CF.BMP", 480, 480, true},      {"CHAR03.BMP", 128, 128, true},
    {"CAL.BMP", 96, 96, true},        {"INFO.BMP", 288, 48, true},     {"960X720.BMP", 960, 720, false},
    {"CMD.BMP", 640, 288, true},      {"TPCHAR.BMP", 576, 1024, true},   {"PROF_A.BMP", 176, 232, true},
    {"PROF_B.BMP", 176, 232, true},
    // The object world's garden.
    {"GFLOOR.BMP", 480, 240, true},   {"GBLOCK.BMP", 48, 36, true},    {"GWALK.BMP", 72, 144, true},
    {"GCAT.BMP", 48, 64, true},       {"GFOUNT.BMP", 240, 48, true},   {"GLAMP.BMP", 32, 48, true},
    {"GSIGN.BMP", 80, 48, true},
};
constexpr const char* kSounds[] = {"SE01.WAV", "SE02.WAV", "SE03.WAV", "SE04.WAV", "SE05.WAV", "SE06.WAV"};

class DemoContent : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test of the fixture extracts the whole archive anew into its own temporary "kov"
        // folder.
        const ProgramResult r = Kovtool({"tda", "extract", GameFile("KOV.TDA"), dir.File("kov")});
        ASSERT_EQ(r.exitCode, 0) << r.err;
    }
    std::string Extracted(const std::string& name) const { return dir.File("kov/" + name); }

    TempDir dir;
};

TEST_F(DemoContent, KovArchiveHoldsEveryPictureAndSoundOfStartUp) {
    std::set<std::string> names;
    // Comparing sets means nothing is missing and nothing extra; a name repeated in the archive
    // would count once.
    for (const auto& [name, size] : ListEntries("KOV.TDA")) {
        EXPECT_GT(size, 0) << name;
        names.insert(name);
    }
    std::set<std::string> expected(std::begin(kSounds), std::end(kSounds));
    for (const Picture& p : kPictures) expected.insert(p.entry);
    EXPECT_EQ(names, expected);
}

TEST_F(DemoContent, PicturesDecodeAtTheirSizesAsImageMagickReadsThem) {
    for (const Picture& p : kPictures) {
        SCOPED_TRACE(p.entry);
        const Rgba image = DecodeWithKovtool(Extracted(p.entry), dir.File("out.pam"));
        EXPECT_EQ(image.width, p.width);
        EXPECT_EQ(image.height, p.height);
        // Asserted so the colour scan below never reads past a short pixel buffer.
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(p.width) * p.height * 4);
        EXPECT_TRUE(image.pixels == DecodeWithImageMagick(Extracted(p.entry))) << "pixels differ from ImageMagick's";

        std::set<uint32_t> colours;
        bool hasKey = false;
        // Counts distinct colours: a keyed sheet needs the key and at least one other colour, a
        // plain picture at least four.
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            uint32_t v = 0;
            std::memcpy(&v, image.pixels.data() + i, 4);
            colours.insert(v);
            hasKey = hasKey || v == kKey;
        }
        EXPECT_GE(colours.size(), p.keyed ? 2u : 4u) << "a design, not a plain fill";
        EXPECT_EQ(hasKey, p.keyed) << "pure green is the transparent colour of keyed sheets only";
    }
}

TEST_F(DemoContent, TitlePicturesLookTheSameOnASixteenBitDisplay) {
    // The game's default display has 16 bits; a presented title frame can be compared with
    // the picture itself.
    for (const char* name : {"TITLE.BMP", "TITLE_A.BMP"}) {
        SCOPED_TRACE(name);
        const Rgba full = DecodeWithKovtool(Extracted(name), dir.File("full.pam"));
        // Both reduced depths must keep every red, green and blue value; alpha is ignored.
        for (const char* depth : {"16", "15"}) {
            const Rgba reduced = DecodeWithKovtool(Extracted(name), dir.File("reduced.pam"), depth);
            EXPECT_TRUE(SameColours(full, reduced)) << "at depth " << depth;
        }
    }
    const Rgba title = DecodeWithKovtool(Extracted("TITLE.BMP"), dir.File("a.pam"));
    const Rgba first = DecodeWithKovtool(Extracted("TITLE_A.BMP"), dir.File("b.pam"));
    size_t differing = 0;
    // The 640 by 480 size matches both title entries of the table; more than 153600 differing
    // pixels are needed.
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) differing += title.At(x, y) != first.At(x, y);
    }
    EXPECT_GT(differing, 640u * 480u / 2) << "the two title pictures are told apart by their pixels";
}

TEST_F(DemoContent, SheetsHoldTheWipeCoverAndAnEmptyButtonFace) {
    // Parts 57 and 65 of the second sheet cover the screen while the wipe is closed; face 0
    // of the command bar is an empty place.
    const Rgba wipe = DecodeWithKovtool(Extracted("CHAR02.BMP"), dir.File("wipe.pam"));
    // Two full-width 64 by 16 bands of the 128-wide sheet, at y 48 and y 112 from x 64, must be
    // solid black.
    EXPECT_TRUE(AllOf(wipe, 64, 48, 128, 64, kBlack));
    EXPECT_TRUE(AllOf(wipe, 64, 112, 128, 128, kBlack));
    EXPECT_FALSE(AllOf(wipe, 0, 0, 64, 16, kBlack)) << "the first wipe level leaves most of the screen";
    const Rgba faces = DecodeWithKovtool(Extracted("CMD.BMP"), dir.File("cmd.pam"));
    // Face 0 is the 80 by 32 cell at the sheet's top left and must be all key; face 1 beside it
    // must not be.
    EXPECT_TRUE(AllOf(faces, 0, 0, 80, 32, kKey));
    EXPECT_FALSE(AllOf(faces, 80, 0, 160, 32, kKey));
}

// The faces of the demonstration's commands carry their caption: dark strokes on a light
// plate, with nothing but pure green around the plate.
TEST_F(DemoContent, CommandFacesCarryTheirCaptionsOnKeyedPlates) {
    const Rgba faces = DecodeWithKovtool(Extracted("CMD.BMP"), dir.File("cmd.pam"));
    // Faces lie on a grid eight cells wide of 80 by 32 pixels: id 45 is column 5, row 5, so its
    // cell starts at (400, 160).
    for (int id : {1, 2, 3, 4, 5, 45, 46, 27, 32}) {
        SCOPED_TRACE(id);
        const int x0 = 80 * (id % 8);
        const int y0 = 32 * (id / 8);
        int dark = 0;
        // The caption area is inset 4 pixels from the left, right and top of the cell, leaving 72
        // by 21 pixels.
        for (int y = y0 + 4; y < y0 + 25; ++y) {
            for (int x = x0 + 4; x < x0 + 76; ++x) {
                const uint32_t v = faces.At(x, y);
                // Red is taken from the lowest byte, then green and blue; a dark pixel has all
                // three below 96.
                const int r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF;
                dark += r < 96 && g < 96 && b < 96;
            }
        }
        EXPECT_GT(dark, 40) << "a caption's strokes";
        // The top two and bottom two rows of every cell must be pure key around the plate.
        EXPECT_TRUE(AllOf(faces, x0, y0, x0 + 80, y0 + 2, kKey));
        EXPECT_TRUE(AllOf(faces, x0, y0 + 30, x0 + 80, y0 + 32, kKey));
    }
}

TEST_F(DemoContent, SoundsArePcmWaves) {
    for (const char* name : kSounds) {
        // The wave module prints the compression type, channel count, sample width in bytes, frame
        // rate and whether any frames exist; the expected line is uncompressed mono 16-bit sound
        // at 22050 Hz.
        const ProgramResult r = RunProgram(
            {"python3", "-c",
             "import sys, wave\n"
             "w = wave.open(sys.argv[1])\n"
             "print(w.getcomptype(), w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes() > 0)\n",
             Extracted(name)});
        EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
        EXPECT_EQ(r.out, "NONE 1 2 22050 True\n") << name;
    }
}

std::vector<std::string> ScriptSources() {
    std::vector<std::string> names;
    // A missing directory gives an empty list, which the test asserts against. Hidden names are
    // skipped and the list is sorted to compare with the sorted labels.
    DIR* d = opendir(SourcePath("content/demo/scripts").c_str());
    if (!d) return names;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] != '.') names.emplace_back(e->d_name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    return names;
}

// A script source's text as the label holds it: without the file's final line end.
std::string ScriptText(const std::string& label) {
    std::string text;
    EXPECT_TRUE(ReadFileBytes(SourcePath("content/demo/scripts/" + label), text));
    // Only one trailing line end is dropped.
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

TEST(DemoScripts, OneEntryPerSourceInCodePage932) {
    const std::vector<std::string> sources = ScriptSources();
    ASSERT_FALSE(sources.empty());
    std::vector<std::string> labels;
    // Sorted label names equal to the sorted file names mean exactly one entry per source file.
    for (const auto& entry : ListEntries("Script.TDA")) labels.push_back(entry.first);
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, sources);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "InitMenu"), labels.end()) << "the title menu's label";

    // Our converter and the system's iconv give the same bytes.
    EXPECT_EQ(Entry("Script.TDA", "InitMenu"), IconvToCp932(ScriptText("InitMenu")));
    for (const std::string& label : sources) {
        SCOPED_TRACE(label);
        const std::string bytes = Entry("Script.TDA", label);
        // Round trip: an entry's bytes, converted from code page 932 back to UTF-8 by iconv, must
        // equal the source text; iconv fails on bytes that are not valid code page 932.
        const ProgramResult back = RunProgram({"iconv", "-f", "CP932", "-t", "UTF-8"}, bytes);
        EXPECT_EQ(back.exitCode, 0) << back.err;
        EXPECT_EQ(back.out, ScriptText(label));
        EXPECT_GT(bytes.size(), 0u);
    }
}

TEST(DemoScripts, TitleMenuLabelWritesItsGuide) {
    // Running the label alone must write exactly this guide text to standard output.
    const ProgramResult r = Kovtool({"script", "run", GameFile("Script.TDA"), "--label", "InitMenu"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, U8(u8"メニューから選んでください。"));
}

TEST(DemoSettings, SaveFileIsThisGamesAndStartsInAWindow) {
    // Sorted so the pairs of name and size compare in a fixed order.
    std::vector<std::pair<std::string, long>> entries = ListEntries("Save.TDA");
    std::sort(entries.begin(), entries.end());
    const std::vector<std::pair<std::string, long>> expected = {{"Moonwhistle", 11}, {"common", 66}, {"data", 140}};
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(Entry("Save.TDA", "Moonwhistle"), "Moonwhistle");
    EXPECT_EQ(Entry("Save.TDA", "common"), std::string(66, '\0'));

    const std::string data = Entry("Save.TDA", "data");
    ASSERT_EQ(data.size(), 140u);
    // The first four bytes hold 25 as a little-endian 32-bit number, 0x19 in the lowest byte.
    EXPECT_EQ(data.substr(0, 4), std::string("\x19\0\0\0", 4)) << "frame interval 25 ms";
    // interface side, antialiasing, hover help, reserved, 32-bit colour, Direct3D, full screen
    EXPECT_EQ(data.substr(4, 7), std::string("\0\0\1\1\0\0\0", 7));
    // Bytes 11 to 139, 129 in all, must all be zero.
    EXPECT_EQ(data.substr(11), std::string(129, '\0'));
}

}  // namespace
