// The object world's commands and the map's state commands on an input script, run frame
// by frame as the game's frame does: the script, the world's timer and zone events, the
// world's step, its draw list, the script again, then the drawing and a pick under the
// pointer.
//
// The input is the script as the script entry point reads it (fuzz_script.h).

#include <cstdint>
#include <memory>
#include <string>

#include "engine/script/recording_layout.h"
#include "engine/script/script_engine.h"
#include "fuzz/fuzz_script.h"
#include "fuzz/fuzz_target.h"
#include "game/map/state/map_state_commands.h"
#include "game/world/headless_world_host.h"
#include "media/pixel_format.h"
#include "platform/ddraw/system_memory_surface.h"
#include "platform/little_endian.h"

namespace {

constexpr int kFrames = 20;
// The pictures CIMG finds, under the names the demonstration's world uses.
constexpr const char* kPictureNames[] = {"GWALK", "GFOUNT", "GCAT", "GLAMP", "GSIGN", "GFLOOR", "GBLOCK"};
constexpr int32_t kPictureWidth = 256, kPictureHeight = 160;
constexpr double kFrameBudget = 500.0;
constexpr LONG kScreenWidth = 640, kScreenHeight = 480;

// A 24-bit BMP of stripes, pure green (the transparent colour) among them.
std::string StripedPicture() {
    const int32_t rowBytes = kPictureWidth * 3;
    std::string bmp = "BM";
    const uint32_t image = static_cast<uint32_t>(rowBytes * kPictureHeight);
    AppendLe32(bmp, 54 + image);
    AppendLe32(bmp, 0);
    AppendLe32(bmp, 54);
    AppendLe32(bmp, 40);
    AppendLe32(bmp, static_cast<uint32_t>(kPictureWidth));
    AppendLe32(bmp, static_cast<uint32_t>(kPictureHeight));
    AppendLe16(bmp, 1);
    AppendLe16(bmp, 24);
    AppendLe32(bmp, 0);
    AppendLe32(bmp, image);
    for (int i = 0; i < 4; ++i) AppendLe32(bmp, 0);
    for (int32_t y = 0; y < kPictureHeight; ++y) {
        for (int32_t x = 0; x < kPictureWidth; ++x) {
            const bool green = (x / 8 + y / 8) % 3 == 0;
            bmp += static_cast<char>(green ? 0 : x);
            bmp += static_cast<char>(green ? 255 : y);
            bmp += static_cast<char>(green ? 0 : x ^ y);
        }
    }
    return bmp;
}

// The script engine, made before the world's host registers the world's commands in it.
struct FuzzScriptEngine {
    RecordingLayout layout;
    ScriptEngine engine{layout};
};

// The headless world with the map's state commands beside it, its characters' labels taken,
// drawing onto a screen of its own.
class FuzzWorldHost final : public FuzzScriptEngine, public HeadlessWorldHost {
public:
    FuzzWorldHost() : HeadlessWorldHost(engine, 32, kFrameBudget) {
        engine.Commands().Register(mapCommands_);
        DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(kScreenWidth, kScreenHeight, Format());
        screen_.CreateSurface(DirectDraw(), &desc);
        world.SetTarget(&screen_);
        static const std::string picture = StripedPicture();
        for (const char* name : kPictureNames) {
            engine.MainArchive().WriteBytes(std::string(name) + ".BMP", picture.data(),
                                            static_cast<int32_t>(picture.size()));
        }
    }
    // The screen goes before the host does.
    ~FuzzWorldHost() override { world.SetTarget(nullptr); }

    void SetCharacterLabels(int32_t c, const std::string& click, const std::string& hover) override {
        characters.SetLabels(c, click, hover);
    }

    SavedGameRecord record;
    MapCharacters characters;

private:
    MapStateCommands mapCommands_{engine, record, characters};
    Surface screen_;
};

}  // namespace

void FuzzWorld(std::string_view input) {
    const auto host = std::make_unique<FuzzWorldHost>();
    AddScriptLabels(input, host->engine.ScriptArchive());
    host->engine.Pending().Assign("<J main>");
    for (int frame = 0; frame < kFrames; ++frame) {
        host->mouse.x = static_cast<uint32_t>(frame * 31 % kScreenWidth);
        host->mouse.y = static_cast<uint32_t>(frame * 23 % kScreenHeight);
        host->RunFrame();
        host->world.Draw();
        host->world.SetHovered(
            host->world.PickAt(static_cast<int32_t>(host->mouse.x), static_cast<int32_t>(host->mouse.y)));
        // Neither the drawn characters nor the texts are looked at.
        host->layout.ClearEvents();
        host->firings.clear();
        host->texts.clear();
    }
}
