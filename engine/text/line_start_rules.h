#pragma once
// The characters that may not begin a line: the text window's base list, or the engine's,
// which adds the ellipsis. A one-byte character matches only one-byte entries.

#include <bitset>
#include <string_view>

enum class LineStartList { Base, Engine };

// The lists as code page 932 bytes (84 and 86 bytes).
std::string_view LineStartListText(LineStartList list);

class LineStartRules {
public:
    explicit LineStartRules(LineStartList list);
    // True when the character (one or two bytes) is on the list, and for the empty
    // character at the end of the text, which any list holds as its empty start.
    bool Prohibited(std::string_view character) const;

private:
    std::bitset<256> single_;
    std::bitset<65536> pairs_;
};
