#pragma once
// What the script-running subcommands share: the script file, the run options, the
// options of a layout run onto a memory surface, and loading the script.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/text/line_start_rules.h"
#include "media/archive/archive_file.h"
#include "platform/win_types.h"

struct RunOptions {
    std::string label = "main";
    double budget = 500.0;
    long runs = 1000;
};

struct LayoutOptions {
    LONG width = 640;
    LONG height = 480;
    bool hasRect = false;  // else the whole surface
    RECT rect;
    int depth = 32;
    uint32_t fill = 0;  // raw pixel value
    LineStartList lineStart = LineStartList::Engine;
    bool noMmx = false;
    bool noCache = false;
};

enum class OptionParse { NotMine, Taken, Bad };

// One option at args[i] (with its value, i moved to the last word taken).
// --label L, --budget N, --runs N.
OptionParse ParseRunOption(const std::vector<std::string>& args, size_t& i, RunOptions& options);
// --size W,H, --rect L,T,R,B, --depth 8|15|16|24|32, --fill HEX, --line-start base|engine,
// --no-mmx, --no-cache.
OptionParse ParseLayoutOption(const std::vector<std::string>& args, size_t& i, LayoutOptions& options);

// A script archive, or a UTF-8 text that becomes the label "main", that holds the label
// the run starts at (code page 932; not checked when empty, for runs that start at none).
// kExitOk, or the failure reported.
int LoadScript(const std::string& path, ArchiveFile& scripts, const std::string& startLabel = "");
// The same for a run that starts at several labels in turn: each must be there.
int LoadScript(const std::string& path, ArchiveFile& scripts, const std::vector<std::string>& startLabels);
