#pragma once
// What the script-running subcommands share: loading the script.

#include <string>

#include "media/archive/archive_file.h"

// A script archive (labels as entries), or a UTF-8 text stored as the label "main";
// kExitOk, or the exit code after the error line.
int LoadScript(const std::string& path, ArchiveFile& scripts);
