// The text layout and renderer on an input script: the runner draws it with the game's
// glyph layout onto a memory surface, page after page (each page break taken as the
// player's click), with fonts, colours, rules, ruby, vertical writing and pictures as the
// formatting tags ask. The surface's depth is chosen by the input's length, so every depth
// the renderer blends onto is met across inputs.
//
// The input is read as fuzz_script.h says.

#include "engine/script/script_engine.h"
#include "engine/text/glyph_layout.h"
#include "fuzz/fuzz_script.h"
#include "fuzz/fuzz_target.h"
#include "media/image_surface.h"
#include "media/pixel_format.h"
#include "platform/ddraw/system_memory_surface.h"

namespace {

// Drawing glyphs costs more than the headless runner's steps: fewer frames.
constexpr int kFrames = 6;
constexpr double kFrameBudget = 500.0;
constexpr int kDepths[] = {8, 15, 16, 24, 32};
constexpr LONG kWidth = 320, kHeight = 240;

}  // namespace

void FuzzText(std::string_view input) {
    IDirectDraw7* dd = new IDirectDraw7();
    {
        DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(kWidth, kHeight, PixelFormat(kDepths[input.size() % 5]));
        ImageSurface surface;
        GlyphLayout layout(LineStartList::Engine);
        ScriptEngine engine(layout);
        if (surface.CreateSurface(dd, &desc) == DD_OK) {
            AddScriptLabels(input, engine.ScriptArchive());
            engine.SetRect(RECT{8, 8, kWidth - 8, kHeight - 8});
            layout.SetDefaultFont(engine, "ＭＳ ゴシック");
            engine.Home();
            engine.SetStatus(0);
            engine.Pending().Assign("<J main>");
            for (int frame = 0; frame < kFrames; ++frame) {
                const uint32_t status =
                    engine.RunOnSurface(&surface, kFrameBudget, kStatusPageBreak | kStatusEndOfText);
                if (status & kStatusEndOfText) break;
                if (status & kStatusPageBreak) surface.ColorFill(0, nullptr);
            }
            layout.SetTarget(nullptr);
        }
        surface.Release();
    }
    dd->Release();
}
