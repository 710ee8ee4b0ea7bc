#include "engine/script/command_code.h"

#include <string>

#include "engine/script/script_text.h"

CommandCode MakeCommandCode(std::string_view name) {
    // Only the first four bytes count; upper-casing them alone steps over double-byte
    // characters exactly as upper-casing the whole name would.
    std::string head(name.substr(0, 4));
    head.append(4 - head.size(), ' ');
    UpperCaseSingleByte(head);
    CommandCode code = 0;
    for (int i = 0; i < 4; ++i) code |= static_cast<CommandCode>(static_cast<unsigned char>(head[i])) << (8 * i);
    return code;
}
