// A full page of the largest text layout (505 x 384, about 336 characters of 24 pixels)
// drawn at supersampling scales 1, 4 and 6 onto 32- and 24-bit surfaces: cold (the first
// page in the font: the ink and glyph caches emptied before each round), warm (the page
// drawn again, its ink kept) and uncached (the caches off, every glyph rasterised each
// time). Prints "ratio text_page_aa6_vs_frame VALUE", the warm page at scale 6 on 32 bits
// over the 25 ms frame (aim: at most 0.2), and the cold one as
// "ratio text_page_aa6_cold_vs_frame VALUE" (aim: at most 0.2).

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench/best_seconds.h"
#include "engine/script/text_window.h"
#include "engine/text/glyph_layout.h"
#include "media/blit/cpu_features.h"
#include "media/image_surface.h"
#include "media/pixel_format.h"
#include "platform/ddraw/system_memory_surface.h"
#include "platform/gdi/font_info.h"

namespace {

constexpr LONG kWidth = 505;
constexpr LONG kHeight = 384;
constexpr double kFrameSeconds = 0.025;

// Hiragana and kanji in code page 932, enough for a full page.
std::string PageText() {
    static const char* const lines[] = {
        "きょうはとてもよいてんきでした。まちのひとびとはみなそとへでかけ、",
        "公園の桜を見ながらゆっくりと歩いていました。先生は授業のあとで、",
        "「明日も晴れるでしょう」と言いました。わたしはうなずいて、窓の外を",
        "眺めました。遠くの山には雪がまだ残っていて、風はすこし冷たかった。",
    };
    std::string text;
    for (int i = 0; i < 4; ++i) {
        for (const char* line : lines) text += line;
    }
    return text;
}

struct PageRun {
    double seconds = 0;
    int glyphs = 0;
};

class Counter : public LayoutObserver {
public:
    void OnGlyph(const GlyphEvent&) override { ++glyphs; }
    void OnLineAdvance(int32_t, int32_t) override {}
    void OnRule(const RECT&, bool) override {}
    void OnImage(std::string_view, int32_t, int32_t, bool, int32_t, int32_t) override {}
    int glyphs = 0;
};

enum class Caches { Cold, Warm, Off };

PageRun DrawPage(IDirectDraw7* dd, int depth, int scale, Caches caches) {
    ImageSurface surface;
    DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(kWidth, kHeight, PixelFormat(depth));
    if (surface.CreateSurface(dd, &desc) != DD_OK) return {};
    GlyphLayout layout(LineStartList::Engine);
    TextWindow window(layout);
    Counter counter;
    layout.SetObserver(&counter);
    window.SetRect(RECT{0, 0, kWidth, kHeight});
    const std::string setup = "<AA " + std::to_string(scale) +
                              "><FONT '\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e' 24 24><COLOR FFFFFF>";
    const std::string page = PageText();
    auto draw = [&] {
        window.Home();
        window.SetStatus(0);
        window.Pending().Assign(setup + page);
        window.RunOnSurface(&surface, 1e6, kStatusPageBreak | kStatusEndOfText);
    };
    SetInkCacheEnabled(caches != Caches::Off);
    if (caches == Caches::Warm) draw();  // fills the caches
    PageRun run;
    run.seconds = 1e9;
    for (int round = 0; round < kRatioRounds; ++round) {
        if (caches == Caches::Cold) {
            SetInkCacheEnabled(false);  // drops what the caches kept
            SetInkCacheEnabled(true);
        }
        counter.glyphs = 0;
        run.seconds = std::min(run.seconds, BestSeconds(1, draw));
    }
    run.glyphs = counter.glyphs;
    layout.SetObserver(nullptr);
    SetInkCacheEnabled(true);
    return run;
}

}  // namespace

int main() {
    IDirectDraw7* dd = new IDirectDraw7();
    double warm6 = 0, cold6 = 0;
    for (int depth : {32, 24}) {
        for (int scale : {1, 4, 6}) {
            const PageRun cold = DrawPage(dd, depth, scale, Caches::Cold);
            const PageRun warm = DrawPage(dd, depth, scale, Caches::Warm);
            const PageRun off = DrawPage(dd, depth, scale, Caches::Off);
            std::printf("page of %d glyphs, %d bits, scale %d: cold %.2f ms, warm %.2f ms, uncached %.2f ms\n",
                        warm.glyphs, depth, scale, cold.seconds * 1e3, warm.seconds * 1e3, off.seconds * 1e3);
            if (depth == 32 && scale == 6) {
                warm6 = warm.seconds;
                cold6 = cold.seconds;
            }
        }
    }
    dd->Release();
    std::printf("ratio text_page_aa6_vs_frame %.3f\n", warm6 / kFrameSeconds);
    std::printf("ratio text_page_aa6_cold_vs_frame %.3f\n", cold6 / kFrameSeconds);
    PrintKernel("text_page_aa6_vs_frame", VectorUnitName(BestVectorUnit()));
    PrintKernel("text_page_aa6_cold_vs_frame", VectorUnitName(BestVectorUnit()));
    return 0;
}
