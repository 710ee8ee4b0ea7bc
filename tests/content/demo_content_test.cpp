// The built demonstration game folder: what start-up opens, loads and queues is there, in
// the sizes and encodings the game reads.

#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "media/archive/archive_file.h"
#include "media/image_surface.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_support.h"

namespace {

const std::string kGameDir = std::string(KOV_BINARY_DIR) + "/content/demo/game";

ProgramResult Kovtool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {BuiltProgram("kovtool")};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

std::string GameFile(const std::string& name) { return kGameDir + "/" + name; }

// Entry name to size, from `kovtool tda list` of an archive at its path.
std::vector<std::pair<std::string, long>> ListEntries(const std::string& archive) {
    const ProgramResult r = Kovtool({"tda", "list", archive});
    EXPECT_EQ(r.exitCode, 0) << archive << ": " << r.err;
    std::vector<std::pair<std::string, long>> entries;
    size_t start = 0;
    while (start < r.out.size()) {
        const size_t end = r.out.find('\n', start);
        const std::string line = r.out.substr(start, end - start);
        const size_t tab = line.find('\t');
        entries.emplace_back(line.substr(0, tab), std::stol(line.substr(tab + 1)));
        start = end == std::string::npos ? r.out.size() : end + 1;
    }
    return entries;
}

std::string Entry(const std::string& archive, const std::string& name) {
    const ProgramResult r = Kovtool({"tda", "cat", archive, name});
    EXPECT_EQ(r.exitCode, 0) << archive << " " << name << ": " << r.err;
    return r.out;
}

struct Rgba {
    int width = 0;
    int height = 0;
    std::string pixels;  // 4 bytes a pixel, rows top to bottom

    uint32_t At(int x, int y) const {
        uint32_t v = 0;
        std::memcpy(&v, pixels.data() + (static_cast<size_t>(y) * width + x) * 4, 4);
        return v;
    }
};

// `kovtool image decode` of a picture file: the size it prints and the PAM's pixels.
Rgba DecodeWithKovtool(const std::string& file, const std::string& pam, const std::string& depth = "") {
    std::vector<std::string> args = {"image", "decode", file, pam};
    if (!depth.empty()) args.insert(args.end(), {"--depth", depth});
    const ProgramResult r = Kovtool(args);
    EXPECT_EQ(r.exitCode, 0) << file << ": " << r.err;
    Rgba image;
    std::sscanf(r.out.c_str(), "%dx%d", &image.width, &image.height);
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(pam, bytes));
    const size_t header = bytes.find("ENDHDR\n");
    if (header != std::string::npos) image.pixels = bytes.substr(header + 7);
    return image;
}

// A picture decoded in this process as the game decodes it, in the layout of its file,
// as 8-bit R, G, B, A (255 where the layout has no alpha), as `kovtool image decode` writes it.
Rgba DecodeAsTheGame(const std::string& bytes, const std::string& name) {
    TestDirectDraw dd;
    ImageSurface surface;
    Rgba image;
    if (!surface.LoadFromMemory(dd.get(), bytes, name, nullptr) || surface.RefreshDesc() != DD_OK) {
        ADD_FAILURE() << name << ": cannot decode image";
        return image;
    }
    const DDPIXELFORMAT& format = surface.Desc().ddpfPixelFormat;
    const int size = static_cast<int>(format.dwRGBBitCount / 8);
    if ((size != 3 && size != 4) || format.dwRBitMask != 0xFF0000 || format.dwBBitMask != 0xFF) {
        ADD_FAILURE() << name << ": decoded into a " << format.dwRGBBitCount << "-bit layout this test does not read";
        return image;
    }
    const bool alpha = size == 4 && format.dwRGBAlphaBitMask == 0xFF000000u;
    image.width = static_cast<int>(surface.Desc().dwWidth);
    image.height = static_cast<int>(surface.Desc().dwHeight);
    const std::string stored = PixelBytes(surface);
    image.pixels.resize(static_cast<size_t>(image.width) * image.height * 4);
    for (size_t p = 0, q = 0; q < image.pixels.size(); p += size, q += 4) {
        image.pixels[q] = stored[p + 2];
        image.pixels[q + 1] = stored[p + 1];
        image.pixels[q + 2] = stored[p];
        image.pixels[q + 3] = alpha ? stored[p + 3] : '\xFF';
    }
    return image;
}

// Picture files as ImageMagick reads them, 8-bit R, G, B, A by file: one mogrify run for
// each suffix (it writes NAME.rgba, reading one picture at a time), not a program a picture.
std::map<std::string, std::string> ReadWithImageMagick(const std::vector<std::string>& files, const TempDir& dir) {
    std::map<std::string, std::string> pictures;
    for (const std::string suffix : {".BMP", ".TGA"}) {
        const std::string out = dir.File("imagemagick" + suffix);
        std::vector<std::string> argv = {"mogrify", "-path", out, "-format", "rgba", "-depth", "8"};
        std::vector<std::string> read;
        for (const std::string& file : files) {
            if (file.ends_with(suffix)) read.push_back(file);
        }
        if (read.empty()) continue;
        argv.insert(argv.end(), read.begin(), read.end());
        std::filesystem::create_directory(out);
        const ProgramResult r = RunProgram(argv);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        for (const std::string& file : read) {
            const std::string stem = std::filesystem::path(file).stem().string();
            EXPECT_TRUE(ReadFileBytes(out + "/" + stem + ".rgba", pictures[file])) << file;
        }
    }
    return pictures;
}

uint32_t Opaque(uint8_t r, uint8_t g, uint8_t b) {
    const uint8_t bytes[4] = {r, g, b, 255};
    uint32_t v = 0;
    std::memcpy(&v, bytes, 4);
    return v;
}

const uint32_t kKey = Opaque(0, 255, 0);
const uint32_t kBlack = Opaque(0, 0, 0);

// Same red, green and blue everywhere (a 15-bit layout's alpha bit says nothing here).
bool SameColours(const Rgba& a, const Rgba& b) {
    if (a.pixels.size() != b.pixels.size()) return false;
    for (size_t i = 0; i < a.pixels.size(); i += 4) {
        if (a.pixels.compare(i, 3, b.pixels, i, 3) != 0) return false;
    }
    return true;
}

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
// clang-format off
constexpr Picture kPictures[] = {
    {"TITLE_A.BMP", 640, 480, false}, {"TITLE.BMP", 640, 480, false},  {"CHAR01.BMP", 640, 256, true},
    {"CHAR02.BMP", 128, 128, true},   {"CF.BMP", 480, 480, true},      {"CHAR03.BMP", 128, 128, true},
    {"CAL.BMP", 96, 96, true},        {"INFO.BMP", 288, 48, true},     {"960X720.BMP", 960, 720, false},
    {"CMD.BMP", 640, 288, true},      {"TPCHAR.BMP", 576, 1024, true},   {"PROF_A.BMP", 176, 232, true},
    {"PROF_B.BMP", 176, 232, true},
    // The scenes': title characters and people, the town map and its pages, the places, the
    // lessons, the options and the prologue.
    {"CH_B.BMP", 192, 384, true},     {"CH_C.BMP", 192, 384, true},     {"CH_D.BMP", 192, 384, true},
    {"CH_F.BMP", 192, 384, true},     {"CH_G.BMP", 192, 384, true},     {"CH_H.BMP", 192, 384, true},
    {"CH_I.BMP", 192, 384, true},     {"CH_J.BMP", 192, 384, true},     {"CH_K.BMP", 192, 384, true},
    {"CH_L.BMP", 192, 384, true},     {"CH_M.BMP", 192, 384, true},     {"MAP00.BMP", 640, 480, false},
    {"MAP01.BMP", 640, 480, false},   {"MAP02.BMP", 640, 480, false},   {"BG01.BMP", 640, 480, false},
    {"BG02.BMP", 640, 480, false},    {"BG03.BMP", 640, 480, false},    {"BG04.BMP", 640, 480, false},
    {"BG05.BMP", 640, 480, false},    {"BG06.BMP", 640, 480, false},    {"BG07.BMP", 640, 480, false},
    {"BG08.BMP", 640, 480, false},    {"PR01.BMP", 256, 192, true},     {"PR02.BMP", 256, 192, true},
    {"PR03.BMP", 256, 192, true},     {"PR04.BMP", 256, 192, true},     {"PR05.BMP", 256, 192, true},
    {"PR06.BMP", 256, 192, true},     {"OPTION.BMP", 640, 480, false},  {"PROLOGUE.BMP", 640, 480, false},
    // The story's scroll.
    {"SCROLL.BMP", 640, 480, false},
    // The object world's garden.
    {"GFLOOR.BMP", 480, 240, true},   {"GBLOCK.BMP", 48, 36, true},    {"GWALK.BMP", 72, 144, true},
    {"GCAT.BMP", 48, 64, true},       {"GFOUNT.BMP", 240, 48, true},   {"GLAMP.BMP", 32, 48, true},
    {"GSIGN.BMP", 80, 48, true},
    // The town walk's ground and the diary's page pictures.
    {"MAPTOWN.BMP", 640, 480, false}, {"LGPARK.BMP", 640, 480, false}, {"LGPARKBG.BMP", 640, 480, false},
    {"LGSEA.BMP", 640, 480, false},   {"LGSEABG.BMP", 640, 480, false},
};
// clang-format on
// With the pictures the later scenes load by number: the schedule's frame and the frames of
// its ten animations, the private events' offers, the endings, the extras' screen and
// thumbnails, the galleries' pictures and their empty page, the music mode's screen.
struct NamedPicture {
    std::string entry;
    int width;
    int height;
    bool keyed;
};
std::vector<NamedPicture> AllPictures() {
    std::vector<NamedPicture> all;
    for (const Picture& p : kPictures) all.push_back({p.entry, p.width, p.height, p.keyed});
    const auto numbered = [&all](const char* format, int from, int to, int width, int height, bool keyed) {
        for (int n = from; n <= to; ++n) {
            char name[32];
            std::snprintf(name, sizeof name, format, n);
            all.push_back({name, width, height, keyed});
        }
    };
    all.push_back({"ANBASE.BMP", 400, 304, true});
    for (int animation = 0; animation < 10; ++animation) {
        for (int frame = 0; frame < 3; ++frame) {
            char name[32];
            std::snprintf(name, sizeof name, "AN_%d%d.BMP", animation, frame);
            all.push_back({name, 352, 256, false});
        }
    }
    for (const char* offer :
         {"PE_TEC.BMP", "PE_EXP.BMP", "PE_FEL.BMP", "PE_TECBG.BMP", "PE_EXPBG.BMP", "PE_FELBG.BMP"}) {
        all.push_back({offer, 640, 480, false});
    }
    // The places at sunset and at night.
    numbered("BG%02d_B.BMP", 1, 8, 640, 480, false);
    numbered("BG%02d_C.BMP", 1, 8, 640, 480, false);
    numbered("ED%02d.BMP", 0, 4, 640, 480, false);
    numbered("EV%02d.BMP", 1, 20, 640, 480, false);
    numbered("EX%02d.BMP", 1, 20, 640, 480, false);
    numbered("SN%02d.BMP", 1, 24, 96, 72, false);
    for (const char* screen : {"APPENDIX.BMP", "BL.BMP", "MUSIC.BMP"}) all.push_back({screen, 640, 480, false});
    return all;
}
constexpr const char* kSounds[] = {"SE01.WAV", "SE02.WAV", "SE03.WAV", "SE04.WAV", "SE05.WAV", "SE06.WAV"};

// The map's pictures (phase letters A, B, C and E of the rain), by the names the map
// builds; a few of them with their sizes.
std::string Numbered(const std::string& prefix, int n, const std::string& suffix) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d", n);
    return prefix + number + suffix + ".BMP";
}

std::vector<std::string> MapPictureNames() {
    std::vector<std::string> names = {"MDBS.BMP", "FR01.BMP", "MCBASE2.BMP", "TPFR.BMP"};
    for (const std::string letter : {"A", "B", "C", "E"}) {
        names.push_back("MDBS_" + letter + ".BMP");
        names.push_back("WP_" + letter + ".BMP");
        for (int n = 1; n <= 3; ++n) {
            for (const char* prefix : {"MP", "RM", "AR"}) names.push_back(Numbered(prefix, n, "_" + letter));
        }
        for (int n = 0; n <= 3; ++n) names.push_back(Numbered("BK", n, "_" + letter));
    }
    for (int n = 1; n <= 3; ++n) names.push_back(Numbered("MP", n, "_M"));
    for (int n = 1; n <= 19; ++n) {
        names.push_back(Numbered("AR", n, ""));
        names.push_back(Numbered("IF", n, ""));
    }
    for (int day = 1; day <= 31; ++day) {
        for (const std::string letter : {"A", "B", "C"}) names.push_back(Numbered("DAY", day, "_" + letter));
    }
    for (const std::string letter : {"A", "B", "C", "D", "E"}) {
        names.push_back("PF_" + letter + ".BMP");
        // With alpha: the portrait is also the clouds' portrait mask.
        names.push_back("PT_" + letter + ".TGA");
    }
    // The clouds of the Direct3D path: their textures and the areas' masks.
    for (int n = 0; n <= 3; ++n) names.push_back("TX_CLOUD" + std::to_string(n) + ".TGA");
    for (int n = 1; n <= 19; ++n) names.push_back(Numbered("AR", n, "_M").substr(0, 6) + ".TGA");
    return names;
}
// clang-format off
constexpr Picture kMapPictures[] = {
    {"MDBS_A.BMP", 640, 480, false}, {"MDBS_C.BMP", 640, 480, false}, {"FR01.BMP", 640, 480, true},
    {"MP02_B.BMP", 512, 464, false}, {"MP03_M.BMP", 512, 464, true},  {"WP_E.BMP", 640, 480, false},
    {"IF07.BMP", 640, 56, true},    {"DAY31_C.BMP", 128, 48, false}, {"PT_B.TGA", 200, 480, true},
    {"AR02_A.BMP", 512, 480, false}, {"MCBASE2.BMP", 416, 312, false}, {"TPFR.BMP", 560, 120, true},
    {"TX_CLOUD1.TGA", 256, 256, false},
};
// clang-format on

// "KOV.TDA" read in this process; its entries are written to files only where a program
// reads them (the whole archive unpacks to 180 MB).
class DemoContent : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(archive.Load(GameFile("KOV.TDA")), 0); }

    std::string EntryBytes(const std::string& name) {
        std::string bytes;
        EXPECT_TRUE(archive.ReadString(name, bytes)) << name;
        return bytes;
    }
    // The entry as a file, written when first asked for.
    std::string Extracted(const std::string& name) {
        const std::string file = dir.File(name);
        if (!std::filesystem::exists(file)) {
            EXPECT_TRUE(WriteFileBytes(file, EntryBytes(name))) << name;
        }
        return file;
    }

    ArchiveFile archive;
    TempDir dir;
};

TEST_F(DemoContent, KovArchiveHoldsEveryPictureAndSoundOfStartUp) {
    std::set<std::string> names;
    for (const auto& [name, size] : ListEntries(GameFile("KOV.TDA"))) {
        EXPECT_GT(size, 0) << name;
        names.insert(name);
    }
    std::set<std::string> expected(std::begin(kSounds), std::end(kSounds));
    for (const NamedPicture& p : AllPictures()) expected.insert(p.entry);
    for (const std::string& name : MapPictureNames()) EXPECT_TRUE(expected.insert(name).second) << name;
    EXPECT_EQ(names, expected);
}

TEST_F(DemoContent, PicturesDecodeAtTheirSizesAsImageMagickReadsThem) {
    std::vector<NamedPicture> pictures = AllPictures();
    for (const Picture& p : kMapPictures) pictures.push_back({p.entry, p.width, p.height, p.keyed});
    std::vector<std::string> files;
    for (const NamedPicture& p : pictures) files.push_back(Extracted(p.entry));
    const std::map<std::string, std::string> theirs = ReadWithImageMagick(files, dir);
    for (const NamedPicture& p : pictures) {
        SCOPED_TRACE(p.entry);
        const Rgba image = DecodeAsTheGame(EntryBytes(p.entry), p.entry);
        EXPECT_EQ(image.width, p.width);
        EXPECT_EQ(image.height, p.height);
        ASSERT_EQ(image.pixels.size(), static_cast<size_t>(p.width) * p.height * 4);
        EXPECT_TRUE(image.pixels == theirs.at(Extracted(p.entry))) << "pixels differ from ImageMagick's";

        std::set<uint32_t> colours;
        bool hasKey = false;
        for (size_t i = 0; i < image.pixels.size(); i += 4) {
            uint32_t v = 0;
            std::memcpy(&v, image.pixels.data() + i, 4);
            colours.insert(v);
            // Pure green whatever its alpha (a TGA's transparent pixels keep their colour).
            hasKey = hasKey || (v & 0xFFFFFFu) == (kKey & 0xFFFFFFu);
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
        for (const char* depth : {"16", "15"}) {
            const Rgba reduced = DecodeWithKovtool(Extracted(name), dir.File("reduced.pam"), depth);
            EXPECT_TRUE(SameColours(full, reduced)) << "at depth " << depth;
        }
    }
    const Rgba title = DecodeWithKovtool(Extracted("TITLE.BMP"), dir.File("a.pam"));
    const Rgba first = DecodeWithKovtool(Extracted("TITLE_A.BMP"), dir.File("b.pam"));
    size_t differing = 0;
    for (int y = 0; y < 480; ++y) {
        for (int x = 0; x < 640; ++x) differing += title.At(x, y) != first.At(x, y);
    }
    EXPECT_GT(differing, 640u * 480u / 2) << "the two title pictures are told apart by their pixels";
}

TEST_F(DemoContent, SheetsHoldTheWipeCoverAndAnEmptyButtonFace) {
    // Interface parts 57 and 65 of the second sheet cover the screen while the wipe is closed; face 0
    // of the command bar is an empty place.
    const Rgba wipe = DecodeWithKovtool(Extracted("CHAR02.BMP"), dir.File("wipe.pam"));
    EXPECT_TRUE(AllOf(wipe, 64, 48, 128, 64, kBlack));
    EXPECT_TRUE(AllOf(wipe, 64, 112, 128, 128, kBlack));
    EXPECT_FALSE(AllOf(wipe, 0, 0, 64, 16, kBlack)) << "the first wipe level leaves most of the screen";
    const Rgba faces = DecodeWithKovtool(Extracted("CMD.BMP"), dir.File("cmd.pam"));
    EXPECT_TRUE(AllOf(faces, 0, 0, 80, 32, kKey));
    EXPECT_FALSE(AllOf(faces, 80, 0, 160, 32, kKey));
}

// Every full-screen picture has its signature patch (616, 40)-(632, 56), one colour, which
// no other full-screen picture has: a test tells by it which picture is on screen. A player
// sees no mark: the patch is one step of a 15-bit display (8) or less from the picture
// around it in every channel.
TEST_F(DemoContent, FullScreenPicturesCarryUniqueSignatures) {
    std::map<uint32_t, std::string> owners;
    for (const NamedPicture& p : AllPictures()) {
        if (p.width != 640 || p.height != 480) continue;
        SCOPED_TRACE(p.entry);
        const Rgba image = DecodeAsTheGame(EntryBytes(p.entry), p.entry);
        ASSERT_EQ(image.pixels.size(), 640u * 480u * 4u);
        const uint32_t colour = image.At(616, 40);
        EXPECT_TRUE(AllOf(image, 616, 40, 632, 56, colour)) << "one colour over the patch";
        for (const uint32_t around : {image.At(615, 44), image.At(632, 51), image.At(620, 39), image.At(627, 56)}) {
            EXPECT_NE(around, colour);
            for (int shift = 0; shift < 24; shift += 8) {
                EXPECT_LE(std::abs(int((colour >> shift) & 0xFF) - int((around >> shift) & 0xFF)), 8) << shift;
            }
        }
        const auto [owner, fresh] = owners.emplace(colour, p.entry);
        EXPECT_TRUE(fresh) << "the same signature as " << owner->second;
    }
    EXPECT_GE(owners.size(), 15u);
}

// The faces of the demonstration's commands carry their caption: dark strokes on a light
// plate, with nothing but pure green around the plate.
TEST_F(DemoContent, CommandFacesCarryTheirCaptionsOnKeyedPlates) {
    const Rgba faces = DecodeWithKovtool(Extracted("CMD.BMP"), dir.File("cmd.pam"));
    for (int id : {60, 62, 63, 4, 5, 45, 46, 27, 32, 1, 23, 38, 52}) {
        SCOPED_TRACE(id);
        const int x0 = 80 * (id % 8);
        const int y0 = 32 * (id / 8);
        int dark = 0;
        for (int y = y0 + 4; y < y0 + 25; ++y) {
            for (int x = x0 + 4; x < x0 + 76; ++x) {
                const uint32_t v = faces.At(x, y);
                const int r = v & 0xFF, g = (v >> 8) & 0xFF, b = (v >> 16) & 0xFF;
                dark += r < 96 && g < 96 && b < 96;
            }
        }
        EXPECT_GT(dark, 40) << "a caption's strokes";
        EXPECT_TRUE(AllOf(faces, x0, y0, x0 + 80, y0 + 2, kKey));
        EXPECT_TRUE(AllOf(faces, x0, y0 + 30, x0 + 80, y0 + 32, kKey));
    }
}

TEST_F(DemoContent, SoundsArePcmWaves) {
    // One line a sound, as Python's wave module reads it.
    std::vector<std::string> argv = {
        "python3", "-c",
        "import sys, wave\n"
        "for name in sys.argv[1:]:\n"
        "    w = wave.open(name)\n"
        "    print(w.getcomptype(), w.getnchannels(), w.getsampwidth(), w.getframerate(),\n"
        "          w.getnframes() > 0)\n"};
    for (const char* name : kSounds) argv.push_back(Extracted(name));
    const ProgramResult r = RunProgram(argv);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::string expected;
    for (size_t n = 0; n < std::size(kSounds); ++n) expected += "NONE 1 2 22050 True\n";
    EXPECT_EQ(r.out, expected);
}

std::vector<std::string> ScriptSources() {
    std::vector<std::string> names;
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
    if (!text.empty() && text.back() == '\n') text.pop_back();
    return text;
}

TEST(DemoScripts, OneEntryPerSourceInCodePage932) {
    const std::vector<std::string> sources = ScriptSources();
    ASSERT_FALSE(sources.empty());
    std::vector<std::string> labels;
    for (const auto& entry : ListEntries(GameFile("Script.TDA"))) labels.push_back(entry.first);
    std::sort(labels.begin(), labels.end());
    EXPECT_EQ(labels, sources);
    EXPECT_NE(std::find(labels.begin(), labels.end(), "InitMenu"), labels.end()) << "the title menu's label";

    // Our converter and the system's iconv give the same bytes.
    EXPECT_EQ(Entry(GameFile("Script.TDA"), "InitMenu"), IconvToCp932(ScriptText("InitMenu")));
    // Every entry reads back as its source in one iconv run over all of them, which converts
    // file after file: its output is the sources' texts one after another.
    TempDir dir;
    const ProgramResult extracted = Kovtool({"tda", "extract", GameFile("Script.TDA"), dir.File("scripts")});
    ASSERT_EQ(extracted.exitCode, 0) << extracted.err;
    std::vector<std::string> argv = {"iconv", "-f", "CP932", "-t", "UTF-8"};
    for (const std::string& label : sources) {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(dir.File("scripts/" + label), bytes)) << label;
        EXPECT_GT(bytes.size(), 0u) << label;
        argv.push_back(dir.File("scripts/" + label));
    }
    const ProgramResult back = RunProgram(argv);
    EXPECT_EQ(back.exitCode, 0) << back.err;
    size_t at = 0;
    for (const std::string& label : sources) {
        const std::string text = ScriptText(label);
        ASSERT_EQ(back.out.substr(at, text.size()), text) << label << " reads back otherwise";
        at += text.size();
    }
    EXPECT_EQ(at, back.out.size());
}

TEST(DemoScripts, TitleMenuLabelWritesItsGuide) {
    const ProgramResult r = Kovtool({"script", "run", GameFile("Script.TDA"), "--label", "InitMenu"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, U8(u8"メニューから選んでください。"));
}

// The tags of a label's text: each tag's words, the name upper-cased.
std::vector<std::vector<std::string>> Tags(const std::string& text) {
    std::vector<std::vector<std::string>> tags;
    for (size_t open = text.find('<'); open != std::string::npos; open = text.find('<', open + 1)) {
        const size_t close = text.find('>', open);
        if (close == std::string::npos) break;
        std::vector<std::string> words;
        std::istringstream in(text.substr(open + 1, close - open - 1));
        for (std::string w; in >> w;) words.push_back(w);
        if (words.empty()) continue;
        std::transform(words[0].begin(), words[0].end(), words[0].begin(), ::toupper);
        tags.push_back(words);
    }
    return tags;
}

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// A jump that finds its label drops the rest of the pending text, so where a scene puts its
// own text after a jump, the label must carry it; and labels that would swallow a scene's
// text must not exist.
TEST(DemoScripts, LabelsCarryWhatTheirJumpsDrop) {
    const std::vector<std::string> labels = ScriptSources();
    EXPECT_TRUE(EndsWith(ScriptText("NewGame"), "<MODE 3>"));
    int exits = 0, questions = 0, endings = 0;
    for (const std::string& label : labels) {
        SCOPED_TRACE(label);
        const std::string text = ScriptText(label);
        for (const char* prefix : {"ExitAdventure.", "AddSchedule.", "CancelSchedule."}) {
            if (label.rfind(prefix, 0) != 0) continue;
            EXPECT_TRUE(EndsWith(text, "<SP><MODE 3>"));
            ++exits;
        }
        if (label.rfind("ConfirmSchedule.", 0) == 0 || label.rfind("ConfirmAssistance.", 0) == 0) {
            EXPECT_NE(text.find(U8(u8"？")), std::string::npos) << "its own question";
            if (label[7] == 'S') {
                EXPECT_NE(text.find(U8(u8"明日")), std::string::npos)
                    << "the day asked about: the next, which keeps it";
            }
            ++questions;
        }
        if (label.rfind("ExitSchedule.", 0) == 0) {
            EXPECT_TRUE(EndsWith(text, "<SD><MODE 3>"));
            ++exits;
        }
        if (label.rfind("InitEnding", 0) == 0) {
            EXPECT_TRUE(EndsWith(text, "<END><MODE 2>"));
            ++endings;
        }
        EXPECT_NE(label, "InitViewer");
        EXPECT_NE(label, "InitEnding");
        EXPECT_FALSE(label.rfind("InitSchedule.", 0) == 0 && label.back() == '.');
    }
    EXPECT_EQ(exits, 8 + 4 + 4 + 2);
    EXPECT_EQ(questions, 4 + 2);
    EXPECT_EQ(endings, 5);
}

// Every label a script names (J, the command names of ACMD, the answers of CMD, IMAP's
// label), the guides and the help of the bars' buttons, and every label the scenes jump to on the
// demonstration's paths exists.
TEST(DemoScripts, EveryNamedLabelExists) {
    const std::vector<std::string> labels = ScriptSources();
    const std::set<std::string> names(labels.begin(), labels.end());
    std::vector<std::string> wanted = {"InitMenu", "NewGame",       "InitPrologue",  "InitOption",
                                       "InitMap",  "InitAdventure", "PrivateCommand"};
    const std::vector<std::pair<std::string, std::string>> people = {
        {"BG01", "B"}, {"BG02", "F"}, {"BG03", "G"}, {"BG04", "H"}, {"BG05", "C"},
        {"BG05", "K"}, {"BG06", "M"}, {"BG06", "L"}, {"BG07", "I"}, {"BG08", "J"}};
    for (const auto& [background, person] : people) {
        wanted.push_back("InitAdventure." + background + ".CH_" + person);
        wanted.push_back("ExitAdventure." + background);
    }
    for (const char* background : {"BG03", "BG04", "BG07", "BG08"}) {
        for (const char* kind : {"BusySchedule.", "ConfirmSchedule.", "AddSchedule.", "CancelSchedule."}) {
            wanted.push_back(std::string(kind) + background);
        }
    }
    wanted.insert(wanted.end(), {"ConfirmAssistance.BG02", "ConfirmAssistance.BG06"});
    for (int n = 0; n < 8; ++n) wanted.push_back("Symbol" + std::to_string(n));
    for (int n = 1; n <= 6; ++n) wanted.push_back("Private" + std::to_string(n));
    for (const char* stat : {"TEC", "EXP", "FEL"}) {
        for (const char* level : {"00", "20", "40"}) {
            for (const char* success : {".0", ".1"}) wanted.push_back(std::string("Private") + stat + level + success);
        }
    }
    // The schedule's activities and outcomes, the private events, the endings, the extras'
    // thumbnails and the galleries' captions, the music mode and its tracks.
    for (int n = 0; n < 10; ++n) wanted.push_back("InitSchedule." + std::to_string(n));
    wanted.insert(wanted.end(), {"ExitSchedule.0", "ExitSchedule.1", "PrivateEvent_Check", "PrivateEvent_TEC",
                                 "PrivateEvent_EXP", "PrivateEvent_FEL", "PrivateEvent_Cancel", "PrivateEvent_Failure",
                                 "InitAppendix", "InitMusic", "Viewer00"});
    for (int n = 0; n < 5; ++n) wanted.push_back("InitEnding" + std::to_string(n));
    char name[32];
    for (int n = 1; n <= 24; ++n) {
        for (const char* format : {"OPT_GR%02d", "OPT_EV%02d"}) {
            std::snprintf(name, sizeof name, format, n);
            wanted.push_back(name);
        }
    }
    for (int n = 1; n <= 50; ++n) {
        if (n > 20 && n < 31) continue;
        std::snprintf(name, sizeof name, "Viewer%02d", n);
        wanted.push_back(name);
    }
    for (int n = 2; n <= 5; ++n) {
        std::snprintf(name, sizeof name, "CDDA%02d", n);
        wanted.push_back(name);
    }
    // The guide the bars of the title, the map, the extras and the music mode show once
    // open, and the hover help of each of their buttons.
    for (const auto& [label, mode] :
         {std::pair<std::string, int>{"InitMenu", 2}, {"InitMap", 3}, {"InitAppendix", 7}, {"InitMusic", 20}}) {
        char guide[16];
        std::snprintf(guide, sizeof guide, "GUIDE%02d.00.00", mode);
        wanted.push_back(guide);
        for (const std::vector<std::string>& tag : Tags(ScriptText(label))) {
            if (tag[0] != "SCMD") continue;
            for (size_t i = 1; i < tag.size(); ++i) {
                char help[16];
                std::snprintf(help, sizeof help, "HELP%02d.%02d", mode, std::stoi(tag[i]));
                wanted.push_back(help);
            }
        }
    }
    for (const std::string& label : labels) {
        for (const std::vector<std::string>& tag : Tags(ScriptText(label))) {
            const std::string& code = tag[0];
            if (code == "J" && tag.size() > 1) wanted.push_back(tag[1]);
            if (code == "ACMD" && tag.size() > 2) wanted.push_back(tag[2]);
            if (code == "IMAP" && tag.size() > 3) wanted.push_back(tag[3]);
            if (code == "CMD") {
                for (size_t i = 2; i < tag.size(); i += 2) wanted.push_back(tag[i]);
            }
        }
    }
    for (const std::string& label : wanted) EXPECT_EQ(names.count(label), 1u) << label;
}

// The map's tour starts a new game whose characters are met on their sites on the first
// map day, with story events waiting for the meetings they need.
TEST(DemoScripts, TheNewGameSetsUpTheMapsEventsAndCharacters) {
    const ProgramResult r =
        Kovtool({"map", "run", GameFile("Script.TDA"), "--run", "MapTour", "--enter", "--start", "--entries"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* line : {"enter 0 0 3 1\n", "occupant 0 0\n", "occupant 6 2\n", "active A_00 0 0\n",
                             "start <SEVENT A_00 2><J A_00>\n", "slot 0 0 A_00 2 1\n"}) {
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
    }
    EXPECT_EQ(r.out.find("active B_01"), std::string::npos) << "it waits for two meetings";
    EXPECT_NE(r.out.find("entry B_01 0 0 4 62 1 3 2 0 1 -1 "), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("unfinished"), std::string::npos);
}

// What the build writes when the game folder has no settings yet (the folder's own file
// holds what the player has seen since).
TEST(DemoSettings, SaveFileIsThisGamesAndStartsInAWindow) {
    TempDir folder;
    const ProgramResult written = RunProgram({BuiltProgram("content/demo/write_demo_settings")}, "", {}, folder.Path());
    ASSERT_EQ(written.exitCode, 0) << written.err;
    const std::string settings = folder.File("Save.TDA");
    std::vector<std::pair<std::string, long>> entries = ListEntries(settings);
    std::sort(entries.begin(), entries.end());
    const std::vector<std::pair<std::string, long>> expected = {{"Moonwhistle", 11}, {"common", 66}, {"data", 140}};
    EXPECT_EQ(entries, expected);
    EXPECT_EQ(Entry(settings, "Moonwhistle"), "Moonwhistle");
    EXPECT_EQ(Entry(settings, "common"), std::string(66, '\0'));

    const std::string data = Entry(settings, "data");
    ASSERT_EQ(data.size(), 140u);
    EXPECT_EQ(data.substr(0, 4), std::string("\x19\0\0\0", 4)) << "frame interval 25 ms";
    // interface side, antialiasing, hover help, reserved, 32-bit colour, Direct3D, full screen
    EXPECT_EQ(data.substr(4, 7), std::string("\0\0\1\1\0\0\0", 7));
    EXPECT_EQ(data.substr(11), std::string(129, '\0'));
}

}  // namespace
