#pragma once
// The class library's archive string coding: a length prefix of 1 byte (up to 254),
// 3 bytes (0xFF, 16-bit length, up to 65533) or 7 bytes (0xFF, 0xFFFF, 32-bit length),
// then the bytes without terminator. Used by archive files and compiled install scripts.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

size_t LengthPrefixSize(size_t length);
inline size_t EncodedStringSize(std::string_view text) { return LengthPrefixSize(text.size()) + text.size(); }

void AppendLengthPrefixedString(std::string& out, std::string_view text);

// Reads one encoded string at data[pos], advancing pos. False (pos unchanged) when the
// prefix or the bytes run past size.
bool ReadLengthPrefixedString(const uint8_t* data, size_t size, size_t& pos, std::string& out);
