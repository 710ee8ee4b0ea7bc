#pragma once
// Paths inside the program are Windows paths in code page 932 ("Save.TDA", "C:\\KOV\\x.bmp").
// HostPath turns one into the UTF-8 POSIX path the file system takes: "\\" becomes "/",
// a drive letter becomes its folder, and each existing component is matched without
// regard to ASCII letter case (content names are often written upper-cased).

#include <string>
#include <string_view>

// The host path, or an empty string when the path cannot be converted.
std::string HostPath(std::string_view programPath);

// The host folder a drive letter stands for (see the README); empty when the letter is
// not mapped. C: is a folder under $XDG_DATA_HOME; others come from the environment.
std::string DriveFolder(char letter);
