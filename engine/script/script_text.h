#pragma once
// Byte-level helpers for script text (code page 932): character stepping, upper-casing and
// searches that never split a double-byte character.

#include <cstddef>
#include <string>
#include <string_view>

// The blanks of script text, which separate tag names, arguments and expression tokens:
// tab, line feed, carriage return and space.
inline constexpr bool IsScriptBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// True when the two bytes form a legal double-byte character of code page 932.
bool IsCp932DoubleByte(unsigned char lead, unsigned char trail);

// Length (0, 1 or 2) of the character at pos: 2 only for a legal double-byte pair.
size_t ScriptCharLength(std::string_view text, size_t pos);

// Upper-cases single-byte letters; double-byte characters (a lead byte and any non-NUL
// byte after it) are left alone, so a trail byte is never changed.
void UpperCaseSingleByte(std::string& text);

// Offset of the first occurrence of needle in text, trying only character starts (a lead
// byte and the byte after it form one character); npos when absent. An empty needle is
// found at 0.
size_t FindByCharacters(std::string_view text, std::string_view needle, size_t from = 0);
