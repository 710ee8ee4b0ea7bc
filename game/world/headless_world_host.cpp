/*
 * Runs the object world's share of a game frame without the game: the constructor registers the
 * world's commands in the engine, and RunFrame interleaves script runs with the world's events,
 * step and draw list. Prepend feeds the engine and logs into texts, and EventFired logs into
 * firings.
 */
#include "game/world/headless_world_host.h"

HeadlessWorldHost::HeadlessWorldHost(ScriptEngine& engine, int depth, double budget)
    : engine_(engine), directDraw_(new IDirectDraw7()), format_(depth), budget_(budget) {
    DisplayBitDepth = depth;
    engine_.Commands().Register(commands_);
}

HeadlessWorldHost::~HeadlessWorldHost() {
    world.SetTarget(nullptr);
    for (RestorableImage& image : world.Images()) {
        image.Release();
        image.Master().Release();
    }
    directDraw_->Release();
}

void HeadlessWorldHost::RunScript(bool countDown) {
    if (engine_.TextLock() > 0) {
        // Only the frame's second call counts down, so a lock of 2 skips both script runs of two
        // frames; event text never counts it down.
        if (countDown) engine_.SetTextLock(engine_.TextLock() - 1);
        return;
    }
    engine_.Run(budget_, kStatusPageBreak | kStatusEndOfText);
}

void HeadlessWorldHost::RunFrame() {
    RunScript(false);
    FireWorldEvents(world, *this);
    world.Tick();
    world.BuildDrawList();
    RunScript(true);
}

void HeadlessWorldHost::Prepend(std::string_view text) {
    engine_.PrependScript(text);
    texts.emplace_back(text);
}

void HeadlessWorldHost::EventFired(bool zone, int index, const std::string& text) {
    firings.push_back((zone ? "zone " : "timer ") + std::to_string(index) + " " + text);
}
