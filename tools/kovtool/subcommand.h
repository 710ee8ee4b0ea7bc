#pragma once
// kovtool's subcommands register themselves: each file defines one group ("tda", "script",
// ...) with its usage lines and a function that takes the words after the group's name.

#include <string>
#include <vector>

using SubcommandMain = int (*)(const std::vector<std::string>& args);

struct SubcommandRegistration {
    SubcommandRegistration(const char* group, const char* usage, SubcommandMain main);
};

#define KOVTOOL_SUBCOMMAND(group, usage, function) \
    static const SubcommandRegistration kovtool_registration_##function(group, usage, function)

// Exit codes and the shared error line: "kovtool: PATH: REASON" on standard error.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;
int ReportFailure(const std::string& path, const std::string& reason);
// Prints the usage of one group (or of all with an empty group) and returns kExitUsage.
int ReportUsage(const std::string& group);
