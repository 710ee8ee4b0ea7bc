/*
 * Maps each entry point's name to its function through one fixed table, searched in order, and
 * gives the abort that marks a broken reader promise.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/fuzz_target.h"

namespace {

constexpr FuzzTarget kTargets[] = {
    {"archive", FuzzArchive},
    {"bmp", FuzzBmp},
    {"tga", FuzzTga},
    {"dds", FuzzDds},
    {"wav", FuzzWav},
    {"script", FuzzScript},
    {"text", FuzzText},
    {"world", FuzzWorld},
    {"story", FuzzStory},
    {"saved_game", FuzzSavedGame},
    {"characters", FuzzCharacters},
    {"settings", FuzzSettings},
    {"install_script", FuzzInstallScript},
};

}  // namespace

std::span<const FuzzTarget> FuzzTargets() { return kTargets; }

FuzzEntry FindFuzzTarget(std::string_view name) {
    for (const FuzzTarget& target : kTargets) {
        // An exact match, so with a duplicate name only the first entry is ever returned.
        if (name == target.name) return target.entry;
    }
    // main answers a null with the usage message.
    return nullptr;
}

void FuzzCheck(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "fuzz: broken promise: %s\n", what);
    std::abort();
}
