#pragma once
// The command codes of install scripts: the interpreter's own statements and the install
// commands. A script binds its keywords to them with define ("define" itself is bound from
// the start).

#include <cstdint>

namespace command_codes {

inline constexpr uint32_t kDefine = 0x10000000;
inline constexpr uint32_t kGoto = 0x10000001;
inline constexpr uint32_t kReturn = 0x10000002;
inline constexpr uint32_t kCall = 21;
inline constexpr uint32_t kSet = 23;
inline constexpr uint32_t kIf = 24;
inline constexpr uint32_t kIfAlso = 25;
inline constexpr uint32_t kEval = 26;
inline constexpr uint32_t kCal = 27;
inline constexpr uint32_t kIfString = 28;

inline constexpr uint32_t kExit = 0x10000003;
inline constexpr uint32_t kOpen = 0x10000101;
inline constexpr uint32_t kCopy = 0x10000102;
inline constexpr uint32_t kSelect = 0x10000201;
inline constexpr uint32_t kAddChoice = 0x10000202;
inline constexpr uint32_t kSaveRecord = 0x10000301;
inline constexpr uint32_t kSetInstallFolder = 0x10000401;
inline constexpr uint32_t kMessage = 0x10000402;
inline constexpr uint32_t kTitle = 0x10000403;
inline constexpr uint32_t kRegRead = 0x10000501;
inline constexpr uint32_t kAppend = 0x10000601;

}  // namespace command_codes

// How many operands the statement of a code reads when it runs; a code that names no
// command reads none.
int StatementOperandCount(uint32_t code);
