#pragma once
// Conversion between the program's code page 932 text and UTF-8, used only at the edges
// (file names, window titles, message boxes, font names, terminal output).

#include <string>
#include <string_view>

// False when the input holds a sequence with no counterpart in the target coding.
bool Cp932ToUtf8(std::string_view cp932, std::string& utf8);
bool Utf8ToCp932(std::string_view utf8, std::string& cp932);

// As above, but never fails: an unconvertible byte (UTF-8 character) becomes '?' (for
// messages and logs).
std::string Cp932ToUtf8Lossy(std::string_view cp932);
std::string Utf8ToCp932Lossy(std::string_view utf8);

// True when byte b starts a double-byte character of code page 932.
inline bool IsCp932LeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
