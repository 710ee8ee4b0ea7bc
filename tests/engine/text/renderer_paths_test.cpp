// The renderer's three pixel paths (direct, fast antialiasing, generic antialiasing) on
// every surface depth, with and without MMX, in both writing directions.

#include "media/blit/cpu_features.h"
#include "platform/gdi/font_info.h"
#include "tests/engine/text/layout_fixture.h"

namespace {

constexpr int kSize = 48;  // the surface
constexpr int kCell = 24;  // FONT 24: "A" is 12 x 24, "字" 24 x 24

// Only the destructor lifts the forcing, so MMX is restored whenever a scope ends, even when an
// assertion leaves it early.
class MmxSwitch {
public:
    explicit MmxSwitch(bool on) { ForceCpuFeaturesOff(!on); }
    ~MmxSwitch() { ForceCpuFeaturesOff(false); }
};

// Both byte copies are taken from one surface, before and after a single DrawChar, with the
// recorded glyph's cell.
struct Drawn {
    std::string before;  // the surface's bytes before drawing
    std::string after;
    RECT cell{};
    int bytesPerPixel = 4;

    uint32_t At(const std::string& bytes, int x, int y) const {
        uint32_t v = 0;
        // v starts at zero, so a 1-, 2- or 3-byte pixel fills only its low bytes. Rows are read as
        // exactly kSize pixels: depth 24 at (1, 2) starts at (2 * 48 + 1) * 3 = byte 291.
        std::memcpy(&v, bytes.data() + (static_cast<size_t>(y) * kSize + x) * bytesPerPixel, bytesPerPixel);
        return v;
    }
    uint32_t Before(int x, int y) const { return At(before, x, y); }
    uint32_t After(int x, int y) const { return At(after, x, y); }
    // The cell is half-open: right and bottom lie outside.
    bool Inside(int x, int y) const { return x >= cell.left && x < cell.right && y >= cell.top && y < cell.bottom; }
};

// White text (colour 0) with a black background colour (5) on a surface of random bytes
// (or of one grey, where pictures are compared turned); the character at the pen's start:
// (0, 0), or the right edge in vertical writing.
Drawn DrawOne(int depth, int scale, bool vertical, const std::string& character, bool randomBytes = true) {
    LayoutFixture f(kSize, kSize, depth);
    f.Tag("AA", " " + std::to_string(scale));
    f.Font(kCell);
    f.Tag("COLOR", " FFFFFF");
    f.Tag("SBGC", " 000000");
    if (vertical) {
        f.Tag("VW");
        f.window.Home();
    }
    if (randomBytes) {
        FillPattern(f.surface, 7);
    } else {
        f.surface.ColorFill(0x5A5A5A5A, nullptr);
    }
    Drawn d;
    // This gives 8 → 1, 15 and 16 → 2, 24 → 3 and 32 → 4 bytes a pixel.
    d.bytesPerPixel = depth == 15 ? 2 : (depth + 7) / 8;
    d.before = PixelBytes(f.surface);
    f.layout.DrawChar(f.window, character);
    d.after = PixelBytes(f.surface);
    EXPECT_EQ(f.observer.glyphs.size(), 1u);
    // With no glyph the cell stays empty, so Inside is false everywhere and every pixel must then
    // be unchanged.
    if (!f.observer.glyphs.empty()) d.cell = f.observer.glyphs[0].cell;
    return d;
}

// White in a depth's own layout (an 8-bit surface keeps only the transparency: 0).
uint32_t White(int depth) {
    switch (depth) {
    case 8: return 0;
    case 15: return 0x7FFF;
    case 16: return 0xFFFF;
    default: return 0xFFFFFF;
    }
}

// Masks off the spare top bit of 5-5-5 and the top byte of 32-bit pixels, so the white and
// unchanged counts compare colour bits only.
uint32_t ColorBits(int depth, uint32_t pixel) {
    if (depth == 15) return pixel & 0x7FFF;
    if (depth == 32) return pixel & 0xFFFFFF;
    return pixel;
}

// Only scales 4 and 6 on 16- or 32-bit surfaces count as the fast path; every other pair takes the
// direct or generic path.
bool FastPath(int depth, int scale) { return (scale == 4 || scale == 6) && (depth == 32 || depth == 16); }

// Gray in the target's layout: the fast path's table between black and white.
bool IsGray(int depth, uint32_t pixel) {
    if (depth == 16) {
        const uint32_t r = pixel >> 11, g = (pixel >> 5) & 0x3F, b = pixel & 0x1F;
        // Green has one more bit than red and blue, so a grey of red level r has green near 2r.
        // For r = 10, green may be 20 to 22.
        return r == b && g >= 2 * r && g <= 2 * r + 2;
    }
    // Called only for fast-path depths, so this branch sees 32-bit pixels: three equal colour
    // bytes and a zero top byte.
    return (pixel & 0xFF) == ((pixel >> 8) & 0xFF) && (pixel & 0xFF) == ((pixel >> 16) & 0xFF) && (pixel >> 24) == 0;
}

TEST(RendererPathsTest, EveryDepthScaleAndDirection) {
    // Five depths, six scales, two directions and two characters make 120 drawings.
    for (int depth : {8, 15, 16, 24, 32}) {
        for (int scale : {1, 2, 3, 4, 5, 6}) {
            for (bool vertical : {false, true}) {
                for (const std::string& character : {std::string("A"), Cp932(u8"字")}) {
                    const std::string name = std::to_string(depth) + " bits, scale " + std::to_string(scale) +
                                             (vertical ? ", vertical " : ", horizontal ") + character;
                    Drawn d;
                    {
                        // The switch lives only for this block, so the drawing runs with MMX
                        // allowed and the check below runs after it is restored.
                        MmxSwitch mmx(true);
                        d = DrawOne(depth, scale, vertical, character);
                    }
                    int unchanged = 0, white = 0, changed = 0;
                    for (int y = 0; y < kSize; ++y) {
                        for (int x = 0; x < kSize; ++x) {
                            const uint32_t before = d.Before(x, y), after = d.After(x, y);
                            // Outside the cell the full pixel, spare bits included, must keep its
                            // exact bytes.
                            if (!d.Inside(x, y)) {
                                ASSERT_EQ(after, before) << name << " outside the cell at " << x << "," << y;
                                continue;
                            }
                            if (FastPath(depth, scale)) {
                                ASSERT_TRUE(IsGray(depth, after)) << name << " at " << x << "," << y;
                            } else if (scale == 1) {
                                // At scale 1 there is no antialiasing: a pixel is either left
                                // alone or set to white. Other non-fast scales are checked only
                                // through the counts.
                                ASSERT_TRUE(after == before || after == White(depth))
                                    << name << " at " << x << "," << y;
                            }
                            unchanged += ColorBits(depth, after) == ColorBits(depth, before);
                            white += ColorBits(depth, after) == White(depth);
                            // changed compares whole pixels, while unchanged and white compare
                            // colour bits only.
                            changed += after != before;
                        }
                    }
                    EXPECT_GT(white, 0) << name;
                    EXPECT_GT(changed, 0) << name;
                    // The fast path paints the whole cell; the others leave the uncovered pixels.
                    if (FastPath(depth, scale)) {
                        // Random bytes can match the painted grey by chance, so a few unchanged
                        // pixels are allowed.
                        EXPECT_LT(unchanged, 4) << name;
                    } else {
                        // For "A" at FONT 24 the cell is 12 x 24 = 288 pixels, so more than 96
                        // must keep their colour.
                        EXPECT_GT(unchanged, (d.cell.right - d.cell.left) * (d.cell.bottom - d.cell.top) / 3) << name;
                    }
                }
            }
        }
    }
}

TEST(RendererPathsTest, VerticalWritingTurnsTheCellAQuarterTurnClockwise) {
    // In a horizontal face the glyph is drawn upright and written turned: the DIB's first row
    // becomes the cell's rightmost column, on every path, for square and half-width cells.
    for (int depth : {8, 15, 16, 24, 32}) {
        for (int scale : {1, 3, 4, 6}) {
            for (const std::string& character : {std::string("A"), Cp932(u8"字")}) {
                // The grey fill gives both drawings identical starting surfaces, so any difference
                // comes from the glyph alone.
                const Drawn h = DrawOne(depth, scale, false, character, false);
                const Drawn v = DrawOne(depth, scale, true, character, false);
                const int across = h.cell.right - h.cell.left, down = h.cell.bottom - h.cell.top;
                // The turn swaps the sides: the 12 x 24 cell of "A" becomes 24 x 12.
                ASSERT_EQ(v.cell.right - v.cell.left, down);
                ASSERT_EQ(v.cell.bottom - v.cell.top, across);
                for (int y = 0; y < down; ++y) {
                    for (int x = 0; x < across; ++x) {
                        // Horizontal (x, y) lands at column left + down - 1 - y and row top + x.
                        // For "A", down is 24, so (0, 0) goes to the cell's rightmost column, left
                        // + 23, on its top row.
                        ASSERT_EQ(v.After(v.cell.left + down - 1 - y, v.cell.top + x),
                                  h.After(h.cell.left + x, h.cell.top + y))
                            << depth << " bits, scale " << scale << " " << character << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(RendererPathsTest, MmxAndThePortableBlendAgree) {
    for (int depth : {8, 15, 16, 24, 32}) {
        for (int scale : {1, 2, 4, 5}) {
            Drawn on, off;
            {
                MmxSwitch mmx(true);
                on = DrawOne(depth, scale, false, Cp932(u8"字"));
            }
            {
                MmxSwitch mmx(false);
                off = DrawOne(depth, scale, false, Cp932(u8"字"));
            }
            // Exact equality is required everywhere except 32-bit at scales 2 and 5, where the
            // generic blend runs.
            if (depth != 32 || scale == 1 || FastPath(depth, scale)) {
                EXPECT_TRUE(on.after == off.after) << depth << " bits, scale " << scale;
                continue;
            }
            // The MMX blend and the per-pixel operation round apart by at most one level.
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    // All four bytes are compared, the top byte included.
                    for (int shift = 0; shift < 32; shift += 8) {
                        const int a = static_cast<int>((on.After(x, y) >> shift) & 0xFF);
                        const int b = static_cast<int>((off.After(x, y) >> shift) & 0xFF);
                        ASSERT_LE(std::abs(a - b), 1) << "scale " << scale << " at " << x << "," << y;
                    }
                }
            }
        }
    }
}

TEST(RendererPathsTest, ScalesPastSixteenAndHugeBitmapsDrawNothingButStillMeasure) {
    LayoutFixture f(100, kSize);
    f.Tag("COLOR", " FFFFFF");
    f.Tag("AA", " 17");
    f.Font(kCell);
    const std::string before = PixelBytes(f.surface);
    // At scale 17 nothing is drawn, yet each glyph is still measured and the pen still advances:
    // width 24, and the second glyph at x 24.
    f.Run(Cp932(u8"字字"));
    EXPECT_TRUE(PixelBytes(f.surface) == before);
    ASSERT_EQ(f.observer.glyphs.size(), 2u);
    EXPECT_EQ(f.observer.glyphs[0].width, 24);
    EXPECT_EQ(f.observer.glyphs[1].x, 24);
    EXPECT_EQ(f.layout.Renderer().DrawText(nullptr, "A", DT_BOTTOM), -1);

    TextRenderer& renderer = f.layout.Renderer();
    // At scale 16 a rectangle is multiplied 16 times in each direction, so both limits below are
    // measured in supersampled pixels.
    renderer.SetScale(16);
    RECT wide{0, 0, 1025, 1};  // 16400 pixels across
    EXPECT_EQ(renderer.DrawText(&wide, "A", DT_BOTTOM), -1);
    RECT big{0, 0, 1024, 1024};  // 1 GiB of DIB
    EXPECT_EQ(renderer.DrawText(&big, "A", DT_BOTTOM), -1);
    RECT fits{0, 0, 24, 24};
    // 24 x 24 becomes a 384 x 384 bitmap, which is accepted.
    EXPECT_EQ(renderer.DrawText(&fits, "A", DT_BOTTOM), 24);
    renderer.SetTarget(nullptr);
    // With no target, even a rectangle that fits returns -1.
    EXPECT_EQ(renderer.DrawText(&fits, "A", DT_BOTTOM), -1);
}

TEST(RendererPathsTest, TheInkCacheNeverChangesAPixel) {
    // The embedded <VW> tag switches the text to vertical writing partway through, so both
    // directions are drawn. Repeating the text below gives the cache repeated characters it can
    // hit.
    const std::string text = Cp932(u8"あいうえお漢字、。") + "ABC<VW>" + Cp932(u8"縦書き「ー」");
    std::string pages[2];
    for (int round = 0; round < 2; ++round) {
        // Round 0 draws with the cache off and round 1 with it on. Each round appends the pages of
        // scales 1, 4 and 3 in the same order, so the two strings can be compared whole.
        SetInkCacheEnabled(round == 1);
        for (int scale : {1, 4, 3}) {
            LayoutFixture f(120, 96);
            f.Tag("AA", " " + std::to_string(scale));
            f.Font(20, Cp932(u8"@ＭＳ 明朝"));
            f.Tag("COLOR", " FFFFFF");
            f.Run(text + text);
            pages[round] += PixelBytes(f.surface);
        }
    }
    SetInkCacheEnabled(true);
    EXPECT_TRUE(pages[0] == pages[1]);
    // A hit count above zero shows the equal pages actually came through the cache.
    EXPECT_GT(GetInkCacheStats().hits, 0u);
}

TEST(RendererPathsTest, RunOnSurfaceHandsTheTargetToTheLayout) {
    LayoutFixture f;
    f.Font(kCell);
    Surface other;
    ASSERT_TRUE(MakeSurface(other, f.dd.get(), 10, 10, 32));
    f.window.Pending().Assign("A");
    // Running the pending text on another surface makes that surface the renderer's target.
    f.window.RunOnSurface(&other, 1.0, 3);
    EXPECT_EQ(f.layout.Renderer().Target(), &other);
    ASSERT_EQ(f.observer.glyphs.size(), 1u);
    EXPECT_TRUE(f.observer.glyphs[0].hasCell);
    f.window.Pending().Assign("B");
    f.window.RunOnSurface(nullptr, 1.0, 3);  // no target: measured and advanced, nothing drawn
    EXPECT_EQ(f.layout.Renderer().Target(), nullptr);
    ASSERT_EQ(f.observer.glyphs.size(), 2u);
    EXPECT_FALSE(f.observer.glyphs[1].hasCell);
    // Each half-width character at FONT 24 is 12 wide, so "A" and then "B" leave the pen at 24.
    EXPECT_EQ(f.G().penX, 24);
}

}  // namespace
