#pragma once
// How the script entry points read an input: the label "main", and after each byte 0x01
// another label whose name is the text up to the next line feed ("\x01NAME\nTEXT"), so
// jumps have somewhere to go.

#include <string_view>

#include "media/archive/archive_file.h"

void AddScriptLabels(std::string_view input, ArchiveFile& scripts);
