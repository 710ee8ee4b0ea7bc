// kovtool script run --layout, text render and text font: the exact output formats.

#include <sstream>

#include "tests/engine/text/layout_fixture.h"

namespace {

ProgramResult Kovtool(const std::vector<std::string>& args) {
    std::vector<std::string> argv = {BuiltProgram("kovtool")};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunProgram(argv);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(KovtoolTextTest, TheLayoutListing) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(
        dir.File("s.txt"), U8(u8"<FONT 'ＭＳ ゴシック' 24 24><COLOR FF000080><I>あA\t<HR 2><IMG none.bmp>#<U><S>漢")));
    const ProgramResult r = Kovtool({"script", "run", dir.File("s.txt"), "--layout", "--size", "100,60", "--rect",
                                     "10,0,90,60", "--depth", "16", "--fill", "1234", "--no-cache"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> expected = {
        U8(u8"G\t82A0\tあ\t10\t0\t24\t24\t10,0,34,24\tFF000080\th\t1\t1\t0\ti\tＭＳ ゴシック"),
        U8(u8"G\t41\tA\t34\t0\t12\t24\t34,0,46,24\tFF000080\th\t1\t1\t0\ti\tＭＳ ゴシック"),
        U8(u8"G\t09\t?\t46\t0\t0\t24\t-\tFF000080\th\t1\t1\t0\ti\tＭＳ ゴシック"),
        // HR's line feed only ends the line: the rule is drawn at the pen's line.
        "R\t10,0,90,2\tok",
        "I\tnone.bmp\t90\t2\t-",
        "B",
        U8(u8"G\t8ABF\t漢\t10\t0\t24\t24\t10,0,34,24\tFF000080\th\t1\t1\t0\tius\tＭＳ ゴシック"),
        "E\t34\t0\t6",
    };
    EXPECT_EQ(Lines(r.out), expected) << r.out;
}

TEST(KovtoolTextTest, RenderWritesThePageAskedFor) {
    TempDir dir;
    ASSERT_TRUE(WriteFileBytes(dir.File("s.txt"), U8(u8"<FONT 'MS Gothic' 16 16><COLOR FFFFFF>一<P>二三")));
    ProgramResult r = Kovtool({"text", "render", dir.File("s.txt"), dir.File("p1.pam"), "--size", "60,20"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, "60x20 32 1\n");
    r = Kovtool({"text", "render", dir.File("s.txt"), dir.File("p2.pam"), "--size", "60,20", "--page", "2"});
    EXPECT_EQ(r.out, "60x20 32 2\n");
    r = Kovtool({"text", "render", dir.File("s.txt"), dir.File("p9.pam"), "--size", "60,20", "--page", "9"});
    EXPECT_EQ(r.out, "60x20 32 2\n");  // the text ends on page 2
    Pam p1, p2;
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("p1.pam"), bytes));
    ASSERT_TRUE(ReadPam(bytes, p1));
    ASSERT_TRUE(ReadFileBytes(dir.File("p2.pam"), bytes));
    ASSERT_TRUE(ReadPam(bytes, p2));
    auto whiteColumns = [](const Pam& pam) {
        int right = 0;
        for (int y = 0; y < pam.height; ++y) {
            for (int x = 0; x < pam.width; ++x) {
                if (pam.rgba.substr((static_cast<size_t>(y) * pam.width + x) * 4, 3) == "\xFF\xFF\xFF")
                    right = std::max(right, x + 1);
            }
        }
        return right;
    };
    EXPECT_GT(whiteColumns(p1), 8);  // one character on page 1
    EXPECT_LE(whiteColumns(p1), 16);
    EXPECT_GT(whiteColumns(p2), 24);  // two on page 2, the first page cleared by the click
    // ImageMagick reads what was written; 8-bit surfaces are grey maps.
    const ProgramResult identify = RunProgram({"/usr/bin/identify", "-format", "%w %h", dir.File("p1.pam")});
    EXPECT_EQ(identify.out, "60 20");
    r = Kovtool(
        {"text", "render", dir.File("s.txt"), dir.File("g.pam"), "--size", "60,20", "--depth", "8", "--fill", "FF"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    ASSERT_TRUE(ReadFileBytes(dir.File("g.pam"), bytes));
    EXPECT_EQ(bytes.rfind("P7\nWIDTH 60\nHEIGHT 20\nDEPTH 1\nMAXVAL 255\nTUPLTYPE GRAYSCALE\nENDHDR\n", 0), 0u);
    EXPECT_NE(bytes.find('\0'), std::string::npos);  // the ink, in a field of 0xFF
    // With --layout the listing, up to the page written, in place of the summary.
    r = Kovtool({"text", "render", dir.File("s.txt"), dir.File("l.pam"), "--size", "60,20", "--layout"});
    const std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0].rfind(U8(u8"G\t88EA\t一\t0\t0\t16\t16\t0,0,16,16\t"), 0), 0u) << lines[0];
    EXPECT_EQ(lines[1], "B");
    EXPECT_EQ(lines[2], "E\t0\t0\t5");
}

// <U> underlines in the cell the character is drawn into, whose bitmap is exactly the cell
// high: the bar takes the cell's lowest rows (in vertical writing, turned, its leftmost
// columns) across the three characters, at every size and antialiasing scale; nothing else
// changes. White text on black, so any coverage of the bar shows.
TEST(KovtoolTextTest, RenderDrawsTheUnderlineInsideTheCell) {
    TempDir dir;
    const auto render = [&](bool vertical, int size, int scale, bool underline, Pam& out) {
        const std::string script = "<AA " + std::to_string(scale) + "><COLOR FFFFFF><FONT \"" + (vertical ? "@" : "") +
                                   "MS Gothic\" " + std::to_string(size) + " " + std::to_string(size) + ">" +
                                   (vertical ? "<VW>" : "") + (underline ? "<U>" : "") + U8(u8"あいう");
        const std::string pam = dir.File(underline ? "u.pam" : "p.pam");
        if (!WriteFileBytes(dir.File("s.txt"), script)) return false;
        const std::string extent = std::to_string(5 * size);
        const ProgramResult r = Kovtool({"text", "render", dir.File("s.txt"), pam, "--size", extent + "," + extent});
        std::string bytes;
        return r.exitCode == 0 && ReadFileBytes(pam, bytes) && ReadPam(bytes, out);
    };
    for (bool vertical : {false, true}) {
        for (int size : {14, 20, 24, 48}) {
            for (int scale : {1, 4, 6}) {
                SCOPED_TRACE(std::string(vertical ? "vertical " : "") + std::to_string(size) + " px, AA " +
                             std::to_string(scale));
                Pam plain, underlined;
                ASSERT_TRUE(render(vertical, size, scale, false, plain));
                ASSERT_TRUE(render(vertical, size, scale, true, underlined));
                ASSERT_EQ(underlined.rgba.size(), plain.rgba.size());
                // A pixel's place along the text and across it from the top of its cells: a
                // vertical line runs down the first column, its cells turned a quarter turn
                // clockwise.
                const int extent = 5 * size;
                const auto red = [extent](const Pam& pam, int x, int y) {
                    return static_cast<unsigned char>(pam.rgba[(static_cast<size_t>(y) * extent + x) * 4]);
                };
                int changed = 0;
                for (int y = 0; y < extent; ++y) {
                    for (int x = 0; x < extent; ++x) {
                        if (red(underlined, x, y) == red(plain, x, y)) continue;
                        ++changed;
                        const int along = vertical ? y : x, across = vertical ? size - 1 - x : y;
                        ASSERT_LT(along, 3 * size) << x << "," << y;
                        ASSERT_GE(across, size - std::max(1, size / 8)) << x << "," << y;
                        ASSERT_LT(across, size) << x << "," << y;
                    }
                }
                EXPECT_GT(changed, 0);
                // The bar's outer line is covered all along the three characters.
                for (int along = 0; along < 3 * size; ++along) {
                    EXPECT_GT(vertical ? red(underlined, 0, along) : red(underlined, along, size - 1), 0) << along;
                }
            }
        }
    }
}

TEST(KovtoolTextTest, FontShowsTheRealisation) {
    ProgramResult r = Kovtool({"text", "font", U8(u8"ＭＳ ゴシック"), "--chars", U8(u8"あAｱ")});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::string> lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 9u) << r.out;
    EXPECT_EQ(lines[0], "family IPAGothic");
    EXPECT_EQ(lines[1].rfind("file /", 0), 0u);
    EXPECT_EQ(lines[2], "vertical 0");
    EXPECT_EQ(lines[3], "em 24 24");
    EXPECT_EQ(lines[4], "ascent 21");
    EXPECT_EQ(lines[5], "height 24");
    EXPECT_EQ(lines[6], U8(u8"advance 82A0 あ 24"));
    EXPECT_EQ(lines[7], "advance 41 A 12");
    EXPECT_EQ(lines[8], U8(u8"advance B1 ｱ 12"));
    r = Kovtool({"text", "font", U8(u8"@ＭＳ 明朝"), "--size", "20,20", "--scale", "6", "--weight", "700"});
    lines = Lines(r.out);
    ASSERT_EQ(lines.size(), 8u) << r.out;
    EXPECT_EQ(lines[0], "family IPAMincho");
    EXPECT_EQ(lines[2], "vertical 1");
    EXPECT_EQ(lines[3], "em 120 120");
    EXPECT_EQ(lines[6], U8(u8"advance 82A0 あ 121"));  // emboldening widens by one device pixel
}

TEST(KovtoolTextTest, ErrorsAndUsage) {
    TempDir dir;
    ProgramResult r = Kovtool({"text", "render", dir.File("missing.txt"), dir.File("o.pam")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "kovtool: " + dir.File("missing.txt") + ": cannot read the file\n");
    ASSERT_TRUE(WriteFileBytes(dir.File("s.txt"), "a"));
    r = Kovtool({"text", "render", dir.File("s.txt"), dir.File("no/such/dir/o.pam")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.err, "kovtool: " + dir.File("no/such/dir/o.pam") + ": cannot write file\n");
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"script", "run", dir.File("s.txt"), "--size", "10,10"},  // a layout option without --layout
             {"script", "run", dir.File("s.txt"), "--layout", "--depth", "12"},
             {"script", "run", dir.File("s.txt"), "--layout", "--rect", "1,2,3"},
             {"script", "run", dir.File("s.txt"), "--layout", "--size", "0,10"},
             {"script", "run", dir.File("s.txt"), "--layout", "--fill", "xyz"},
             {"script", "run", dir.File("s.txt"), "--layout", "--line-start", "other"},
             {"text", "render", dir.File("s.txt")},
             {"text", "render", dir.File("s.txt"), dir.File("o.pam"), "--page", "0"},
             {"text", "font"},
             {"text", "font", "x", "--scale", "17"},
             {"text", "other"},
         }) {
        r = Kovtool(args);
        EXPECT_EQ(r.exitCode, 2) << args[1] << " " << args.back();
        EXPECT_NE(r.err.find("usage:"), std::string::npos);
    }
}

}  // namespace
