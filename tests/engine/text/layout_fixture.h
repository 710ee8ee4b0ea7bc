#pragma once
// A text window on the glyph layout over a memory surface, with an observer that records
// what the layout reports, and helpers to run texts and call tags.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/script/text_window.h"
#include "engine/text/glyph_layout.h"
#include "media/image_surface.h"
#include "tests/support/media_fixtures.h"
#include "tests/support/test_support.h"

inline std::string Cp932(const char8_t* utf8) { return IconvToCp932(U8(utf8)); }

struct RecordedGlyph {
    std::string bytes;
    int32_t x, y, width, height;
    bool hasCell;
    RECT cell;
    int32_t divisor, scale;
    bool vertical, italic, underline, strikeOut;
    uint32_t color;
    std::string face;
};

class RecordingObserver : public LayoutObserver {
public:
    void OnGlyph(const GlyphEvent& g) override {
        glyphs.push_back(RecordedGlyph{std::string(g.bytes), g.penX, g.penY, g.width, g.height, g.hasCell, g.cell,
                                       g.divisor, g.scale, g.vertical, g.italic, g.underline, g.strikeOut,
                                       g.color.Value(), std::string(g.face)});
    }
    void OnLineAdvance(int32_t x, int32_t y) override { advances.push_back(POINT{x, y}); }
    void OnRule(const RECT& rule, bool drawn) override {
        rules.push_back(rule);
        rulesDrawn.push_back(drawn);
    }
    void OnImage(std::string_view name, int32_t x, int32_t y, bool drawn, int32_t w, int32_t h) override {
        images.push_back(std::string(name) + " " + std::to_string(x) + " " + std::to_string(y) + " " +
                         (drawn ? std::to_string(w) + " " + std::to_string(h) : std::string("-")));
    }

    std::vector<RecordedGlyph> glyphs;
    std::vector<POINT> advances;
    std::vector<RECT> rules;
    std::vector<bool> rulesDrawn;
    std::vector<std::string> images;
};

class LayoutFixture {
public:
    explicit LayoutFixture(int width = 100, int height = 100, int depth = 32,
                           LineStartList list = LineStartList::Engine)
        : layout(list), window(layout) {
        EXPECT_TRUE(MakeSurface(surface, dd.get(), width, height, depth));
        surface.ColorFill(0, nullptr);
        layout.SetObserver(&observer);
        layout.SetTarget(&surface);
        window.SetRect(RECT{0, 0, width, height});
        window.Home();
        window.SetStatus(0);
    }
    ~LayoutFixture() { layout.SetObserver(nullptr); }

    TextGeometry& G() { return window.Geometry(); }
    // A font of the Windows Gothic face at size x size, and the pen home.
    void Font(int size, const std::string& face = Cp932(u8"ＭＳ ゴシック")) {
        layout.SetFont(window, size, size, face);
        window.Home();
        window.SetStatus(0);
    }
    // Runs the text on the surface until its end, at most `runs` runs (a page break stops
    // a run; the next run goes on). Returns the page breaks seen.
    int Run(const std::string& text, int runs = 100) {
        window.Pending().Assign(text);
        int breaks = 0;
        for (int i = 0; i < runs; ++i) {
            const uint32_t status = window.RunOnSurface(&surface, 500.0, kStatusPageBreak | kStatusEndOfText);
            if (status & kStatusEndOfText) break;
            if (status & kStatusPageBreak) ++breaks;
        }
        return breaks;
    }
    // The formatting tag's result, called directly.
    bool Tag(const std::string& name, const std::string& arguments = "") {
        PendingScript rest;
        std::string before, scratch;
        TagCall call{rest, before, scratch, arguments, MakeCommandCode(name)};
        return layout.HandleFormattingTag(window, call);
    }
    uint32_t Pixel32(int x, int y) {
        EXPECT_EQ(surface.LockRect(nullptr), DD_OK);
        const auto* row = static_cast<const uint8_t*>(surface.Desc().lpSurface) + y * surface.Desc().lPitch;
        uint32_t v;
        std::memcpy(&v, row + x * 4, 4);
        surface.Unlock();
        return v;
    }

    TestDirectDraw dd;
    ImageSurface surface;
    RecordingObserver observer;
    GlyphLayout layout;
    TextWindow window;
};
