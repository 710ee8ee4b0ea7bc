#pragma once
// The key of every command and tag handler: a tag name upper-cased, padded with blanks and
// cut to four bytes, read as a little-endian 32-bit value (first character in the low byte).

#include <cstdint>
#include <string_view>

using CommandCode = uint32_t;

// The code of a name as written in a tag (any case, any length).
CommandCode MakeCommandCode(std::string_view name);

// The code of an upper-case name known at compile time: CodeOf("EVAL"), CodeOf("J").
consteval CommandCode CodeOf(const char* name) {
    CommandCode code = 0;
    bool ended = false;
    for (int i = 0; i < 4; ++i) {
        if (!ended && name[i] == '\0') ended = true;
        const auto byte = static_cast<unsigned char>(ended ? ' ' : name[i]);
        code |= static_cast<CommandCode>(byte) << (8 * i);
    }
    return code;
}
