#pragma once
// The display tests' engine on SDL's dummy video driver, whose presented frames the driver
// saves as BMP files (SDL_VIDEO_DUMMY_SAVE_FRAMES), and a test pattern to compare them with.

#include <SDL.h>
#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/ddraw/ddraw_screen.h"
#include "platform/sdl/clock.h"
#include "platform/sdl/message_box.h"
#include "platform/sdl/sdl_window.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/test_support.h"

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBlock = 8;  // the pattern is constant over blocks, so scaled frames compare exactly
constexpr int64_t kTicksPerMs = 10'000;

struct Rgb {
    uint32_t r, g, b;
};

// A pattern that differs in every block and channel; seed changes the whole picture.
inline Rgb PatternAt(int x, int y, uint32_t seed) {
    const uint32_t bx = static_cast<uint32_t>(x / kBlock), by = static_cast<uint32_t>(y / kBlock);
    return Rgb{(bx * 3 + seed * 40) & 0xFF, (by * 5 + seed * 70) & 0xFF, (bx * by + seed * 90) & 0xFF};
}

// Draws the pattern into a 16-bit (5-6-5 or 5-5-5) or 32-bit surface, or into a part of it.
inline void DrawPattern(Surface& surface, uint32_t seed, RECT* area = nullptr) {
    ASSERT_EQ(surface.LockRect(area), DD_OK);
    DDSURFACEDESC2& desc = surface.Desc();
    const DDPIXELFORMAT& f = desc.ddpfPixelFormat;
    const int left = area ? area->left : 0, top = area ? area->top : 0;
    const int right = area ? area->right : static_cast<int>(desc.dwWidth);
    const int bottom = area ? area->bottom : static_cast<int>(desc.dwHeight);
    for (int y = 0; y < bottom - top; ++y) {
        uint8_t* row = static_cast<uint8_t*>(desc.lpSurface) + static_cast<size_t>(y) * desc.lPitch;
        for (int x = 0; x < right - left; ++x) {
            const Rgb c = PatternAt(left + x, top + y, seed);
            if (f.dwRGBBitCount == 32) {
                const uint32_t v = (c.r << 16) | (c.g << 8) | c.b;
                std::memcpy(row + x * 4, &v, 4);
            } else {
                const uint16_t v = f.dwRBitMask == 0xF800
                                       ? static_cast<uint16_t>(((c.r >> 3) << 11) | ((c.g >> 2) << 5) | (c.b >> 3))
                                       : static_cast<uint16_t>(((c.r >> 3) << 10) | ((c.g >> 3) << 5) | (c.b >> 3));
                std::memcpy(row + x * 2, &v, 2);
            }
        }
    }
    surface.Unlock();
}

class DisplayTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(getcwd(oldDirectory_, sizeof oldDirectory_), oldDirectory_);
        ASSERT_EQ(chdir(frames_.Path().c_str()), 0);
        setenv("SDL_VIDEO_DUMMY_SAVE_FRAMES", "1", 1);
        RecordMessageBoxes(&messages);
        SetTestClock(1000 * kTicksPerMs);
        CreateEngineWindow(*engine);
        // The entry routine's display settings.
        engine->SetFlipAllowed(true);
        engine->SetZBufferWanted(false);
        engine->SetBackBufferMemory(DDSCAPS_VIDEOMEMORY);
    }
    void TearDown() override {
        EngineTest::TearDown();
        RecordMessageBoxes(nullptr);
        unsetenv("SDL_VIDEO_DUMMY_SAVE_FRAMES");
        ASSERT_EQ(chdir(oldDirectory_), 0);
    }

    bool CreateDisplay() {
        const bool created = engine->CreateDisplay(kWidth, kHeight);
        if (created) engine->SetReady();
        return created;
    }

    // The frames the dummy driver saved for the engine's window, oldest first.
    std::vector<std::string> SavedFrames() const {
        const std::string prefix = "SDL_window" + std::to_string(SdlId(engine->Window())) + "-";
        std::vector<std::string> names;
        if (DIR* dir = opendir(frames_.Path().c_str())) {
            while (dirent* entry = readdir(dir)) {
                const std::string name = entry->d_name;
                if (name.rfind(prefix, 0) == 0) names.push_back(name);
            }
            closedir(dir);
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // The last saved frame shows the pattern (scaled from 640 x 480 to the frame's size),
    // with the pattern of patchSeed inside patch when there is one; 16-bit pictures compare
    // in their own bits.
    void ExpectLastFrameShows(uint32_t seed, int redBits, int greenBits, int blueBits, const RECT* patch = nullptr,
                              uint32_t patchSeed = 0) {
        const std::vector<std::string> frames = SavedFrames();
        ASSERT_FALSE(frames.empty());
        SDL_Surface* loaded = SDL_LoadBMP(frames_.File(frames.back()).c_str());
        ASSERT_NE(loaded, nullptr) << SDL_GetError();
        SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGB888, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(frame, nullptr);
        int mismatches = 0;
        for (int y = kBlock / 2; y < kHeight; y += kBlock) {
            for (int x = kBlock / 2; x < kWidth; x += kBlock) {
                const int fx = x * frame->w / kWidth, fy = y * frame->h / kHeight;
                uint32_t v;
                std::memcpy(&v, static_cast<uint8_t*>(frame->pixels) + fy * frame->pitch + fx * 4, 4);
                const bool patched = patch && x >= patch->left && x < patch->right && y >= patch->top &&
                                     y < patch->bottom;
                const Rgb want = PatternAt(x, y, patched ? patchSeed : seed);
                const bool same = ((v >> 16) & 0xFF) >> (8 - redBits) == want.r >> (8 - redBits) &&
                                  ((v >> 8) & 0xFF) >> (8 - greenBits) == want.g >> (8 - greenBits) &&
                                  (v & 0xFF) >> (8 - blueBits) == want.b >> (8 - blueBits);
                if (!same && ++mismatches <= 3) ADD_FAILURE() << "pixel " << x << "," << y << " is " << std::hex << v;
            }
        }
        SDL_FreeSurface(frame);
        EXPECT_EQ(mismatches, 0);
    }

    std::vector<RecordedMessageBox> messages;

private:
    TempDir frames_;
    char oldDirectory_[4096] = {};
};
