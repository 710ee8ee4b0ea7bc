// The map's picture commands in the game on SDL's dummy display: each picture the map
// builds a name for lands in its layer, at its place, after its delay, in both copies of
// the background picture. The pictures are one colour each, drawn by ImageMagick.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/script/recording_layout.h"
#include "game/game_app.h"
#include "platform/ddraw/ddraw_screen.h"
#include "tests/support/test_support.h"

namespace {

struct Picture {
    std::string name;
    int width;
    int height;
};

// Every picture name the cases below load, with a size that shows where it lands.
const std::vector<Picture>& Pictures() {
    static const std::vector<Picture> pictures = {
        {"WP_A", 640, 480},  {"WP_C", 640, 480},   {"WP_E", 640, 480},   {"NAMED", 64, 64},    {"PT", 64, 64},
        {"AR03_A", 64, 64},  {"BK01_A", 640, 480}, {"RM02_E", 640, 480}, {"RM02_A", 640, 480}, {"PT_A", 64, 64},
        {"MDBS", 640, 480},  {"BG01", 64, 64},     {"IF07", 64, 32},     {"TPFR", 64, 32},     {"MDBS_A", 640, 480},
        {"FR01", 640, 480},  {"DAY05_A", 64, 32},  {"MP02_A", 64, 64},   {"MP03_B", 64, 64},   {"PF_B", 64, 64},
        {"MCBASE2", 64, 64},
    };
    return pictures;
}

// A colour of its own for each picture, exact in every display depth.
uint32_t ColourOf(const std::string& name) {
    const auto& pictures = Pictures();
    for (size_t i = 0; i < pictures.size(); ++i) {
        if (pictures[i].name == name)
            return static_cast<uint32_t>(((i * 53 + 40) % 256) << 16 | ((i * 97 + 16) % 256) << 8 | 200) & 0xF8F8F8;
    }
    return 0;
}

class MapPicturesTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<std::string> writer = {"python3", SourcePath("tests/support/archive_codec.py"), "write",
                                           workDir.File("KOV.TDA")};
        for (const Picture& p : Pictures()) {
            const std::string file = pictures.File(p.name + ".BMP");
            char colour[16];
            std::snprintf(colour, sizeof colour, "#%06x", ColourOf(p.name));
            std::vector<std::string> convert = {"convert", "-size",
                                                std::to_string(p.width) + "x" + std::to_string(p.height),
                                                std::string("xc:") + colour};
            // The calendar frame is a border around a transparent middle.
            if (p.name == "FR01") convert.insert(convert.end(), {"-fill", "#00ff00", "-draw", "rectangle 8,8 631,471"});
            convert.push_back("BMP3:" + file);
            const ProgramResult drawn = RunProgram(convert);
            ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
            writer.push_back(p.name + ".BMP=10:0:" + file);
        }
        const ProgramResult packed = RunProgram(writer);
        ASSERT_EQ(packed.exitCode, 0) << packed.err;
        app = std::make_unique<GameApp>(layout);
        ASSERT_TRUE(app->CreateMainWindow(nullptr, 640, 480, 0, 0));
        ASSERT_TRUE(app->CreateDisplay(640, 480));
        DisplayBitDepth = static_cast<int>(app->DisplayPixelFormat().dwRGBBitCount);
        ASSERT_EQ(app->MainArchive().Open("KOV.TDA"), ArchiveOk);
        // A background of its own to dissolve into: black, both copies.
        ASSERT_TRUE(WriteBlackBackground());
    }
    void TearDown() override {
        if (app && app->Window()) DestroyWindow(app->Window());
        app.reset();
        ResetDisplayTestHooks();
    }

    bool WriteBlackBackground() {
        const std::string file = pictures.File("BLACK.BMP");
        if (RunProgram({"convert", "-size", "640x480", "xc:black", "BMP3:" + file}).exitCode != 0) return false;
        std::string bytes;
        ReadFileBytes(file, bytes);
        ArchiveFile archive;
        archive.WriteBytes("BLACK.BMP", bytes.data(), static_cast<int32_t>(bytes.size()));
        return app->Background().LoadFromArchive(app->DirectDraw(), archive, "BLACK.BMP", &app->DisplayPixelFormat());
    }
    void Run(const std::string& text) {
        app->Pending().Assign(text);
        for (int i = 0; i < 20 && !app->Pending().Empty(); ++i) app->TextWindow::Run(500.0, kStatusEndOfText);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) app->UpdateMapAnimation();
    }
    static uint32_t Pixel(Surface& s, int x, int y) {
        EXPECT_EQ(s.LockRect(nullptr), DD_OK);
        uint32_t v = 0;
        std::memcpy(&v, static_cast<uint8_t*>(s.Desc().lpSurface) + y * s.Desc().lPitch + 4 * x, 4);
        s.Unlock();
        return v & 0xFFFFFF;
    }
    uint32_t Shown(int x, int y) { return Pixel(app->Background(), x, y); }
    uint32_t Kept(int x, int y) { return Pixel(app->Background().Master(), x, y); }
    // Pixels of the dither cell at (x, y) that show the colour in both copies (16 when whole).
    int CellCovered(POINT at, uint32_t colour) {
        int count = 0;
        for (int y = at.y; y < at.y + 4; ++y) {
            for (int x = at.x; x < at.x + 4; ++x) count += Shown(x, y) == colour && Kept(x, y) == colour;
        }
        return count;
    }

    ScopedWorkDir workDir;
    TempDir pictures;
    RecordingLayout layout;
    std::unique_ptr<GameApp> app;
};

// Each picture command, the frames its dissolve takes to be whole (its delay, eight
// patterns), a dither cell inside where it lands (at a multiple of 4 from its corner) and a
// point just outside.
TEST_F(MapPicturesTest, EachPictureLandsInItsLayerAtItsPlaceAfterItsDelay) {
    struct Case {
        const char* script;
        const char* picture;
        int frames;
        POINT cell;
        POINT outside;  // x -1: the picture covers the screen
    };
    const Case cases[] = {
        {"<LWP>", "WP_A", 8 + 8, {0, 0}, {-1, 0}},
        {"<LWP NAMED>", "NAMED", 8, {128, 16}, {127, 16}},
        {"<SF WEATHER 1><CAL 0 2><LWP>", "WP_E", 16, {636, 476}, {-1, 0}},
        // A weather beyond the letter tables reads their first letter.
        {"<SF WEATHER 5><CAL 0 1><LWP>", "WP_A", 16, {636, 476}, {-1, 0}},
        {"<SF WEATHER -1><CAL 0 2><LWP>", "WP_A", 16, {636, 476}, {-1, 0}},
        {"<CAL 0 2><WLAY>", "WP_C", 8, {4, 4}, {-1, 0}},
        {"<LAY 2 PT 40 50 1 0 0>", "PT", 8, {40, 50}, {40, 49}},
        {"<LAY 2 PT 40 50 1 -3 2>", "PT", 3 * 3 + 8 * 3, {100, 110}, {104, 113}},
        {"<SITE 3><AREA>", "AR03_A", 8 + 8, {64, 0}, {63, 0}},
        {"<SF ROOM 2><SF WEATHER 1><ROOM>", "RM02_E", 16, {0, 0}, {-1, 0}},
        {"<SF ROOM 2><SF WEATHER 9><ROOM>", "RM02_A", 16, {0, 0}, {-1, 0}},
        {"<OCHR PT_A>", "PT_A", 16, {220, 0}, {219, 0}},
        {"<OCHR>", "MDBS", 16, {0, 0}, {-1, 0}},
        {"<LEBG 1>", "BG01", 24 + 8, {64, 88}, {64, 87}},
        {"<LBSS 7>", "IF07", 16 + 8, {60, 28}, {64, 31}},
        {"<TPFR>", "TPFR", 8, {40, 328}, {39, 328}},
        {"<BLAY NAMED 1 0 0>", "NAMED", 8, {0, 0}, {64, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(WriteBlackBackground());
        Run(c.script);
        const uint32_t colour = ColourOf(c.picture);
        Frames(c.frames - 1);
        EXPECT_EQ(CellCovered(c.cell, colour), 14) << "seven patterns a frame before the end";
        Frames(1);
        EXPECT_EQ(CellCovered(c.cell, colour), 16);
        if (c.outside.x >= 0) {
            EXPECT_EQ(Shown(c.outside.x, c.outside.y), 0u);
        }
        Frames(60);  // every fade ends
        Run("<SF WEATHER 0><CAL 0 0>");
    }
}

TEST_F(MapPicturesTest, ALayMovesALayerWithoutAFadeAndKeepsWhatItIsNotGiven) {
    Run("<LAY 2 PT 40 50 1 0 0>");
    Frames(9);
    MapLayer& portrait = app->PortraitLayer();
    EXPECT_EQ(portrait.fade.step, 0);
    Run("<LAY 2 . 300 60>");
    EXPECT_EQ(portrait.position.x, 300);
    EXPECT_EQ(portrait.position.y, 60);
    EXPECT_EQ(portrait.fade.step, 0);
    Frames(9);
    EXPECT_EQ(Shown(300, 60), 0u) << "moving draws nothing";
    Run("<LAY 2 . 10>");
    EXPECT_EQ(portrait.position.x, 10);
    EXPECT_EQ(portrait.position.y, 60);
    // A fade given again dissolves it at its new place.
    Run("<LAY 2 . -1 -1 1 0 0>");
    Frames(9);
    EXPECT_EQ(Shown(10, 60), ColourOf("PT"));
}

// The site's area opens with the clouds fading in from a delay, and closing it dissolves the
// page's backdrop with the clouds fading out.
TEST_F(MapPicturesTest, AnAreaOpensWithCloudsAndClosesToThePagesBackdrop) {
    Run("<SITE 3><AREA>");
    EXPECT_EQ(app->Cloud().level, -256);
    EXPECT_EQ(app->Cloud().step, 32);
    Frames(8);
    EXPECT_EQ(app->Cloud().level, 0);
    Frames(8);
    EXPECT_EQ(app->Cloud().level, 255);
    app->Record().mapPage = 0;
    Run("<AREA 2>");
    EXPECT_EQ(app->Cloud().level, 256);
    EXPECT_EQ(app->Cloud().step, -32);
    Frames(17);
    EXPECT_EQ(Shown(639, 479), ColourOf("BK01_A"));
    EXPECT_EQ(app->Cloud().level, 0);
}

// Leaving the profile view renews the date's pictures: the town of the phase, the page
// shown and the calendar frame over them, then the day, which starts 40 frames later.
TEST_F(MapPicturesTest, TheDatesPicturesComeBackWithTheirDelays) {
    Run("<CAL 0 0 4 0 0 0>");
    app->OnMapCommand(3);  // the second page
    EXPECT_EQ(app->Record().mapPage, 1);
    ASSERT_TRUE(WriteBlackBackground());
    app->LeaveProfileView();
    Frames(16);
    EXPECT_EQ(Shown(300, 300), ColourOf("MDBS_A"));
    EXPECT_EQ(Shown(130, 20), ColourOf("MP02_A"));
    EXPECT_EQ(Shown(2, 2), ColourOf("FR01"));
    EXPECT_EQ(Shown(10, 10), ColourOf("MDBS_A")) << "the day is not there yet";
    Frames(32);
    EXPECT_EQ(Shown(10, 10), ColourOf("DAY05_A"));
    EXPECT_EQ(Shown(2, 2), ColourOf("DAY05_A")) << "the calendar layer is under the frame, which is done";
}

TEST_F(MapPicturesTest, AProfilePanelSharesTheBackgroundLayersSurface) {
    app->ShowProfilePanel(22);
    MapLayer& layer = app->BackgroundLayer();
    ASSERT_NE(layer.Interface(), nullptr);
    EXPECT_EQ(layer.position.x, 128);
    {
        ColorKeyedImage target;
        ASSERT_TRUE(app->GetProfilePanelPlacement(target));
        EXPECT_EQ(target.Interface(), layer.Interface());
        EXPECT_EQ(target.userValues[0], 128);
        EXPECT_EQ(target.userValues[1], 16);
        EXPECT_EQ(target.Desc().dwWidth, 64u);
    }
    // The target let go of its reference only: the layer's picture is whole.
    EXPECT_EQ(layer.RefreshDesc(), DD_OK);
    Frames(17);
    EXPECT_EQ(Shown(150, 40), ColourOf("PF_B"));
}

TEST_F(MapPicturesTest, TheCanvasOfTlayRestartsTheLayersFades) {
    Run("<TLAY -1>");
    MapLayer& frame = app->FrameLayer();
    ASSERT_NE(frame.Interface(), nullptr);
    EXPECT_EQ(frame.Desc().dwWidth, 640u);
    EXPECT_EQ(Pixel(frame, 320, 240), frame.colorKey);
    EXPECT_EQ(app->BaseLayer().fade.level, 0);
    EXPECT_EQ(app->BackgroundLayer().fade.level, -8);
    EXPECT_EQ(app->PortraitLayer().fade.level, -16);
    EXPECT_EQ(app->PanelLayer().fade.level, -24);
    Run("<TLAY 1>");
    Frames(40);
    EXPECT_EQ(Shown(320, 240), 0u) << "the empty canvas lets the background through";
}

}  // namespace
