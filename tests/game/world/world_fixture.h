#pragma once
// An object world driven by its commands through a real script engine, with a host that
// records what the commands hand to it.

#include <string>
#include <vector>

#include "engine/script/recording_layout.h"
#include "engine/script/script_engine.h"
#include "game/world/world_commands.h"

class RecordingWorldHost final : public WorldHost {
public:
    explicit RecordingWorldHost(ScriptEngine& engine) : engine_(engine) {}
    ~RecordingWorldHost() override;

    void Prepend(std::string_view text) override {
        texts.emplace_back(text);
        engine_.PrependScript(text);
    }
    const MouseRecord& Mouse() override { return mouse; }
    ArchiveFile& MainArchive() override { return engine_.MainArchive(); }
    IDirectDraw7* DirectDraw() override { return directDraw; }
    const DDPIXELFORMAT& DisplayFormat() override { return format; }
    void ClearHotSpots() override { calls.push_back("clear hot spots"); }
    void SetHotSpot(int32_t index, const RECT& r, const std::string& click, const std::string& hover) override;
    void SetCharacterLabels(int32_t character, const std::string& click, const std::string& hover) override;
    void SetMusicTracks(int32_t first, int32_t last) override;

    MouseRecord mouse;
    IDirectDraw7* directDraw;
    DDPIXELFORMAT format;
    std::vector<std::string> texts;
    std::vector<std::string> calls;

private:
    ScriptEngine& engine_;
};

// A script engine with the world commands registered, on the fixture's world.
class WorldScriptEngine final : public ScriptEngine {
public:
    WorldScriptEngine(TextLayout& layout, ObjectWorld& world, RecordingWorldHost& host)
        : ScriptEngine(layout), commands_(world, host) {
        Commands().Register(commands_);
    }

private:
    WorldCommands commands_;
};

class WorldFixture {
public:
    WorldFixture();

    // Runs a script text to its end; returns the texts the world commands prepended.
    std::vector<std::string> Run(const std::string& text);
    // The last text the commands prepended, or "" when there was none.
    std::string Answer(const std::string& text);
    std::string Str(const std::string& name);
    WorldObject& Object(int i) { return world.Objects()[i]; }
    void Ticks(int n) {
        for (int i = 0; i < n; ++i) world.Tick();
    }

    ObjectWorld world;
    RecordingLayout layout;
    RecordingWorldHost host{engine};
    WorldScriptEngine engine{layout, world, host};
};

// Script text that gives shape `shape` one component (number `component`, also its
// animation set and animation) showing part `part`, a box of w x h x d tiles on the
// ground, and places object `object` with that shape at (x, 0, z).
std::string BlockObject(int object, int shape, int part, double x, double z, double w = 0.5, double h = 1.0,
                        double d = 0.5);
