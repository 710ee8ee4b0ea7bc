/*
 * Reads and writes an archive made of a header, a directory of variable-length records ended by a
 * zero size field, and the entries' packed blobs. ReadArchive walks the directory through a
 * windowed reader and stores each record in a name-keyed table. Load unpacks every blob at once,
 * while Open keeps the file open so that LoadEntryData can fetch blobs later. dataBytes_ tracks
 * the bytes held by all entries and is checked against dataLimit_ and a per-pass UnpackBudget.
 * Save loads everything, writes the records, then the blobs, then rewrites the records with the
 * real offsets.
 */
#include "media/archive/archive_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/file_time.h"
#include "platform/length_prefixed_string.h"
#include "platform/little_endian.h"

namespace {

// Reads the directory through a window of the file, so records cost no syscall each.
class DirectoryReader {
public:
    // The length is read once, so the reader does not see the file growing afterwards.
    explicit DirectoryReader(File& file) : file_(file), length_(file.Length()) {}

    int64_t Length() const { return length_; }

    // Reads count bytes at offset into out; false when they are not all in the file.
    bool Read(int64_t offset, size_t count, uint8_t* out) {
        // count is compared with the length before the subtraction, so the bound cannot overflow.
        // A negative length rejects every read.
        if (offset < 0 || length_ < 0 || count > static_cast<uint64_t>(length_) ||
            offset > length_ - static_cast<int64_t>(count)) {
            return false;
        }
        // The window is reloaded only when the request does not fit inside it. The new window
        // starts at offset, is at least 64 KiB, and is cut at the end of the file. For example,
        // with a length of 100000, offset 90000 and count 4, the window holds 10000 bytes.
        if (offset < windowStart_ ||
            offset + static_cast<int64_t>(count) > windowStart_ + static_cast<int64_t>(window_.size())) {
            const size_t size = std::max<size_t>(count, kWindow);
            const size_t available = static_cast<size_t>(std::min<int64_t>(size, length_ - offset));
            window_.resize(available);
            if (!file_.Seek(offset) || !file_.ReadExact(window_.data(), available)) {
                // An empty window fails the fit test above, so the next read tries the file again.
                window_.clear();
                return false;
            }
            windowStart_ = offset;
        }
        std::memcpy(out, window_.data() + (offset - windowStart_), count);
        return true;
    }

private:
    static constexpr size_t kWindow = 64 * 1024;
    File& file_;
    int64_t length_;
    int64_t windowStart_ = 0;
    std::vector<uint8_t> window_;
};

// Parses one directory record (recordSize already known to be at least the minimum).
bool ParseRecord(const uint8_t* rec, size_t size, ArchiveEntry& entry) {
    // The fixed fields are little-endian at offsets 0 to 43. The three strings follow from
    // kArchiveRecordFixedSize, and a string that runs past size fails the whole record.
    entry.recordSize = static_cast<int32_t>(ReadLe32(rec + 0));
    entry.dataOffset = static_cast<int32_t>(ReadLe32(rec + 4));
    entry.storedSize = static_cast<int32_t>(ReadLe32(rec + 8));
    entry.reserved1 = static_cast<int32_t>(ReadLe32(rec + 12));
    entry.reserved2 = static_cast<int32_t>(ReadLe32(rec + 16));
    entry.flags = ReadLe32(rec + 20);
    entry.seed = ReadLe32(rec + 24);
    entry.time1 = ReadLe64(rec + 28);
    entry.time2 = ReadLe64(rec + 36);
    size_t pos = kArchiveRecordFixedSize;
    return ReadLengthPrefixedString(rec, size, pos, entry.name) &&
           ReadLengthPrefixedString(rec, size, pos, entry.text1) &&
           ReadLengthPrefixedString(rec, size, pos, entry.text2);
}

// Writes the same layout that ParseRecord reads, in the same order. recordSize is written as the
// caller set it.
void AppendRecord(std::string& out, const ArchiveEntry& e) {
    AppendLe32(out, static_cast<uint32_t>(e.recordSize));
    AppendLe32(out, static_cast<uint32_t>(e.dataOffset));
    AppendLe32(out, static_cast<uint32_t>(e.storedSize));
    AppendLe32(out, static_cast<uint32_t>(e.reserved1));
    AppendLe32(out, static_cast<uint32_t>(e.reserved2));
    AppendLe32(out, e.flags);
    AppendLe32(out, e.seed);
    AppendLe64(out, e.time1);
    AppendLe64(out, e.time2);
    AppendLengthPrefixedString(out, e.name);
    AppendLengthPrefixedString(out, e.text1);
    AppendLengthPrefixedString(out, e.text2);
}

// Where the last "*" (after the first character) cuts the pattern; what follows is ignored.
struct UnloadPattern {
    bool leadingStar = false;
    bool trailingStar = false;
    std::string text;

    // For "*abc*def", the leading star is taken off, the last star lies at position 3 of
    // "abc*def", and text becomes "abc" with trailingStar set.
    explicit UnloadPattern(std::string_view pattern) {
        if (!pattern.empty() && pattern[0] == '*') {
            leadingStar = true;
            pattern.remove_prefix(1);
        }
        const size_t star = pattern.rfind('*');
        if (star != std::string_view::npos && star > 0) {
            trailingStar = true;
            pattern = pattern.substr(0, star);
        }
        text = pattern;
    }

    // Only the first occurrence of text is tested. Without a leading star it must begin the name;
    // without a trailing star it must end it.
    bool Matches(std::string_view name) const {
        const size_t at = name.find(text);
        if (at == std::string_view::npos) return false;
        if (!leadingStar && at != 0) return false;
        return trailingStar || at + text.size() == name.size();
    }
};

// The bytes an entry's data holds in memory.
int64_t HeldBytes(const ArchiveEntry& entry) { return entry.data.Size() < 0 ? 0 : entry.data.Size(); }

// Reads an entry's stored blob into blob: 7 when it is not all inside the file, 9 when it is
// longer than room (found before anything is allocated for it).
int ReadBlob(File& file, int64_t fileLength, const ArchiveEntry& entry, int64_t room, GrowBuffer& blob) {
    // An empty blob succeeds whatever its offset.
    if (entry.storedSize == 0) {
        blob.Resize(0);
        return ArchiveOk;
    }
    // The end of the blob is computed in 64 bits, so a large offset plus a large size cannot wrap.
    if (entry.storedSize < 0 || entry.dataOffset < 0 ||
        static_cast<int64_t>(entry.dataOffset) + entry.storedSize > fileLength) {
        return ArchiveReadFailure;
    }
    if (entry.storedSize > room) return ArchiveTooLarge;
    blob.Resize(entry.storedSize);
    // Resize may leave the buffer smaller than asked, so the size is checked before reading.
    if (blob.Size() != entry.storedSize) return ArchiveReadFailure;
    if (!file.Seek(entry.dataOffset) || !file.ReadExact(blob.Data(), static_cast<size_t>(entry.storedSize))) {
        return ArchiveReadFailure;
    }
    return ArchiveOk;
}

}  // namespace

// Both times start at the current UTC file time.
ArchiveEntry::ArchiveEntry() : time1(CurrentFileTimeUtc()), time2(time1) {}

// Copying goes through the assignment operator, so both copy paths stay in step.
ArchiveEntry::ArchiveEntry(const ArchiveEntry& other) { *this = other; }

ArchiveEntry& ArchiveEntry::operator=(const ArchiveEntry& other) {
    if (this == &other) return *this;
    recordSize = other.recordSize;
    dataOffset = other.dataOffset;
    storedSize = other.storedSize;
    reserved1 = other.reserved1;
    reserved2 = other.reserved2;
    flags = other.flags;
    seed = other.seed;
    time1 = other.time1;
    time2 = other.time2;
    name = other.name;
    text1 = other.text1;
    text2 = other.text2;
    data.Assign(other.data);
    loaded = other.loaded;
    return *this;
}

ArchiveFile::ArchiveFile() = default;

// Deletes every temporary file recorded in tempFileMap and closes the kept archive file.
ArchiveFile::~ArchiveFile() {
    ClearAll();
    dir_.tempFileMap.ForEach([](const std::string&, const std::string& path) {
        if (!path.empty()) std::remove(path.c_str());
    });
    dir_.keptOpen.Close();
}

const std::string& ArchiveFile::GetPath() const { return dir_.path; }

// The room is the smallest of kMaxEntrySize, dataLimit_ minus the bytes held by the other entries,
// and what is left in the pass, never below 0. For example, with a limit of 1000, 700 bytes held
// of which this entry holds 200, and 300 left in the pass, the room is 300.
int64_t ArchiveFile::EntryRoom(const ArchiveEntry& entry, const UnpackBudget* pass) const {
    int64_t room = std::min<int64_t>(kMaxEntrySize, dataLimit_ - (dataBytes_ - HeldBytes(entry)));
    if (pass) room = std::min(room, pass->Left());
    return std::max<int64_t>(room, 0);
}

// Reads an entry's blob from the file and unpacks it into the entry's data; a failed read
// keeps nothing.
int ArchiveFile::ReadEntryData(File& file, int64_t fileLength, ArchiveEntry& entry, UnpackBudget* pass) {
    const int64_t room = EntryRoom(entry, pass);
    // The entry's old bytes are taken off before ReadBlob resizes its data in place and added back
    // at the end. This keeps dataBytes_ equal to what the entry holds, even after a failure frees
    // it.
    dataBytes_ -= HeldBytes(entry);
    int64_t charge = 0;
    int result = ReadBlob(file, fileLength, entry, room, entry.data);
    if (result == ArchiveOk) result = UnpackEntryData(entry.data, entry.flags, entry.seed, room, charge);
    if (result != ArchiveOk) {
        entry.data.Free();
    } else if (pass) {
        pass->Spend(charge);
    }
    dataBytes_ += HeldBytes(entry);
    return result;
}

// Frees an entry's data when the file holds it; entries never stored keep theirs.
void ArchiveFile::UnloadStored(ArchiveEntry& entry) {
    // A dataOffset of 0 marks an entry that was written or merged in memory and has no blob in the
    // file.
    if (entry.dataOffset == 0) return;
    dataBytes_ -= HeldBytes(entry);
    entry.data.Free();
    entry.loaded = false;
}

// Without OpenKeepEntries the table is cleared first. Any failure clears everything, including
// kept entries. A header whose first four bytes are not the magic is not refused; the version is
// checked only when they match.
int ArchiveFile::ReadArchive(File& file, int options, bool directoryOnly) {
    if (!(options & OpenKeepEntries)) ClearAll();
    DirectoryReader reader(file);
    const int64_t length = reader.Length();
    auto fail = [this](int result = ArchiveReadFailure) {
        ClearAll();
        return result;
    };
    // One budget is shared by every blob unpacked in this pass.
    UnpackBudget pass(dataLimit_ - dataBytes_);

    uint8_t header[kArchiveHeaderSize];
    if (!reader.Read(0, sizeof header, header)) return fail();
    if (std::memcmp(header, kArchiveMagic, 4) == 0 && static_cast<int32_t>(ReadLe32(header + 4)) > kArchiveVersion) {
        return ArchiveNewerVersion;
    }

    std::vector<uint8_t> record;
    int64_t pos = kArchiveHeaderSize;
    for (;;) {
        uint8_t sizeField[4];
        if (!reader.Read(pos, 4, sizeField)) return fail();
        const int32_t recordSize = static_cast<int32_t>(ReadLe32(sizeField));
        // A zero size field ends the directory successfully. Reading past the end of the file
        // before one is found fails.
        if (recordSize == 0) return ArchiveOk;
        // A record must be at least the minimum size and lie wholly inside the file.
        if (recordSize < kArchiveMinRecordSize || recordSize > length - pos) return fail();
        record.resize(static_cast<size_t>(recordSize));
        if (!reader.Read(pos, record.size(), record.data())) return fail();
        ArchiveEntry parsed;
        if (!ParseRecord(record.data(), record.size(), parsed)) return fail();
        // The parsed record carries no data, so an existing entry of the same name is replaced and
        // its held bytes are released.
        parsed.data.Resize(0);
        parsed.loaded = false;
        const std::string name = parsed.name;
        if (!SetEntryRecord(name, parsed)) return fail();
        if (!directoryOnly) {
            ArchiveEntry* entry = FindEntry(name);
            if (const int result = ReadEntryData(file, length, *entry, &pass); result != ArchiveOk) return fail(result);
            entry->loaded = true;
        }
        // The next record starts recordSize bytes on, so any bytes a record holds past its strings
        // are skipped.
        pos += recordSize;
    }
}

// The path is recorded even when opening fails. Only the directory is read; blobs are loaded later
// from keptOpen.
int ArchiveFile::Open(std::string_view path, int options) {
    dir_.path = std::string(path);
    File file;
    if (path.empty() || !file.Open(path, File::Mode::Read)) return ArchiveCannotOpen;
    dir_.keptOpen = std::move(file);
    return ReadArchive(dir_.keptOpen, options, true);
}

// Every blob is read now from a local File, and keptOpen is not replaced.
int ArchiveFile::Load(std::string_view path, bool keep) {
    dir_.path = std::string(path);
    File file;
    if (path.empty() || !file.Open(path, File::Mode::Read)) return ArchiveCannotOpen;
    return ReadArchive(file, keep ? OpenKeepEntries : 0, false);
}

int ArchiveFile::Save(std::string_view path) {
    dir_.path = std::string(path);
    if (path.empty()) return ArchiveCannotOpen;
    // Every entry's data must be at hand before anything is written.
    for (auto pos = FirstEntry(); !pos.AtEnd();) {
        std::string name;
        ArchiveEntry* entry = NextEntry(pos, &name);
        // Any entry that cannot be loaded aborts the save before the writer starts.
        if (!entry->loaded && !EnsureLoaded(name)) return ArchiveReadFailure;
    }
    SafeFileWriter writer;
    if (!writer.Begin(path)) return ArchiveCannotOpen;

    std::string out;
    out.append(reinterpret_cast<const char*>(kArchiveMagic), 4);
    AppendLe32(out, static_cast<uint32_t>(kArchiveVersion));

    // First pass: the records with the unpacked sizes, then the terminator; the sizes of
    // the records do not change, so the second pass rewrites exactly these bytes.
    std::vector<ArchiveEntry*> order;
    order.reserve(EntryCount());
    for (auto pos = FirstEntry(); !pos.AtEnd();) {
        std::string name;
        ArchiveEntry* entry = NextEntry(pos, &name);
        entry->name = name;
        // At this point storedSize is the unpacked size; the second pass replaces it with the
        // packed size.
        entry->storedSize = entry->data.Size() < 0 ? 0 : entry->data.Size();
        entry->recordSize = static_cast<int32_t>(kArchiveRecordFixedSize + EncodedStringSize(entry->name) +
                                                 EncodedStringSize(entry->text1) + EncodedStringSize(entry->text2));
        AppendRecord(out, *entry);
        order.push_back(entry);
    }
    ArchiveEntry terminator;
    terminator.data.Free();
    AppendRecord(out, terminator);
    std::memset(out.data() + out.size() - kArchiveMinRecordSize, 0, 4);
    const size_t directoryEnd = out.size();
    bool ok = writer.Write(out.data(), out.size());

    // The blobs follow the directory directly.
    int64_t offset = static_cast<int64_t>(directoryEnd);
    for (ArchiveEntry* entry : order) {
        if (!ok) break;
        const std::string blob = PackEntryData(entry->data.View(), entry->flags, entry->seed);
        // Records hold offsets in 32 bits, so an archive whose blobs would end past INT32_MAX is
        // not written.
        if (offset + static_cast<int64_t>(blob.size()) > INT32_MAX) {
            ok = false;
            break;
        }
        // The entries' dataOffset and storedSize change in memory even if a later write fails.
        entry->dataOffset = static_cast<int32_t>(offset);
        entry->storedSize = static_cast<int32_t>(blob.size());
        ok = writer.Write(blob.data(), blob.size());
        offset += static_cast<int64_t>(blob.size());
    }

    if (ok) {
        std::string records;
        records.reserve(directoryEnd);
        for (ArchiveEntry* entry : order) AppendRecord(records, *entry);
        // Only the fixed fields changed, so the rewritten records have the same length as before
        // and the terminator after them is left untouched.
        ok = writer.WriteAt(kArchiveHeaderSize, records.data(), records.size());
    }
    if (!ok) {
        writer.Abandon();
        return ArchiveWriteFailure;
    }
    return writer.Commit() ? ArchiveOk : ArchiveWriteFailure;
}

ArchiveEntry* ArchiveFile::FindEntry(std::string_view name) {
    auto* slot = dir_.entries.Find(name);
    return slot ? slot->get() : nullptr;
}

// Returns ArchiveNoData for entries not stored in the file. Without a kept file the read fails,
// and loaded then stays false.
int ArchiveFile::LoadEntryData(std::string_view name, UnpackBudget* pass) {
    ArchiveEntry* entry = FindEntry(name);
    if (!entry) return ArchiveNoEntry;
    if (entry->dataOffset == 0) return ArchiveNoData;
    const int result = dir_.keptOpen.IsOpen() ? ReadEntryData(dir_.keptOpen, dir_.keptOpen.Length(), *entry, pass)
                                              : static_cast<int>(ArchiveReadFailure);
    entry->loaded = result == ArchiveOk;
    return result;
}

// A loaded entry is charged what it holds. Otherwise the blob goes into a temporary buffer, is
// measured without being kept, and its charge is spent only on success.
int ArchiveFile::MeasureEntry(std::string_view name, UnpackBudget& pass, int64_t& size) {
    size = 0;
    ArchiveEntry* entry = FindEntry(name);
    if (!entry) return ArchiveNoEntry;
    if (entry->loaded) {
        size = HeldBytes(*entry);
        if (size > std::min<int64_t>(kMaxEntrySize, pass.Left())) return ArchiveTooLarge;
        pass.Spend(size);
        return ArchiveOk;
    }
    if (entry->dataOffset == 0) return ArchiveNoData;
    if (!dir_.keptOpen.IsOpen()) return ArchiveReadFailure;
    // Nothing is kept, so what the other entries hold does not count.
    const int64_t room = std::clamp<int64_t>(pass.Left(), 0, kMaxEntrySize);
    GrowBuffer blob(0);
    int64_t charge = 0;
    int result = ReadBlob(dir_.keptOpen, dir_.keptOpen.Length(), *entry, room, blob);
    if (result == ArchiveOk) result = MeasureEntryData(blob, entry->flags, entry->seed, room, size, charge);
    if (result == ArchiveOk) pass.Spend(charge);
    return result;
}

// Every unloaded entry with stored data must lie inside the kept file. With no kept file the
// length is -1, so any such entry fails.
bool ArchiveFile::BlobsInsideFile() const {
    const int64_t length = dir_.keptOpen.IsOpen() ? dir_.keptOpen.Length() : -1;
    bool inside = true;
    dir_.entries.ForEach([&](const std::string&, const std::unique_ptr<ArchiveEntry>& entry) {
        if (entry->loaded || entry->storedSize == 0) return;
        inside = inside && entry->storedSize > 0 && entry->dataOffset >= 0 &&
                 static_cast<int64_t>(entry->dataOffset) + entry->storedSize <= length;
    });
    return inside;
}

bool ArchiveFile::EnsureLoaded(std::string_view name) {
    ArchiveEntry* entry = FindEntry(name);
    if (!entry) return false;
    return entry->loaded || LoadEntryData(name) == ArchiveOk;
}

// The pointer refers to the entry's own buffer, so changes made through it do not update
// dataBytes_.
bool ArchiveFile::GetEntryData(std::string_view name, GrowBuffer** out) {
    if (!EnsureLoaded(name)) return false;
    *out = &FindEntry(name)->data;
    return true;
}

bool ArchiveFile::ReadString(std::string_view name, std::string& out) {
    GrowBuffer* data = nullptr;
    if (!GetEntryData(name, &data)) return false;
    out.assign(data->View());
    return true;
}

bool ArchiveFile::ReadBytes(std::string_view name, void* destination, int32_t count) {
    GrowBuffer* data = nullptr;
    if (!GetEntryData(name, &data)) return false;
    const int32_t size = data->Size() < 0 ? 0 : data->Size();
    // A negative count copies the whole entry, and a count larger than the entry fails without
    // copying anything.
    if (count < 0) count = size;
    if (count > size) return false;
    if (count > 0) std::memcpy(destination, data->Data(), static_cast<size_t>(count));
    return true;
}

// Always returns true. A new name gets a default entry, whose times are set to now.
bool ArchiveFile::GetOrCreateEntry(std::string_view name, ArchiveEntry** out) {
    auto [slot, inserted] = dir_.entries.FindOrInsert(name);
    if (inserted) *slot = std::make_unique<ArchiveEntry>();
    *out = slot->get();
    return true;
}

bool ArchiveFile::SetEntryRecord(std::string_view name, const ArchiveEntry& entry) {
    ArchiveEntry* target = nullptr;
    if (!GetOrCreateEntry(name, &target)) return false;
    // dataBytes_ gives up the replaced entry's bytes and gains the new ones, so the total stays
    // equal to what the table holds.
    dataBytes_ -= HeldBytes(*target);
    *target = entry;
    dataBytes_ += HeldBytes(*target);
    return true;
}

bool ArchiveFile::MergeEntries(ArchiveFile& other) {
    // Enumeration lists the newest entry of a bucket first, so the reverse inserts them in
    // the order they were read.
    std::vector<std::pair<std::string, const ArchiveEntry*>> entries;
    entries.reserve(other.EntryCount());
    for (auto pos = other.FirstEntry(); !pos.AtEnd();) {
        std::string name;
        const ArchiveEntry* entry = other.NextEntry(pos, &name);
        entries.emplace_back(std::move(name), entry);
    }
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (!SetEntryRecord(it->first, *it->second)) return false;
        // Merged offsets point into the other archive's file, so they are cleared and the entries
        // count as never stored.
        FindEntry(it->first)->dataOffset = 0;
    }
    return true;
}

bool ArchiveFile::WriteBytes(std::string_view name, const void* bytes, int32_t count) {
    if (count < 0) return false;
    const ArchiveEntry* existing = FindEntry(name);
    const int64_t held = dataBytes_ - (existing ? HeldBytes(*existing) : 0);
    // A negative dataLimit_ means there is no limit.
    if (dataLimit_ >= 0 && held + count > dataLimit_) return false;
    ArchiveEntry* entry = nullptr;
    if (!GetOrCreateEntry(name, &entry)) return false;
    entry->data.Resize(count);
    // dataBytes_ is updated before the size check, so it matches what the entry holds even when
    // Resize falls short.
    dataBytes_ = held + HeldBytes(*entry);
    if (entry->data.Size() != count) return false;
    if (count > 0) std::memcpy(entry->data.Data(), bytes, static_cast<size_t>(count));
    return true;
}

bool ArchiveFile::WriteString(std::string_view name, std::string_view text) {
    // The size is checked before it is narrowed to int32.
    if (text.size() > static_cast<size_t>(kMaxEntrySize)) return false;
    return WriteBytes(name, text.data(), static_cast<int32_t>(text.size()));
}

void ArchiveFile::RemoveEntry(std::string_view name) {
    // The entry's bytes are taken off dataBytes_ before the entry is destroyed.
    if (const ArchiveEntry* entry = FindEntry(name)) dataBytes_ -= HeldBytes(*entry);
    dir_.entries.Remove(name);
}

void ArchiveFile::ClearAll() {
    dir_.entries.Clear();
    dataBytes_ = 0;
}

// Returns false only for an unknown name; unstored entries keep their data.
bool ArchiveFile::UnloadEntry(std::string_view name) {
    ArchiveEntry* entry = FindEntry(name);
    if (!entry) return false;
    UnloadStored(*entry);
    return true;
}

// Always returns true, whether or not any name matches.
bool ArchiveFile::UnloadMatching(std::string_view pattern) {
    const UnloadPattern match(pattern);
    dir_.entries.ForEach([&](const std::string& name, std::unique_ptr<ArchiveEntry>& entry) {
        if (match.Matches(name)) UnloadStored(*entry);
    });
    return true;
}

bool ArchiveFile::UnloadAll() {
    dir_.entries.ForEach([this](const std::string&, std::unique_ptr<ArchiveEntry>& entry) { UnloadStored(*entry); });
    return true;
}

size_t ArchiveFile::EntryCount() const { return dir_.entries.Size(); }

ArchiveFile::Position ArchiveFile::FirstEntry() { return dir_.entries.First(); }

// Advances pos past the returned entry; name is filled only when it is not null.
ArchiveEntry* ArchiveFile::NextEntry(Position& pos, std::string* name) {
    if (pos.AtEnd()) return nullptr;
    auto [key, value] = dir_.entries.Next(pos);
    if (name) *name = *key;
    return value->get();
}
