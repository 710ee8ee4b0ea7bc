// Pictures written by ImageMagick, decoded by `kovtool image decode`, must equal
// ImageMagick's own decoding of the same file at the bits the surface keeps.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/media_fixtures.h"
#include "tests/support/test_support.h"

namespace {

// One picture to write with ImageMagick's convert, decode with kovtool and compare.
struct Case {
    const char* name;
    std::vector<std::string> args;  // convert options between the source and the output
    bool alphaSource;               // made from the source with a two-level alpha
    // When false, the alpha channel is skipped in the comparison.
    bool compareAlpha;
    int fileBits;       // header bit count expected in the written file (0: not checked)
    int depth = 0;      // the surface depth asked of the decoder (0: the file's own)
    int fileDepth = 0;  // 15 or 16 for files of 5- or 6-bit channels: the bits compared
};

// Channel bits a surface depth keeps, red, green, blue.
void ChannelBits(int depth, int bits[3]) {
    // 8 bits each by default; 15 keeps 5-5-5 and 16 keeps 5-6-5.
    bits[0] = bits[1] = bits[2] = 8;
    if (depth == 15) bits[0] = bits[1] = bits[2] = 5;
    if (depth == 16) bits[0] = 5, bits[1] = 6, bits[2] = 5;
}

class CodecConformance : public ::testing::Test {
protected:
    // Runs once for the suite: every Check reads src.png or alpha.png from this shared directory,
    // which TearDownTestSuite deletes.
    static void SetUpTestSuite() {
        dir_ = new TempDir();
        // A fixed seed makes the plasma the same on every run; 37x23 is the size Check expects
        // back.
        RunConvert({"-size", "37x23", "-seed", "5", "plasma:fractal", "-depth", "8", dir_->File("src.png")});
        // A two-level alpha: opaque except a band of fully transparent pixels.
        RunConvert({dir_->File("src.png"), "-alpha", "set", "-region", "9x23+10+0", "-alpha", "transparent", "+region",
                    dir_->File("alpha.png")});
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
    }

    void Check(const Case& c, const std::string& extension) {
        SCOPED_TRACE(c.name);
        const std::string file = dir_->File(std::string(c.name) + extension);
        // Arguments run source, then the case options, then the output file, the order convert
        // takes them in.
        std::vector<std::string> args = {dir_->File(c.alphaSource ? "alpha.png" : "src.png")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        args.push_back(file);
        RunConvert(args);
        if (c.fileBits != 0) {
            std::string bytes;
            ASSERT_TRUE(ReadFileBytes(file, bytes));
            // Byte 28 of a BMP is the bit count of its info header, and byte 16 of a TGA is its
            // pixel depth.
            const int bits = extension == ".bmp" ? static_cast<uint8_t>(bytes[28]) : static_cast<uint8_t>(bytes[16]);
            ASSERT_EQ(bits, c.fileBits) << "ImageMagick wrote another layout than the case means";
        }
        const std::string pamPath = file + ".pam";
        std::vector<std::string> decode = {BuiltProgram("kovtool"), "image", "decode", file, pamPath};
        if (c.depth != 0) {
            decode.push_back("--depth");
            decode.push_back(std::to_string(c.depth));
        }
        // On success kovtool prints the width, height and depth of the surface it decoded into.
        const ProgramResult r = RunProgram(decode);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        int width = 0, height = 0, depth = 0;
        ASSERT_EQ(std::sscanf(r.out.c_str(), "%dx%d %d", &width, &height, &depth), 3) << r.out;
        if (c.depth != 0) {
            EXPECT_EQ(depth, c.depth);
        }
        EXPECT_EQ(width, 37);
        EXPECT_EQ(height, 23);
        std::string pamBytes;
        ASSERT_TRUE(ReadFileBytes(pamPath, pamBytes));
        Pam pam;
        ASSERT_TRUE(ReadPam(pamBytes, pam));
        // ImageMagick's own decoding of the written file, as RGBA bytes in the same order as the
        // PAM.
        const std::string reference = ConvertToRgba(file);
        ASSERT_EQ(reference.size(), pam.rgba.size());
        int bits[3];
        // The bits compared are those the surface keeps, lowered to the file's own when its
        // channels are 5 or 6 bits: a 5-6-5 BMP decoded at 32 compares 5, 6 and 5.
        ChannelBits(depth, bits);
        if (c.fileDepth != 0) {
            int fileBits[3];
            ChannelBits(c.fileDepth, fileBits);
            for (int k = 0; k < 3; ++k) bits[k] = std::min(bits[k], fileBits[k]);
        }
        int mismatches = 0;
        // Stops after five mismatches so one bad file does not flood the log.
        for (size_t i = 0; i < reference.size() && mismatches < 5; ++i) {
            const int channel = static_cast<int>(i % 4);
            const uint8_t ours = static_cast<uint8_t>(pam.rgba[i]);
            uint8_t theirs = static_cast<uint8_t>(reference[i]);
            if (channel == 3) {
                if (!c.compareAlpha) continue;
                // At depth 15, alpha is expected as all or nothing: reference values of 128 and
                // above count as 255 and the rest as 0.
                if (depth == 15) theirs = theirs >= 128 ? 255 : 0;
            } else {
                // Keeps the top bits and zeroes the rest, so with 5 bits 0xAB becomes 0xA8; the
                // decoder is expected to leave the low bits 0.
                theirs = static_cast<uint8_t>((theirs >> (8 - bits[channel])) << (8 - bits[channel]));
            }
            if (ours != theirs) {
                ++mismatches;
                ADD_FAILURE() << "pixel " << i / 4 << " channel " << channel << ": ours " << int(ours)
                              << ", ImageMagick " << int(theirs);
            }
        }
    }

    static TempDir* dir_;
};

TempDir* CodecConformance::dir_ = nullptr;

TEST_F(CodecConformance, BmpLayouts) {
    const std::vector<Case> cases = {
        {"bmp1", {"-colors", "2", "-type", "Palette", "-compress", "none"}, false, false, 1},
        {"bmp4", {"-colors", "16", "-type", "Palette", "-compress", "none"}, false, false, 4},
        {"bmp8", {"-type", "Palette", "-compress", "none"}, false, false, 8},
        {"bmp8rle", {"-type", "Palette"}, false, false, 8},
        {"bmp565", {"-define", "bmp:subtype=RGB565"}, false, false, 16},
        {"bmp1555", {"-define", "bmp:subtype=ARGB1555"}, true, true, 16},
        {"bmp24", {"-type", "TrueColor"}, false, false, 24},
        {"bmp32", {"-type", "TrueColorAlpha"}, true, true, 32},
    };
    // bmp1555 and bmp32 are the cases made from the alpha source and compared on alpha.
    for (const Case& c : cases) Check(c, ".bmp");
}

// Converted on decoding: the 24-bit and 16-bit rows through the row conversions, 37 pixels
// wide so each row has whole vector steps and a rest.
TEST_F(CodecConformance, DecodedIntoOtherDepths) {
    for (int depth : {15, 16, 32}) {
        for (const char* kind : {"bmp24", "bmp565", "t2_24", "t2_16"}) {
            const std::string name = std::string(kind) + "_at_" + std::to_string(depth);
            const bool tga = kind[0] == 't';
            std::vector<std::string> args = {"-type", "TrueColor"};
            int fileDepth = 0;
            // A 5-6-5 BMP and a TGA of 5-bit channels cap the bits compared, whatever depth the
            // surface has.
            if (std::string(kind) == "bmp565") args = {"-define", "bmp:subtype=RGB565"}, fileDepth = 16;
            if (std::string(kind) == "t2_16") args = {"-depth", "5"}, fileDepth = 15;
            // name lives until Check returns, so its c_str stays valid as the case's name.
            Check(Case{name.c_str(), args, false, false, 0, depth, fileDepth}, tga ? ".tga" : ".bmp");
        }
    }
}

TEST_F(CodecConformance, TgaTypesDepthsAndOrientations) {
    std::vector<Case> cases;
    const std::vector<std::pair<const char*, std::vector<std::string>>> kinds = {
        {"t2_16", {"-depth", "5"}},
        {"t2_24", {"-type", "TrueColor"}},
        {"t2_32", {"-type", "TrueColorAlpha"}},
        {"t10_16", {"-depth", "5", "-compress", "RLE"}},
        {"t10_24", {"-type", "TrueColor", "-compress", "RLE"}},
        {"t10_32", {"-type", "TrueColorAlpha", "-compress", "RLE"}},
        {"t1", {"-type", "Palette", "-compress", "none"}},
        {"t9", {"-type", "Palette", "-compress", "RLE"}},
    };
    for (const char* orient : {"BottomLeft", "TopLeft", "TopRight", "BottomRight"}) {
        for (const auto& [kind, args] : kinds) {
            // Only the 32-bit kinds come from the alpha source and compare alpha; each kind is
            // written in all four orientations.
            Case c{nullptr, args, std::string(kind).ends_with("32"), std::string(kind).ends_with("32"), 0};
            c.args.push_back("-orient");
            c.args.push_back(orient);
            const std::string name = std::string(kind) + "_" + orient;
            c.name = strdup(name.c_str());
            Check(c, ".tga");
            free(const_cast<char*>(c.name));
        }
    }
}

TEST_F(CodecConformance, DdsUncompressedAndBlockCompressed) {
    // mipmaps=0 writes a single level; dds_dxt5_mips keeps convert's default mipmap setting.
    const std::vector<Case> cases = {
        {"dds_none", {"-define", "dds:compression=none", "-define", "dds:mipmaps=0"}, true, true, 0},
        {"dds_dxt1", {"-define", "dds:compression=dxt1", "-define", "dds:mipmaps=0"}, false, false, 0},
        {"dds_dxt3", {"-define", "dds:compression=dxt3", "-define", "dds:mipmaps=0"}, true, true, 0},
        {"dds_dxt5", {"-define", "dds:compression=dxt5", "-define", "dds:mipmaps=0"}, true, true, 0},
        {"dds_dxt5_mips", {"-define", "dds:compression=dxt5"}, true, true, 0},
    };
    for (const Case& c : cases) Check(c, ".dds");
}

}  // namespace

namespace {

TEST(KovtoolImage, RejectedPicturesAndDepths) {
    TempDir dir;
    // Ten 0x01 bytes, which the decoder is expected to report as an unknown kind of file.
    ASSERT_TRUE(WriteFileBytes(dir.File("bad.tga"), std::string(10, '\x01')));
    ProgramResult r = RunProgram({BuiltProgram("kovtool"), "image", "decode", dir.File("bad.tga"), dir.File("o.pam")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err,
              "kovtool: " + dir.File("bad.tga") +
                  ": cannot decode it: not a TGA (the decoder its name chooses): it is an unknown kind of file\n");
    r = RunProgram({BuiltProgram("kovtool"), "image", "decode", dir.File("missing.bmp"), dir.File("o.pam")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "kovtool: " + dir.File("missing.bmp") + ": cannot read the file\n");
    // Each channel of #F8FC08 fits 5-6-5 exactly (0xF8 and 0x08 have their low three bits 0, and
    // 0xFC its low two), so the 16-bit decode gives the colour back unchanged with alpha 0xFF.
    RunConvert({"-size", "3x2", "xc:#F8FC08", "-type", "TrueColor", dir.File("ok.bmp")});
    r = RunProgram(
        {BuiltProgram("kovtool"), "image", "decode", dir.File("ok.bmp"), dir.File("o.pam"), "--depth", "16"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "3x2 16\n");
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("o.pam"), bytes));
    Pam pam;
    ASSERT_TRUE(ReadPam(bytes, pam));
    EXPECT_EQ(pam.rgba.substr(0, 4), std::string("\xF8\xFC\x08\xFF", 4));
    r = RunProgram({BuiltProgram("kovtool"), "image", "decode", dir.File("ok.bmp"), dir.File("o.pam"), "--depth", "8"});
    // An unsupported depth exits with 2, unlike the 1 of a picture that cannot be read or decoded.
    EXPECT_EQ(r.exitCode, 2);
}

// A picture the game cannot decode is named with why: the kind of file its bytes show when
// they are not what its name makes the game read, or that its kind is one the game does not
// read. The pictures are ImageMagick's.
TEST(KovtoolImage, SaysWhyAPictureCannotBeDecoded) {
    TempDir dir;
    // The contents are a PNG, a JPEG and a GIF, while the names ask for BMP, DDS and, with no
    // extension, BMP.
    RunConvert({"-size", "4x3", "xc:red", "PNG:" + dir.File("ROOM.BMP")});
    RunConvert({"-size", "4x3", "xc:red", "JPEG:" + dir.File("room.dds")});
    RunConvert({"-size", "4x3", "xc:red", "GIF:" + dir.File("ROOM")});
    RunConvert({"-size", "40x30", "xc:red", "-type", "TrueColor", "BMP3:" + dir.File("whole.bmp")});
    std::string whole;
    ASSERT_TRUE(ReadFileBytes(dir.File("whole.bmp"), whole));
    // The first 60 bytes of a whole BMP: a real BMP header with the rest of the file cut off.
    ASSERT_TRUE(WriteFileBytes(dir.File("cut.bmp"), whole.substr(0, 60)));
    ASSERT_TRUE(WriteFileBytes(dir.File("empty.tga"), ""));
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"ROOM.BMP", "not a BMP (the decoder its name chooses): it is a PNG picture"},
        {"room.dds", "not a DDS (the decoder its name chooses): it is a JPEG picture"},
        {"ROOM", "not a BMP (the decoder its name chooses): it is a GIF picture"},
        {"empty.tga", "not a TGA (the decoder its name chooses): it is an empty file"},
        {"cut.bmp", "a BMP the game does not read (damaged, or of a layout it does not take)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const ProgramResult r =
            RunProgram({BuiltProgram("kovtool"), "image", "decode", dir.File(c.file), dir.File("o.pam")});
        EXPECT_EQ(r.exitCode, 1);
        EXPECT_EQ(r.err, "kovtool: " + dir.File(c.file) + ": cannot decode it: " + c.reason + "\n");
        // Nothing goes to standard output when decoding fails.
        EXPECT_TRUE(r.out.empty()) << r.out;
    }
}

}  // namespace
