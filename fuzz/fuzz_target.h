#pragma once
// The fuzz entry points: each takes one input's bytes and runs one reader of outside input
// on them as the programs do, with every bound in place. An entry point returns whatever
// the bytes are; a crash, a sanitizer report, a broken promise of the reader (FuzzCheck)
// or a run of more than a second is a finding.
//
// Entry points run in the scratch folder (fuzz_scratch.h), the current folder, where every
// file they read or write lives.

#include <span>
#include <string_view>

using FuzzEntry = void (*)(std::string_view input);

struct FuzzTarget {
    const char* name;
    FuzzEntry entry;
};

// Every entry point, by name: archive, bmp, tga, dds, wav, script, text, world, story,
// saved_game, characters, settings, install_script.
std::span<const FuzzTarget> FuzzTargets();
// The entry point of that name, or null.
FuzzEntry FindFuzzTarget(std::string_view name);

// Aborts with the message when the condition does not hold: a promise of the reader is
// broken, which the fuzzer reports as a crash.
void FuzzCheck(bool condition, const char* what);

void FuzzArchive(std::string_view input);
void FuzzBmp(std::string_view input);
void FuzzTga(std::string_view input);
void FuzzDds(std::string_view input);
void FuzzWav(std::string_view input);
void FuzzScript(std::string_view input);
void FuzzText(std::string_view input);
void FuzzWorld(std::string_view input);
void FuzzStory(std::string_view input);
void FuzzSavedGame(std::string_view input);
void FuzzCharacters(std::string_view input);
void FuzzSettings(std::string_view input);
void FuzzInstallScript(std::string_view input);
