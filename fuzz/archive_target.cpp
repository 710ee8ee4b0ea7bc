// The archive reader on an input file: opened lazily, every entry loaded, unloaded and
// loaded again; then read whole, saved (every entry packed again with its own steps) and
// read back.

#include <map>
#include <string>

#include "fuzz/fuzz_scratch.h"
#include "fuzz/fuzz_target.h"
#include "media/archive/archive_file.h"

namespace {

using Entries = std::map<std::string, std::string>;

// Every entry's name and data; entries that cannot be loaded are left out, and with
// storedOnly those without data in the file (which only a whole load reads).
Entries LoadedEntries(ArchiveFile& archive, bool storedOnly = false) {
    Entries entries;
    for (auto pos = archive.FirstEntry(); !pos.AtEnd();) {
        std::string name;
        const ArchiveEntry* entry = archive.NextEntry(pos, &name);
        if (storedOnly && entry->dataOffset == 0) continue;
        std::string data;
        if (archive.ReadString(name, data)) entries[name] = std::move(data);
    }
    return entries;
}

// whole: the entries with data in the file, when the archive loads whole.
void ReadLazily(const Entries* whole) {
    ArchiveFile archive;
    if (archive.Open("input.tda") != ArchiveOk) {
        FuzzCheck(!whole, "an archive that loads whole also opens");
        return;
    }
    const Entries first = LoadedEntries(archive);
    if (whole) FuzzCheck(first == *whole, "lazy loads give what a whole load gives");
    archive.UnloadMatching("*.BMP");
    archive.UnloadMatching("SE*");
    FuzzCheck(LoadedEntries(archive) == first, "an unloaded entry loads again the same");
    archive.UnloadAll();
    FuzzCheck(archive.DataBytes() == 0, "unloading frees every entry read from the file");
    FuzzCheck(LoadedEntries(archive) == first, "every entry loads again the same");
}

}  // namespace

void FuzzArchive(std::string_view input) {
    if (!WriteScratchFile("input.tda", input)) return;
    ArchiveFile whole;
    if (whole.Load("input.tda") != ArchiveOk) {
        ReadLazily(nullptr);
        return;
    }
    const Entries entries = LoadedEntries(whole);
    FuzzCheck(entries.size() == whole.EntryCount(), "a whole load loads every entry");
    const Entries stored = LoadedEntries(whole, true);
    ReadLazily(&stored);

    FuzzCheck(whole.Save("copy.tda") == ArchiveOk, "a loaded archive saves");
    ArchiveFile back;
    FuzzCheck(back.Load("copy.tda") == ArchiveOk, "a saved archive loads");
    FuzzCheck(LoadedEntries(back) == entries, "packing and unpacking keep every entry");
}
