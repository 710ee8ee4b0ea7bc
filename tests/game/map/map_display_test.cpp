// The map's pictures on a display (SDL's dummy driver) with pictures ImageMagick draws:
// the cloud texture chosen for the phase, the weather and the site, the cloud mask
// pictures, the log window's picture and its capture of the panel's page, and the
// characters the map's update draws onto the back buffer.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/script/recording_layout.h"
#include "game/game_app.h"
#include "platform/ddraw/ddraw_screen.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_support.h"

namespace {

constexpr uint32_t kBackground = 0x203040;
constexpr uint32_t kText = 0xF0E0D0;

class MapDisplayTest : public ::testing::Test {
protected:
    void SetUp() override {
        app = std::make_unique<GameApp>(layout);
        ASSERT_TRUE(app->CreateMainWindow(nullptr, 640, 480, 0, 0));
        app->SetZBufferWanted(false);
        ASSERT_TRUE(app->CreateDisplay(640, 480));
        // Cloud textures told apart by their widths.
        for (int n = 0; n < 4; ++n) {
            AddPicture("TX_CLOUD" + std::to_string(n) + ".BMP",
                       {"-size", std::to_string(8 * (n + 1)) + "x8", "xc:#808080"});
        }
        // Columns 0 to 3 covered from top to bottom, whichever way the rows are stored.
        AddPicture("AR08_M.TGA", {"-size", "16x8", "xc:none", "-fill", "#ffffff", "-draw", "rectangle 0,0 3,7"});
        AddPicture("BACK.BMP", {"-size", "640x480", "xc:#203040"});
        AddPicture("LOGPIC.BMP", {"-size", "32x16", "xc:#405060"});
        AddPicture("TPCHAR.BMP",
                   {"-size", "144x128", "xc:#00ff00", "-fill", "#c04000", "-draw", "rectangle 0,0 39,63"});
        ASSERT_TRUE(app->Background().LoadNamedImage(app->DirectDraw(), app->MainArchive(), "BACK",
                                                     &app->DisplayPixelFormat()));
        app->LoadMapMasks();
        app->ResetCharacters();
    }
    void TearDown() override {
        if (app && app->Window()) DestroyWindow(app->Window());
        app.reset();
        ResetDisplayTestHooks();
    }

    void AddPicture(const std::string& entry, std::vector<std::string> drawing) {
        AddDrawnPicture(app->MainArchive(), entry, dir.File(entry), std::move(drawing));
    }
    static uint32_t Pixel(Surface& s, int x, int y) {
        EXPECT_EQ(s.LockRect(nullptr), DD_OK);
        uint32_t v = 0;
        std::memcpy(&v, static_cast<uint8_t*>(s.Desc().lpSurface) + y * s.Desc().lPitch + 4 * x, 4);
        s.Unlock();
        return v & 0xFFFFFF;
    }
    static int CountIn(Surface& s, RECT r, uint32_t colour) {
        int count = 0;
        for (LONG y = r.top; y < r.bottom; ++y) {
            for (LONG x = r.left; x < r.right; ++x) count += Pixel(s, x, y) == colour;
        }
        return count;
    }
    static DWORD Width(Surface& s) { return s.Interface() ? s.Desc().dwWidth : 0; }
    void Phase(int32_t phase, int32_t weather) {
        app->Record().calendar.phase = phase;
        app->SetInt("WEATHER", weather);
    }

    TempDir dir;
    RecordingLayout layout;
    std::unique_ptr<GameApp> app;
};

// {1, 2, 0, 0, 3, 3, 3, 3} by PHASE + 4 x WEATHER; the area of site index 7 has texture 0
// in place of texture 2.
TEST_F(MapDisplayTest, TheCloudTextureFollowsPhaseWeatherAndSite) {
    const struct {
        int32_t phase, weather, site;
        DWORD width;
    } cases[] = {
        {0, 0, 3, 16}, {1, 0, 3, 24}, {1, 0, 7, 8}, {0, 0, 7, 16}, {2, 0, 3, 8}, {0, 1, 7, 32}, {2, 1, 3, 32},
    };
    for (const auto& c : cases) {
        Phase(c.phase, c.weather);
        app->Record().currentSite = c.site;
        app->OnAreaTag(true);
        EXPECT_EQ(Width(app->CloudTexture()), c.width) << c.phase << " " << c.weather << " " << c.site;
    }
    app->OnWtexTag(3);
    EXPECT_EQ(Width(app->CloudTexture()), 32u);
    app->OnWtexTag(9);
    EXPECT_EQ(app->CloudTexture().Interface(), nullptr);
}

// The area's mask and the portrait's are pictures of 32 bits with their alpha; an empty
// OCHR lets the portrait's go.
TEST_F(MapDisplayTest, TheMaskPicturesAreLoadedWithTheirAlpha) {
    app->Record().currentSite = 7;
    app->OnAreaTag(true);
    ImageSurface& mask = app->CloudMask();
    ASSERT_NE(mask.Interface(), nullptr);
    EXPECT_EQ(mask.GetBitDepth(), 32);
    ASSERT_EQ(mask.LockRect(nullptr), DD_OK);
    uint32_t covered, open;
    std::memcpy(&covered, mask.Desc().lpSurface, 4);
    std::memcpy(&open, static_cast<uint8_t*>(mask.Desc().lpSurface) + 40, 4);
    mask.Unlock();
    EXPECT_EQ(covered >> 24, 0xFFu);
    EXPECT_EQ(open >> 24, 0u);

    app->OnOchrTag("AR08_M");
    EXPECT_EQ(app->PortraitMask().GetBitDepth(), 32);
    app->OnOchrTag("");
    EXPECT_EQ(app->PortraitMask().Interface(), nullptr);
}

TEST_F(MapDisplayTest, Lay4LoadsTheLogWindowsPictureKeyedBlack) {
    app->OnLayTag(4, "LOGPIC", 100, 60, true, 1, 0, 0);
    PagedTextWindow& window = app->LogStrip().window;
    ASSERT_NE(window.windowPicture.Interface(), nullptr);
    EXPECT_EQ(window.colorKey, 0u);
    // The common update dissolves it into the background, one pattern a frame.
    for (int i = 0; i < 9; ++i) app->UpdateMapAnimation();
    EXPECT_EQ(Pixel(app->Background(), 100, 60), 0x405060u);
    EXPECT_EQ(Pixel(app->Background().Master(), 131, 75), 0x405060u);
    EXPECT_EQ(Pixel(app->Background(), 132, 60), kBackground);
}

// A new page is revealed from the panel's text band by band (the first band after 8
// frames); a page seen before is put whole onto both copies at once, and the panel emptied.
TEST_F(MapDisplayTest, ThePanelsPageIsCapturedIntoTheLog) {
    app->SetTextLayout(3, false, false, true);
    Surface& text = app->Panel().textSurface;
    ASSERT_NE(text.Interface(), nullptr);
    RECT band{0, 0, 40, 60};
    text.ColorFill(kText, &band);
    app->ScriptArchive().WriteString("LOG00", "a");
    app->ScriptArchive().WriteString("LOG01", "b");
    app->ScriptArchive().WriteString("LOG02", "end");
    app->OnLogTag(0, "LOG");
    app->OnLogTag(2, "");
    EXPECT_EQ(app->BaseLayer().fade.step, 1);
    const RECT firstBand{80, 48, 120, 72};
    for (int i = 0; i < 8; ++i) app->UpdateMapGraphics();
    EXPECT_EQ(CountIn(app->Background(), firstBand, kText), 0);
    for (int i = 0; i < 4; ++i) app->UpdateMapGraphics();
    EXPECT_EQ(CountIn(app->Background(), firstBand, kText), 40 * 24 / 2);
    for (int i = 0; i < 4; ++i) app->UpdateMapGraphics();
    EXPECT_EQ(CountIn(app->Background(), firstBand, kText), 40 * 24);
    EXPECT_EQ(CountIn(app->Background().Master(), firstBand, kText), 40 * 24);
    EXPECT_EQ(Pixel(app->Background(), 80, 72), kBackground);  // the next band is not in yet

    app->OnLogTag(1, "");
    app->OnLogTag(-1, "");
    app->Panel().pageWait = true;
    app->OnLogTag(2, "");
    EXPECT_EQ(Pixel(app->Background(), 80, 107), kText);
    EXPECT_EQ(Pixel(app->Background().Master(), 119, 107), kText);
    EXPECT_EQ(Pixel(app->Background(), 120, 107), kBackground);
    EXPECT_EQ(Pixel(text, 0, 0), 0u);
    EXPECT_FALSE(app->Panel().pageWait);
}

// The map's update draws the characters over the background on the back buffer.
TEST_F(MapDisplayTest, TheMapsUpdateDrawsTheCharacters) {
    app->Characters().Place("A", 0, 0, 0);
    for (int i = 0; i < 9; ++i) app->UpdateMapAnimation();
    EXPECT_EQ(Pixel(app->BackBuffer(), 296, 188), 0xC04000u);
    EXPECT_EQ(Pixel(app->BackBuffer(), 335, 251), 0xC04000u);
    EXPECT_EQ(Pixel(app->BackBuffer(), 336, 188), kBackground);
    EXPECT_EQ(Pixel(app->BackBuffer(), 295, 188), kBackground);
}

// With the command bar open over the town, a marker stands on each site of the shown page
// where somebody is met; with the bar closed, an area open or no page shown there is none.
TEST_F(MapDisplayTest, SiteMarkersStandWhereSomebodyIsMetOnTheShownPage) {
    constexpr uint32_t kMarker = 0xC0C040;
    AddPicture("CHAR01.BMP", {"-size", "256x256", "xc:#c0c040"});
    InterfaceSheets& sheets = app->Ui().sheets;
    sheets.colorKey = PureGreenKey(app->DisplayPixelFormat());
    ASSERT_TRUE(
        sheets[0].LoadFromArchive(app->DirectDraw(), app->MainArchive(), "CHAR01.BMP", &app->DisplayPixelFormat()));
    sheets[0].SetColorKey(sheets.colorKey, sheets.colorKey, DDCKEY_SRCBLT);
    app->Characters().occupants[6] = 3;   // site 7, on page 2 at (456, 168)
    app->Characters().occupants[7] = 16;  // site 8, on page 1 at (376, 152)
    CommandBar& bar = app->Ui().commandBar;
    const auto markers = [&](int32_t page, int32_t state, int32_t area) {
        app->Record().mapPage = page;
        bar.state = state;
        app->OnOareTag(area + 1);
        app->UpdateMap();
        return std::vector<bool>{Pixel(app->BackBuffer(), 456, 168) == kMarker,
                                 Pixel(app->BackBuffer(), 479, 191) == kMarker,
                                 Pixel(app->BackBuffer(), 376, 152) == kMarker};
    };
    EXPECT_EQ(markers(2, ButtonList::kOpen, -1), (std::vector<bool>{true, true, false}));
    EXPECT_EQ(markers(1, ButtonList::kOpen, -1), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(markers(-1, ButtonList::kOpen, -1), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(markers(2, ButtonList::kClosed, -1), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(markers(2, ButtonList::kOpen, 3), (std::vector<bool>{false, false, false}));
    bar.items.assign(1, ButtonItem{});
    bar.items[0].id = 11;
    bar.cancelIndex = 0;
    EXPECT_EQ(markers(2, ButtonList::kOpen, -1), (std::vector<bool>{false, false, false}))
        << "a return item of its own";
}

}  // namespace
