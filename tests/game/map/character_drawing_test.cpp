// The map characters on the back buffer, with a sprite sheet drawn by ImageMagick: a
// cell per frame and character, keyed pure green, dissolving with the level, the previous
// cell dissolving out, back to front, cut at the screen's edges.

#include "game/map/character_drawing.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "media/archive/archive_file.h"
#include "tests/support/alpha_surface_fixture.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_support.h"

namespace {

constexpr uint32_t kScreen = 0x203040;
// Cells (frame, row) of the 3 x 2 sheet; the right 8 columns of each cell are pure green.
constexpr uint32_t kCell00 = 0xC04000;
constexpr uint32_t kCell10 = 0x4040C0;
constexpr uint32_t kCell20 = 0xC0C040;
constexpr uint32_t kCell01 = 0x804080;
// Pixels of a cell's colour: 40 x 64.
constexpr int kCellPixels = 40 * 64;

class CharacterDrawingTest : public BlitSurfaces {
protected:
    void SetUp() override {
        AddDrawnPicture(archive, "TPCHAR.BMP", dir.File("TPCHAR.BMP"),
                        {"-size", "144x128", "xc:#00ff00", "-fill", "#c04000", "-draw", "rectangle 0,0 39,63", "-fill",
                         "#4040c0", "-draw", "rectangle 48,0 87,63", "-fill", "#c0c040", "-draw",
                         "rectangle 96,0 135,63", "-fill", "#804080", "-draw", "rectangle 0,64 39,127"});
        ASSERT_TRUE(sheet.LoadNamedImage(DirectDraw(), archive, "TPCHAR", &format));
        sheet.ApplyColorKey(format);
        characters.ResetAll();
        Paint(screen, [](LONG, LONG) { return kScreen; });
    }

    MapCharacter& Show(int32_t c, int32_t level, int32_t frame, LONG x, LONG y) {
        MapCharacter& character = characters[c];
        character.level = level;
        character.frame = frame;
        character.screenX = x;
        character.screenY = y;
        return character;
    }
    void Draw() { DrawCharacters(screen, sheet, SortByDepth(characters)); }
    int Count(uint32_t colour) { return CountColour(screen, colour); }

    TempDir dir;
    PixelFormat format{32};
    ArchiveFile archive;
    ColorKeyedImage sheet;
    Surface& screen = Make(32, 200, 150);
    MapCharacters characters;
};

TEST_F(CharacterDrawingTest, AFullyShownCharacterIsItsCellKeyedAtItsScreenPoint) {
    Show(0, 8, 1, 10, 20);
    Draw();
    EXPECT_EQ(Count(kCell10), kCellPixels);
    EXPECT_EQ(Get(screen, 10, 20) & 0xFFFFFF, kCell10);
    EXPECT_EQ(Get(screen, 49, 83) & 0xFFFFFF, kCell10);
    EXPECT_EQ(Get(screen, 50, 20) & 0xFFFFFF, kScreen);  // the cell's green columns
    EXPECT_EQ(Get(screen, 9, 20) & 0xFFFFFF, kScreen);

    // The row is the character's: row 1 for B.
    Show(1, 8, 0, 100, 60);
    Draw();
    EXPECT_EQ(Count(kCell01), kCellPixels);
}

TEST_F(CharacterDrawingTest, LevelsBelowEightDrawThatManyPatterns) {
    for (int32_t level : {0, 1, 4, 7}) {
        Paint(screen, [](LONG, LONG) { return kScreen; });
        Show(0, level, 2, 10, 20);
        Draw();
        EXPECT_EQ(Count(kCell20), kCellPixels * level / 8) << level;
    }
}

// At level 8 the previous cell covers crossFade eighths of the new one.
TEST_F(CharacterDrawingTest, ThePreviousCellDissolvesOutOverTheNewOne) {
    MapCharacter& a = Show(0, 8, 1, 10, 20);
    a.previousFrame = 0;
    a.crossFade = 3;
    Draw();
    EXPECT_EQ(Count(kCell00), kCellPixels * 3 / 8);
    EXPECT_EQ(Count(kCell10), kCellPixels * 5 / 8);
    // Below level 8 the previous cell is not drawn.
    Paint(screen, [](LONG, LONG) { return kScreen; });
    a.level = 6;
    Draw();
    EXPECT_EQ(Count(kCell00), 0);
}

// A cell that is not wholly inside the sheet is not drawn, however far outside it lies.
TEST_F(CharacterDrawingTest, ACellOutsideTheSheetDrawsNothing) {
    const struct {
        int32_t frame, row;
    } cases[] = {{3, 0}, {-1, 0}, {0, 2}, {0, -1}, {INT32_MAX, 0}, {INT32_MIN, 1}, {1, INT32_MAX}};
    for (const auto& c : cases) {
        for (int32_t level : {4, 8}) {
            MapCharacter& a = Show(0, level, c.frame, 10, 20);
            a.row = c.row;
            Draw();
            EXPECT_EQ(Count(kScreen), 200 * 150) << c.frame << "," << c.row << " at " << level;
        }
    }
    // A previous cell outside the sheet leaves the new cell whole.
    MapCharacter& a = Show(0, 8, 1, 10, 20);
    a.row = 0;
    a.previousFrame = 7;
    a.crossFade = 5;
    Draw();
    EXPECT_EQ(Count(kCell10), kCellPixels);
}

// Over the screen's edges the visible part is drawn, fully shown or dissolving alike.
TEST_F(CharacterDrawingTest, ACharacterOverTheEdgeShowsItsVisiblePart) {
    const struct {
        LONG x, y;
        int visible;
    } cases[] = {{180, 20, 20 * 64}, {-20, 20, 20 * 64}, {10, 110, 40 * 40}, {10, -60, 40 * 4}, {300, 20, 0}};
    for (const auto& c : cases) {
        for (int32_t level : {8, 4}) {
            Paint(screen, [](LONG, LONG) { return kScreen; });
            Show(0, level, 1, c.x, c.y);
            Draw();
            EXPECT_EQ(Count(kCell10), c.visible * level / 8) << c.x << "," << c.y << " at " << level;
        }
    }
}

// Drawn back to front by screen y: the lower character stands in front whatever its letter.
TEST_F(CharacterDrawingTest, TheLowerCharacterIsDrawnInFront) {
    Show(0, 8, 0, 10, 40);
    Show(1, 8, 1, 10, 20).row = 0;  // this sheet's second row has one cell only
    Draw();
    EXPECT_EQ(Get(screen, 10, 50) & 0xFFFFFF, kCell00);
    EXPECT_EQ(Get(screen, 10, 30) & 0xFFFFFF, kCell10);
    characters[1].screenY = 45;
    Draw();
    EXPECT_EQ(Get(screen, 10, 50) & 0xFFFFFF, kCell10);
}

// The frame's whole: the walk moves the cell along in its columns.
TEST_F(CharacterDrawingTest, SteppingAndDrawingShowTheWalk) {
    characters.Place("A", -731700, 67500, 1);
    characters[0].level = 8;
    characters[0].step = 0;
    characters.WalkTo("A", -731700, 67500 - 64800);
    StepAndDrawCharacters(characters, screen, sheet);  // chooses direction 0, its facing already
    EXPECT_EQ(Get(screen, 50, 40) & 0xFFFFFF, kCell10);
    EXPECT_EQ(Count(kCell10), kCellPixels);
    Paint(screen, [](LONG, LONG) { return kScreen; });
    StepAndDrawCharacters(characters, screen, sheet);
    EXPECT_EQ(characters[0].screenX, 49);
    EXPECT_EQ(characters[0].screenY, 41);
    EXPECT_EQ(Count(kCell00), kCellPixels);
    EXPECT_EQ(Get(screen, 49, 41) & 0xFFFFFF, kCell00);
}

}  // namespace
