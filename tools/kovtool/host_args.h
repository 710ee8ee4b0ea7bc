#pragma once
// Command-line words are UTF-8; the program's paths and names are code page 932.

#include <string>

// Converts a UTF-8 word to code page 932; false (with a message printed) when it has
// characters the code page lacks.
bool ArgumentToCp932(const std::string& utf8, std::string& cp932);
