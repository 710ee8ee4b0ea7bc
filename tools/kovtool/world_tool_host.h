#pragma once
// kovtool's host of the object world: a headless script engine with the world commands
// registered, a mouse record set from the command line, pictures in a chosen depth, and a
// record of every text the world commands and events put in front of the script. The map's
// hot spots and characters and the music player are not there: the commands that reach
// them change nothing.

#include <string>
#include <vector>

#include "engine/script/script_engine.h"
#include "engine/script/recording_layout.h"
#include "tools/kovtool/tool_script_engine.h"
#include "game/world/world_commands.h"
#include "game/world/world_frame_events.h"
#include "media/pixel_format.h"

class WorldToolHost final : public WorldHost, public WorldEventHost {
public:
    // Pictures in 16 (5-6-5) or 32 bits; scripts run with the budget given; scriptPath
    // names the script in the messages of its run.
    WorldToolHost(int depth, double budget, const std::string& scriptPath);
    ~WorldToolHost() override;
    WorldToolHost(const WorldToolHost&) = delete;
    WorldToolHost& operator=(const WorldToolHost&) = delete;

    // Runs the script as the frame does: a locked text counts down when asked, else runs.
    void RunScript(bool countDown);

    void Prepend(std::string_view text) override;
    const MouseRecord& Mouse() override { return mouse; }
    ArchiveFile& MainArchive() override { return engine.MainArchive(); }
    IDirectDraw7* DirectDraw() override { return directDraw_; }
    const DDPIXELFORMAT& DisplayFormat() override { return format_; }
    void ClearHotSpots() override {}
    void SetHotSpot(int32_t, const RECT&, const std::string&, const std::string&) override {}
    void SetCharacterLabels(int32_t, const std::string&, const std::string&) override {}
    void SetMusicTracks(int32_t, int32_t) override {}

    PendingScript& Pending() override { return engine.Pending(); }
    void RunEventText() override { RunScript(false); }
    void EventFired(bool zone, int index, const std::string& text) override;

    const PixelFormat& Format() const { return format_; }

    ObjectWorld world;
    RecordingLayout layout;
    ToolScriptEngine engine;
    MouseRecord mouse;
    // What the frame's events fired ("timer I TEXT", "zone I TEXT") and the texts the
    // commands put in front of the script, in code page 932, until the caller clears them.
    std::vector<std::string> firings;
    std::vector<std::string> texts;

private:
    IDirectDraw7* directDraw_;
    PixelFormat format_;
    double budget_;
    WorldCommands commands_{world, *this};
};
