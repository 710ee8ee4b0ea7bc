/*
 * Converts a command-line word to code page 932, printing a failure line naming the word when it
 * cannot.
 */
#include "tools/kovtool/host_args.h"

#include "platform/text_coding.h"
#include "tools/kovtool/subcommand.h"

bool ArgumentToCp932(const std::string& utf8, std::string& cp932) {
    if (Utf8ToCp932(utf8, cp932)) return true;
    ReportFailure(utf8, "cannot be written in code page 932");
    return false;
}
