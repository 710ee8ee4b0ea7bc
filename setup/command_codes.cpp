/*
 * Gives the number of operands each command code's statement reads. kReturn, kExit, kSelect,
 * kSaveRecord and any unlisted code read none.
 */
#include "setup/command_codes.h"

int StatementOperandCount(uint32_t code) {
    using namespace command_codes;
    switch (code) {
    case kDefine: return 2;
    case kGoto:
    case kCall: return 1;
    case kSet: return 2;
    case kIf:
    case kIfAlso:
    case kIfString: return 4;
    case kEval: return 3;
    case kCal: return 4;
    case kAddChoice:
    case kRegRead:
    case kAppend:
    case kOpen:
    case kCopy: return 2;
    case kSetInstallFolder:
    case kMessage:
    case kTitle: return 1;
    default: return 0;
    }
}
