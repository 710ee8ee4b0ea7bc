// The game program: the arguments become the command line of the entry routine, in code
// page 932 as the game reads all its text.

#include <string>

#include "game/program/win_main.h"
#include "platform/text_coding.h"
#include "platform/win_types.h"

int main(int argc, char** argv) {
    std::string arguments;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) arguments += ' ';
        arguments += argv[i];
    }
    std::string commandLine;
    if (!Utf8ToCp932(arguments, commandLine)) commandLine = arguments;
    return WinMain(nullptr, nullptr, commandLine.data(), SW_SHOW);
}
