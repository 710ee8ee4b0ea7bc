#pragma once
// Paths inside the program are Windows paths in code page 932 ("Save.TDA", "C:\\KOV\\x.bmp").
// HostPath turns one into the UTF-8 POSIX path the file system takes: "\\" becomes "/",
// a drive letter becomes its folder, and each existing component is matched without
// regard to ASCII letter case (content names are often written upper-cased).

#include <string>
#include <string_view>

// The host path, or an empty string when the path cannot be converted. A path holding a
// NUL byte is none: the system would see it cut at the NUL, a different path.
std::string HostPath(std::string_view programPath);

// True when the text holds a NUL byte, so it cannot be a path (see HostPath).
bool HoldsNul(std::string_view text);

// True when the path starts with a drive letter and ":" ("C:", "z:\x").
bool HasDriveLetter(std::string_view path);

// The host folder a drive letter stands for (see the README); empty when the letter is
// not mapped. CD-ROM drives come first (cdrom_drives.h); C: is a folder under
// $XDG_DATA_HOME; others come from the environment.
std::string DriveFolder(char letter);

// The program path of a host path: the drive letter whose folder holds it most closely
// ("C:\KOV" for a path under C:'s folder, "Z:\tmp\x" through Z:, the whole host), with
// "\" separators, in code page 932. Empty when the path is not absolute or has characters
// the code page lacks.
std::string ProgramPathFromHost(const std::string& hostPath);

// Creates the folder of a drive letter, with its parents, when it is missing. False when
// the letter is not mapped or the folder cannot be made.
bool EnsureDriveFolder(char letter);

// Program paths are code page 932, where the trail byte of a double-byte character may be
// 0x5C; these helpers step over double-byte characters so such a byte is never taken for "\".

// The position of the last "\" (npos when there is none).
size_t FindLastBackslash(std::string_view path);
// True when the last character is "\".
bool EndsWithBackslash(std::string_view path);
// ASCII letters upper-cased; double-byte characters unchanged.
std::string UpperCaseCp932(std::string_view text);
// The byte length (1 or 2) of the character at text[pos]; pos must be inside text.
size_t Cp932CharLength(std::string_view text, size_t pos);
