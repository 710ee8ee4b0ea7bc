#pragma once
// An archive in memory: named entries with their record fields and unpacked bytes.
// Opened archives keep their file open and load each entry on first use.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "media/archive/archive_format.h"
#include "media/archive/grow_buffer.h"
#include "platform/file.h"
#include "platform/string_map.h"

struct ArchiveEntry {
    ArchiveEntry();
    ArchiveEntry(const ArchiveEntry& other);
    ArchiveEntry& operator=(const ArchiveEntry& other);

    int32_t recordSize = 0;
    int32_t dataOffset = 0;
    int32_t storedSize = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    uint32_t flags = kArchiveDefaultFlags;
    uint32_t seed = 0;
    uint64_t time1 = 0;
    uint64_t time2 = 0;
    std::string name;
    std::string text1;
    std::string text2;
    GrowBuffer data{0};
    bool loaded = true;
};

// What one pass over an archive's entries may unpack in all. Every entry read is charged the
// largest output of its unpacking steps (for every entry the packer wrote, its unpacked
// size), and an entry that would take the pass past what is left fails with result 9. A
// whole read has one of the archive's data limit; a tool that lists or extracts an opened
// archive entry by entry keeps one across the entries, so that many entries of one huge
// blob cost no more work than one archive of that size.
class UnpackBudget {
public:
    explicit UnpackBudget(int64_t bytes) : left_(bytes) {}
    int64_t Left() const { return left_; }
    void Spend(int64_t bytes) { left_ -= bytes; }

private:
    int64_t left_;
};

struct ArchiveDirectory {
    StringMap<std::unique_ptr<ArchiveEntry>> entries;
    std::string path;
    File keptOpen;
    StringMap<std::string> tempFileMap;
};

class ArchiveFile {
public:
    using Position = StringMap<std::unique_ptr<ArchiveEntry>>::Position;

    ArchiveFile();
    ~ArchiveFile();
    ArchiveFile(const ArchiveFile&) = delete;
    ArchiveFile& operator=(const ArchiveFile&) = delete;

    enum OpenOptions : int { OpenKeepEntries = 1 };

    const std::string& GetPath() const;
    // Opens for lazy reading (directory only); the file stays open. Paths are program paths.
    int Open(std::string_view path, int options = 0);
    // Reads the whole archive and closes the file.
    int Load(std::string_view path, bool keep = false);
    // Writes the archive through a temporary file renamed over the target: on any failure
    // the old file is untouched and the result is 2 (cannot create) or 8 (write failed).
    int Save(std::string_view path);

    ArchiveEntry* FindEntry(std::string_view name);
    // Loads the entry from the kept-open file: 0, 1 (no data in the file), 6, 7, or 9 when
    // it would unpack past the largest entry, the data limit (with what the other entries
    // hold) or what is left of pass, which is charged for it.
    int LoadEntryData(std::string_view name, UnpackBudget* pass = nullptr);
    // The size the entry unpacks to, found as LoadEntryData would load it and charged to
    // pass alike, but keeping nothing: stored and run-length coded data are only checked,
    // zlib data is inflated and counted. An entry already loaded has the size it holds.
    int MeasureEntry(std::string_view name, UnpackBudget& pass, int64_t& size);
    // True when every entry not yet loaded has its blob inside the kept-open file, as a whole
    // read would check first: a cut file is found without reading any entry.
    bool BlobsInsideFile() const;
    bool EnsureLoaded(std::string_view name);
    bool GetEntryData(std::string_view name, GrowBuffer** out);
    bool ReadString(std::string_view name, std::string& out);
    // Copies count bytes (all with count < 0); false, copying nothing, when count exceeds the entry.
    bool ReadBytes(std::string_view name, void* destination, int32_t count);
    bool GetOrCreateEntry(std::string_view name, ArchiveEntry** out);
    bool SetEntryRecord(std::string_view name, const ArchiveEntry& entry);
    bool WriteBytes(std::string_view name, const void* bytes, int32_t count);
    bool WriteString(std::string_view name, std::string_view text);
    void RemoveEntry(std::string_view name);
    // Copies every entry of other into this archive, replacing entries of the same name, in
    // the order in which loading other's file with the entries kept would insert them. The
    // copies belong to no file (dataOffset 0), so they are never unloaded: this archive's
    // kept-open file is not theirs. False when an entry cannot be made.
    bool MergeEntries(ArchiveFile& other);
    void ClearAll();
    bool UnloadEntry(std::string_view name);
    bool UnloadMatching(std::string_view pattern);
    bool UnloadAll();

    size_t EntryCount() const;
    // The bytes of entry data held in memory.
    int64_t DataBytes() const { return dataBytes_; }
    // Bounds the data held in memory (1 GiB unless set): a write (WriteBytes, WriteString)
    // that would take it over limit fails and changes nothing; a whole read, and a lazy load
    // with what the other entries hold, that would pass it fails with result 9.
    void SetDataLimit(int64_t limit) { dataLimit_ = limit; }
    int64_t DataLimit() const { return dataLimit_; }
    // Enumeration in the archive's order; NextEntry gives the entry at pos and advances it.
    Position FirstEntry();
    ArchiveEntry* NextEntry(Position& pos, std::string* name);

private:
    int ReadArchive(File& file, int options, bool directoryOnly);
    // The most one entry's unpacking may produce (its room): the largest entry, the data
    // limit less what the other entries hold, and what is left of pass.
    int64_t EntryRoom(const ArchiveEntry& entry, const UnpackBudget* pass) const;
    int ReadEntryData(File& file, int64_t fileLength, ArchiveEntry& entry, UnpackBudget* pass);
    void UnloadStored(ArchiveEntry& entry);

    ArchiveDirectory dir_;
    int64_t dataBytes_ = 0;
    int64_t dataLimit_ = kMaxArchiveDataSize;
};
