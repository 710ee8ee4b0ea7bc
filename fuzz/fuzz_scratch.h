#pragma once
// The folder the fuzz entry points work in: a new temporary folder, made the current
// folder, that also holds the drive folders (C: and Z:) and the XDG folders, so the paths
// an input names land inside it. SDL runs on its dummy drivers and no CD-ROM drive is
// looked for. Paths outside it (a host path such as "/x") are the caller's to guard; the
// campaign script runs the fuzzer where the rest of the file system is read-only.

#include <string>
#include <string_view>

// Creates the folder and enters it; false (with a message) when it cannot.
bool EnterFuzzScratch();
// Empties the folder, so no input sees what the one before it left.
void ClearFuzzScratch();
// Removes the folder (the current folder becomes its parent).
void LeaveFuzzScratch();
// Writes a file (a path relative to the folder, "/" separated); false when it cannot.
bool WriteScratchFile(const std::string& name, std::string_view bytes);
