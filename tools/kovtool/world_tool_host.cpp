/*
 * Links the world's host to the tool's engine: the constructor sets the display depth and
 * registers the world's commands, script runs wait out a text lock before spending the budget, and
 * prepended texts and fired events are kept for the caller to print.
 */
#include "tools/kovtool/world_tool_host.h"

WorldToolHost::WorldToolHost(int depth, double budget, const std::string& scriptPath)
    : engine(layout, scriptPath), directDraw_(new IDirectDraw7()), format_(depth), budget_(budget) {
    DisplayBitDepth = depth;
    engine.Commands().Register(commands_);
}

WorldToolHost::~WorldToolHost() {
    // Each image and its master are released before the DirectDraw object they were made from.
    for (RestorableImage& image : world.Images()) {
        image.Release();
        image.Master().Release();
    }
    directDraw_->Release();
}

void WorldToolHost::RunScript(bool countDown) {
    // While the lock is positive no script runs; each counting call lowers it by one, so a lock of
    // 3 skips three such calls.
    if (engine.TextLock() > 0) {
        if (countDown) engine.SetTextLock(engine.TextLock() - 1);
        return;
    }
    engine.Run(budget_, kStatusPageBreak | kStatusEndOfText);
}

void WorldToolHost::Prepend(std::string_view text) {
    engine.PrependScript(text);
    texts.emplace_back(text);
}

void WorldToolHost::EventFired(bool zone, int index, const std::string& text) {
    // Zone 2 with text "x" gives "zone 2 x"; a timer gives "timer …" instead.
    firings.push_back((zone ? "zone " : "timer ") + std::to_string(index) + " " + text);
}
