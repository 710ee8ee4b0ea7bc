// The draw list, drawing into a surface with the parts' colour keys, and picking.

#include <gtest/gtest.h>

#include <cstring>

#include "media/pixel_format.h"
#include "platform/ddraw/system_memory_surface.h"
#include "tests/game/world/world_fixture.h"
#include "tests/support/test_support.h"

namespace {

class WorldDrawing : public ::testing::Test {
protected:
    std::vector<int32_t> DrawnObjects() {
        f.world.BuildDrawList();
        std::vector<int32_t> objects;
        for (int k = 0; k < f.world.DrawCount(); ++k) objects.push_back(f.world.DrawOrder()[k]->object);
        return objects;
    }
    const DrawEntry& Entry(int k) { return *f.world.DrawOrder()[k]; }

    WorldFixture f;
};

// A 640x480 32-bit surface and a DirectDraw object for the fixture's host.
class WorldSurface : public WorldDrawing {
protected:
    WorldSurface() {
        f.host.directDraw = dd_;
        f.host.format = PixelFormat(32);
        DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(640, 480, PixelFormat(32));
        target.CreateSurface(dd_, &desc);
        target.ColorFill(0x123456, nullptr);
        f.world.SetTarget(&target);
    }
    ~WorldSurface() override {
        target.Release();
        for (RestorableImage& image : f.world.Images()) {
            image.Release();
            image.Master().Release();
        }
        dd_->Release();
    }

    // An 8x8 BMP made by ImageMagick: red, its left half pure green (the colour key).
    void AddSprite(const std::string& name) {
        TempDir dir;
        const std::string file = dir.File("sprite.bmp");
        const ProgramResult r = RunProgram({"/usr/bin/convert", "-size", "8x8", "xc:red", "-fill", "#00ff00", "-draw",
                                            "rectangle 0,0 3,7", "-type", "TrueColor", "BMP3:" + file});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::string bytes;
        ASSERT_TRUE(ReadFileBytes(file, bytes));
        f.engine.MainArchive().WriteBytes(name, bytes.data(), static_cast<int32_t>(bytes.size()));
    }

    uint32_t Pixel(int x, int y) {
        EXPECT_EQ(target.LockRect(nullptr), DD_OK);
        uint32_t value = 0;
        const DDSURFACEDESC2& d = target.Desc();
        std::memcpy(&value, static_cast<const uint8_t*>(d.lpSurface) + y * d.lPitch + x * 4, 4);
        target.Unlock();
        return value & 0xFFFFFF;
    }

    IDirectDraw7* dd_ = new IDirectDraw7();
    Surface target;
};

}  // namespace

TEST_F(WorldDrawing, PartsAreListedBackToFrontAndHiddenObjectsNotAtAll) {
    f.Run(BlockObject(0, 0, 0, 0, 2) + BlockObject(1, 0, 0, 0, 0) + BlockObject(2, 0, 0, 0, 0) +
          BlockObject(3, 0, 0, 0, -2) + BlockObject(4, 0, 0, 0, 5) + "<ISET 5 0 0 0>");
    f.Object(4).level = 0;
    const std::vector<int32_t> drawn = DrawnObjects();
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(drawn[0], 0);
    EXPECT_EQ(drawn[3], 3);
    // Equal depths come in either order.
    EXPECT_TRUE((drawn[1] == 1 && drawn[2] == 2) || (drawn[1] == 2 && drawn[2] == 1));
    EXPECT_EQ(Entry(0).depth, 24);
    EXPECT_EQ(Entry(0).screenX, 368);
    EXPECT_EQ(Entry(0).screenY, 216);
}

TEST_F(WorldDrawing, TheViewRotationTurnsTheWorldAroundTheOrigin) {
    f.Run(BlockObject(0, 0, 0, 1, 0) + "<VIEW 1>");
    DrawnObjects();
    EXPECT_EQ(Entry(0).screenX, 320 - 24);
    EXPECT_EQ(Entry(0).screenY, 240 + 12);
    f.Run("<VROT -2>");
    EXPECT_EQ(f.world.ViewRotation(), 3);
    f.Run("<VIEW -1>");
    EXPECT_EQ(f.world.ViewRotation(), 3);
}

TEST_F(WorldDrawing, AScreenFixedObjectDrawsAroundItsScreenPointInAnyView) {
    f.Run(BlockObject(0, 0, 0, 5, 5) + "<OBJ 0 1 0 1 0 0><IPUT 0 100 50 0>");
    for (int view = 0; view < 4; ++view) {
        f.Run("<VIEW " + std::to_string(view) + ">");
        DrawnObjects();
        ASSERT_EQ(f.world.DrawCount(), 2);
        bool centred = false;
        for (int k = 0; k < 2; ++k) centred = centred || (Entry(k).screenX == 100 && Entry(k).screenY == 50);
        EXPECT_TRUE(centred) << view;
    }
    // The second slot's offset of one tile along +x, turned by view 3: (0, +1) -> (+24, -12).
    bool offset = false;
    for (int k = 0; k < 2; ++k) offset = offset || (Entry(k).screenX == 124 && Entry(k).screenY == 38);
    EXPECT_TRUE(offset);
}

TEST_F(WorldDrawing, AChannelThatHasNotStartedShowsItsFirstFrame) {
    // The own facing (0) has no animation, so the slot never steps; the view-relative
    // direction (1) has one, and it is drawn with frame 0.
    f.Run("<CANI 0 -1 5 7 5 8><CFAC 0 -1 0><CUBE 0 0 0><OBJ 0 0 0><IOBJ 0 0><ISTA 0 0><ISET 0 0 0 0 0><VIEW 1>");
    f.Ticks(3);
    EXPECT_EQ(f.Object(0).channels[0].frame, -1);
    DrawnObjects();
    ASSERT_EQ(f.world.DrawCount(), 1);
    EXPECT_EQ(Entry(0).part, 7);
}

TEST_F(WorldDrawing, PickingFindsTheFrontMostPickablePart) {
    // Sprite parts 0 and 1: 16x16 at anchor (8, 12) (the defaults); hit styles 3 (diamond) and 1.
    f.Run(BlockObject(0, 0, 0, 0, 0) + BlockObject(1, 1, 1, 0.1, -0.1) + "<CHS 1 1>");
    f.world.BuildDrawList();
    // Object 1 stands in front (depth -2) at 312..327 x 230..245; its whole rectangle picks.
    EXPECT_EQ(f.world.PickAt(312, 230), 1);
    EXPECT_EQ(f.world.PickAt(327, 245), 1);
    EXPECT_EQ(f.world.PickAt(328, 245), -1);  // right edge exclusive
    f.Run("<CHS 1 0>");
    // Now only object 0's diamond picks: centre (320, 236), ax + 2 ay <= 14, where a
    // negative difference counts one less.
    EXPECT_EQ(f.world.PickAt(320, 236), 0);
    EXPECT_EQ(f.world.PickAt(312, 229), -1);
    EXPECT_EQ(f.world.PickAt(326, 236), 0);
    EXPECT_EQ(f.world.PickAt(320, 243), 0);
    EXPECT_EQ(f.world.PickAt(314, 241), 0);
    EXPECT_EQ(f.world.PickAt(313, 241), -1);
    EXPECT_TRUE(f.world.SetHovered(3));
    EXPECT_FALSE(f.world.SetHovered(3));
    EXPECT_EQ(f.world.Hovered(), 3);
}

TEST_F(WorldSurface, DrawBlitsEachPartWithTheGreenColourKey) {
    AddSprite("SPR.BMP");
    f.Run(BlockObject(0, 0, 0, 0, 0) + "<CIMG 2 SPR><CHIP 0 2 0 0 8 8>");
    ASSERT_NE(f.world.Images()[2].Interface(), nullptr);
    f.world.BuildDrawList();
    f.world.Draw();
    // Anchor (4, 6): the sprite covers 316..323 x 234..241; its left half is the key.
    EXPECT_EQ(Pixel(320, 234), 0xFF0000u);
    EXPECT_EQ(Pixel(323, 241), 0xFF0000u);
    EXPECT_EQ(Pixel(319, 238), 0x123456u);
    EXPECT_EQ(Pixel(324, 238), 0x123456u);
    // A part whose rectangle leaves the surface is not drawn.
    f.Run("<ISET 0 0 0 20>");
    f.world.BuildDrawList();
    target.ColorFill(0x123456, nullptr);
    f.world.Draw();
    EXPECT_NE(target.LastResult(), DD_OK);
    EXPECT_EQ(Pixel(320, 234), 0x123456u);
    EXPECT_TRUE(f.world.RestoreImages());
    // An empty name releases the slot.
    f.Run("<CIMG 0..64>");
    EXPECT_EQ(f.world.Images()[2].Interface(), nullptr);
}
