#pragma once
// kovtool's host of the object world: the headless host on the tool's script engine, which
// tells the author of every label a jump did not find.

#include <string>

#include "engine/script/recording_layout.h"
#include "game/world/headless_world_host.h"
#include "tools/kovtool/tool_script_engine.h"

// The script engine, made before the world's host registers the world's commands in it.
struct WorldToolEngine {
    explicit WorldToolEngine(const std::string& scriptPath) : engine(layout, scriptPath) {}

    RecordingLayout layout;
    ToolScriptEngine engine;
};

class WorldToolHost final : public WorldToolEngine, public HeadlessWorldHost {
public:
    // Pictures in 16 (5-6-5) or 32 bits; scripts run with the budget given; scriptPath
    // names the script in the messages of its run.
    WorldToolHost(int depth, double budget, const std::string& scriptPath)
        : WorldToolEngine(scriptPath), HeadlessWorldHost(engine, depth, budget) {}
};
