/*
 * Runs a ToolScriptEngine onto a system-memory DirectDraw surface through a GlyphLayout, and can
 * print each layout event as a tab-separated line. The constructor sets the CPU-feature and
 * ink-cache switches, makes and fills the surface, and hands it to the engine. ListEvents installs
 * a Listing as the layout's observer, and the destructor detaches it before the surface and the
 * DirectDraw object are released. Run jumps to a label and calls the engine budget by budget,
 * reporting each page break to the caller and clearing the page after it. Listing lines start with
 * G (glyph), A (line advance), R (rule) or I (image); Run adds B at each break and E at the end.
 */
#include "tools/kovtool/layout_session.h"

#include <cstdio>
#include <memory>

#include "media/blit/cpu_features.h"
#include "media/pixel_format.h"
#include "platform/ddraw/system_memory_surface.h"
#include "platform/gdi/font_info.h"
#include "platform/text_coding.h"

// Each byte becomes two upper-case digits, so "A\n" gives "410A"; pair has room for the two digits
// and the terminator.
std::string HexBytes(std::string_view bytes) {
    std::string out;
    char pair[3];
    for (unsigned char b : bytes) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        out += pair;
    }
    return out;
}

namespace {

// The character in UTF-8, or "?" for one that cannot be shown on a line of its own.
std::string Shown(std::string_view bytes) {
    std::string utf8;
    // Control bytes below 0x20 and DEL would break the one-line, tab-separated listing, so they
    // show as "?", as do bytes the code page cannot convert.
    if (bytes.empty() || static_cast<unsigned char>(bytes[0]) < 0x20 || bytes[0] == 0x7F || !Cp932ToUtf8(bytes, utf8)) {
        return "?";
    }
    return utf8;
}

// Prints as left,top,right,bottom with no spaces, so the rectangle stays one tab field.
std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

}  // namespace

class LayoutSession::Listing : public LayoutObserver {
public:
    // Fields in order: hex bytes, the shown character, pen x and y, width, height, cell or "-",
    // colour as RGBA hex, v or h, divisor, scale, weight, style letters or "-", and face or "-".
    void OnGlyph(const GlyphEvent& g) override {
        std::string style;
        if (g.italic) style += 'i';
        if (g.underline) style += 'u';
        // Letters are always in the order i, u, s; for example, italic with strike-out gives "is".
        if (g.strikeOut) style += 's';
        const std::string face = g.face.empty() ? "-" : Cp932ToUtf8Lossy(g.face);
        std::printf("G\t%s\t%s\t%d\t%d\t%d\t%d\t%s\t%02X%02X%02X%02X\t%c\t%d\t%d\t%d\t%s\t%s\n",
                    HexBytes(g.bytes).c_str(), Shown(g.bytes).c_str(), g.penX, g.penY, g.width, g.height,
                    g.hasCell ? RectText(g.cell).c_str() : "-", g.color.red, g.color.green, g.color.blue, g.color.alpha,
                    g.vertical ? 'v' : 'h', g.divisor, g.scale, g.weight, style.empty() ? "-" : style.c_str(),
                    face.c_str());
    }
    void OnLineAdvance(int32_t penX, int32_t penY) override { std::printf("A\t%d\t%d\n", penX, penY); }
    void OnRule(const RECT& rule, bool drawn) override {
        std::printf("R\t%s\t%s\n", RectText(rule).c_str(), drawn ? "ok" : "fail");
    }
    void OnImage(std::string_view name, int32_t x, int32_t y, bool drawn, int32_t width, int32_t height) override {
        const std::string shown = Cp932ToUtf8Lossy(name);
        if (drawn) {
            std::printf("I\t%s\t%d\t%d\t%d\t%d\n", shown.c_str(), x, y, width, height);
        } else {
            // An image that was not drawn prints "-" in place of its width and height, so its line
            // has one field fewer.
            std::printf("I\t%s\t%d\t%d\t-\n", shown.c_str(), x, y);
        }
    }
};

LayoutSession::LayoutSession(const LayoutOptions& options, const std::string& scriptPath)
    : options_(options), layout_(options.lineStart), engine_(layout_, scriptPath), directDraw_(new IDirectDraw7()) {
    ForceCpuFeaturesOff(options.noMmx);
    SetInkCacheEnabled(!options.noCache);
    DDSURFACEDESC2 desc = SystemMemorySurfaceDesc(static_cast<DWORD>(options.width), static_cast<DWORD>(options.height),
                                                  PixelFormat(options.depth));
    // ready_ is false if either the creation or the fill fails; the engine is given the surface
    // either way, and callers check Ready.
    ready_ = surface_.CreateSurface(directDraw_, &desc) == DD_OK && surface_.ColorFill(options.fill, nullptr) == DD_OK;
    engine_.DrawOnto(&surface_, options.fill);
}

LayoutSession::~LayoutSession() {
    // listing_ is destroyed before layout_ (reverse declaration order), so the observer is
    // detached first to leave the layout no pointer to a freed Listing.
    layout_.SetObserver(nullptr);
    surface_.Release();
    directDraw_->Release();
}

void LayoutSession::ListEvents() {
    listing_ = std::make_unique<Listing>();
    layout_.SetObserver(listing_.get());
}

uint32_t LayoutSession::Run(const std::string& label, const RunOptions& options,
                            const std::function<bool(int)>& pageBreak) {
    // Without a rect in the options the engine writes over the whole surface.
    engine_.SetRect(options_.hasRect ? options_.rect : RECT{0, 0, options_.width, options_.height});
    engine_.Home();
    engine_.SetStatus(0);
    // Queues the jump as script text, so the run starts at the label from a fresh page with status
    // cleared.
    engine_.Pending().Assign("<J \"" + label + "\">");
    uint32_t status = 0;
    int pages = 0;
    // runs limits the engine calls; each call stops at a page break, at the end of the text, or
    // when its budget is spent.
    for (long run = 0; run < options.runs; ++run) {
        status = engine_.RunOnSurface(&surface_, options.budget, kStatusPageBreak | kStatusEndOfText);
        if (status & kStatusEndOfText) break;
        // A call that only spent its budget leaves the page open, so the next call just carries
        // on.
        if (!(status & kStatusPageBreak)) continue;
        if (listing_) std::printf("B\n");
        // Pages are counted from 1, and B is printed before the callback so the listing shows the
        // break ahead of anything the caller prints.
        if (!pageBreak(++pages)) break;
        // The player's click: the page is cleared, and a page with something on it waited.
        if (status & kStatusDrawn) {
            engine_.SetStatus(engine_.Status() & ~kStatusDrawn);
            engine_.SetStepCredit(0.0);
        }
        surface_.ColorFill(options_.fill, nullptr);
    }
    if (listing_) {
        const TextGeometry& g = engine_.Geometry();
        // E gives the final pen position and the last status as an unsigned number.
        std::printf("E\t%d\t%d\t%u\n", g.penX, g.penY, status);
    }
    return status;
}
