#pragma once
// The shell's "open" of a document: the desktop's opener (xdg-open) is started with the
// document's host path as its one argument, never through a shell. Tests and scripted
// runs swap in a recorder, which is told what would be opened instead.

#include <functional>
#include <string>

#include "platform/win_types.h"

// Results at or below 32 are errors.
inline constexpr intptr_t SE_ERR_FNF = 2;
inline constexpr intptr_t SE_ERR_PNF = 3;
inline constexpr intptr_t SE_ERR_NOASSOC = 31;

// operation must be "open"; parameters are not used for documents. The working folder
// (empty for the current one) must exist.
HINSTANCE ShellExecuteA(HWND window, const char* operation, const char* file, const char* parameters,
                        const char* directory, INT showCommand);

struct ShellOpenRequest {
    std::string file;           // program path, code page 932
    std::string directory;      // program path, code page 932
    std::string hostFile;       // absolute host path (UTF-8), the opener's argument
    std::string hostDirectory;  // host path the opener would start in; empty for the current folder
};
using ShellOpenRecorder = std::function<void(const ShellOpenRequest&)>;

// With a recorder set, an "open" that would start the opener calls it instead. Returns
// the recorder that was set before; an empty one restores starting the opener.
ShellOpenRecorder SetShellOpenRecorder(ShellOpenRecorder recorder);
