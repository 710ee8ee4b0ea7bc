#pragma once
// Code page 932 characters as Unicode code points, for choosing glyphs. The table is built
// once from the system's iconv; 0x5C is the backslash and 0x7E the tilde, as iconv has them.

#include <cstddef>
#include <cstdint>
#include <string_view>

inline constexpr uint32_t kNoCodePoint = 0xFFFFFFFFu;

// The character at pos: its length (1, or 2 for a lead byte followed by a trail byte that
// forms a character) and its code point (kNoCodePoint for a byte that is no character,
// such as a lone lead byte). pos must be inside the text.
size_t NextCp932Character(std::string_view text, size_t pos, uint32_t& codePoint);
