#pragma once
// The object world without the game around it, as kovtool's world runs and the world's fuzz
// target drive it: the world's commands registered in a script engine, a DirectDraw object
// of its own with pictures in a chosen depth, a mouse record the caller sets, and a record of
// the texts the commands and the events put in front of the script. The map's hot spots and
// characters and the music player are not there: the commands that reach them change
// nothing, unless a subclass gives them somewhere to go.

#include <string>
#include <string_view>
#include <vector>

#include "engine/script/script_engine.h"
#include "game/world/world_commands.h"
#include "game/world/world_frame_events.h"
#include "media/pixel_format.h"

class HeadlessWorldHost : public WorldHost, public WorldEventHost {
public:
    // The world's commands go into engine, which outlives the host; pictures load in 16
    // (5-6-5) or 32 bits; every run of the script has the budget given.
    HeadlessWorldHost(ScriptEngine& engine, int depth, double budget);
    ~HeadlessWorldHost() override;
    HeadlessWorldHost(const HeadlessWorldHost&) = delete;
    HeadlessWorldHost& operator=(const HeadlessWorldHost&) = delete;

    // The script as the frame runs it: a locked text counts down when asked, else runs.
    void RunScript(bool countDown);
    // The world's part of one frame, in the game's order: the script, the world's timer and
    // zone events, the world's step and its draw list, then the script again.
    void RunFrame();

    void Prepend(std::string_view text) override;
    const MouseRecord& Mouse() override { return mouse; }
    ArchiveFile& MainArchive() override { return engine_.MainArchive(); }
    IDirectDraw7* DirectDraw() override { return directDraw_; }
    const DDPIXELFORMAT& DisplayFormat() override { return format_; }
    void ClearHotSpots() override {}
    void SetHotSpot(int32_t, const RECT&, const std::string&, const std::string&) override {}
    void SetCharacterLabels(int32_t, const std::string&, const std::string&) override {}
    void SetMusicTracks(int32_t, int32_t) override {}

    PendingScript& Pending() override { return engine_.Pending(); }
    void RunEventText() override { RunScript(false); }
    void EventFired(bool zone, int index, const std::string& text) override;

    const PixelFormat& Format() const { return format_; }

    ObjectWorld world;
    MouseRecord mouse;
    // What the events fired ("timer I TEXT", "zone I TEXT") and the texts the commands put in
    // front of the script, in code page 932, until the caller clears them.
    std::vector<std::string> firings;
    std::vector<std::string> texts;

private:
    ScriptEngine& engine_;
    IDirectDraw7* directDraw_;
    PixelFormat format_;
    double budget_;
    WorldCommands commands_{world, *this};
};
