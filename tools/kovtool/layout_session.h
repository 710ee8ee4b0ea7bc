#pragma once
// A script run onto a memory surface through the glyph layout, for kovtool: the surface,
// the engine, the run loop, and the listing of what the layout drew, one tab-separated
// line per event on standard output.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/script/script_engine.h"
#include "engine/text/glyph_layout.h"
#include "media/image_surface.h"
#include "tools/kovtool/script_options.h"
#include "tools/kovtool/tool_script_engine.h"

// Bytes as upper-case hexadecimal pairs.
std::string HexBytes(std::string_view bytes);

class LayoutSession {
public:
    // scriptPath names the script in the messages of its run.
    LayoutSession(const LayoutOptions& options, const std::string& scriptPath);
    ~LayoutSession();
    LayoutSession(const LayoutSession&) = delete;
    LayoutSession& operator=(const LayoutSession&) = delete;

    // False when the surface could not be made.
    bool Ready() const { return ready_; }
    ImageSurface& Target() { return surface_; }
    ToolScriptEngine& Engine() { return engine_; }
    // The listing of the events from now on.
    void ListEvents();

    // Runs the label (code page 932) from a fresh page, budget by budget, until the text
    // ends or runs are used up. After each page break (counted from 1) pageBreak is called
    // before the break counts as the player's click (the surface is cleared with the fill
    // value); it returns false to stop. Returns the last status.
    uint32_t Run(const std::string& label, const RunOptions& options, const std::function<bool(int)>& pageBreak);

private:
    class Listing;

    LayoutOptions options_;
    GlyphLayout layout_;
    ToolScriptEngine engine_;
    IDirectDraw7* directDraw_;
    ImageSurface surface_;
    bool ready_ = false;
    std::unique_ptr<Listing> listing_;
};
