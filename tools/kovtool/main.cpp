// kovtool: the project's command-line tool for content authors and tests.

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "tools/kovtool/subcommand.h"

namespace {

// One registered group: its usage text and its entry function.
struct Group {
    std::string usage;
    SubcommandMain main = nullptr;
};

// A function-local static, so registrations made by other files' static initialisers find the map
// already built, whatever their order.
std::map<std::string, Group>& Groups() {
    static std::map<std::string, Group> groups;
    return groups;
}

}  // namespace

SubcommandRegistration::SubcommandRegistration(const char* group, const char* usage, SubcommandMain main) {
    // A second registration under the same name replaces the first.
    Groups()[group] = Group{usage, main};
}

int ReportFailure(const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "kovtool: %s: %s\n", path.c_str(), reason.c_str());
    return kExitFailure;
}

// An empty group prints every usage, in name order because the map is sorted.
int ReportUsage(const std::string& group) {
    std::fprintf(stderr, "usage:\n");
    for (const auto& [name, entry] : Groups()) {
        if (group.empty() || group == name) std::fprintf(stderr, "%s", entry.usage.c_str());
    }
    return kExitUsage;
}

int main(int argc, char** argv) {
    if (argc < 2) return ReportUsage("");
    auto it = Groups().find(argv[1]);
    if (it == Groups().end()) return ReportUsage("");
    // The program name and the group word are dropped, so args[0] is the subcommand's first word.
    std::vector<std::string> args(argv + 2, argv + argc);
    return it->second.main(args);
}
