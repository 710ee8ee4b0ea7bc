// GrowBuffer::LoadResourceBytes: a resource is a file, or "ARCHIVE?ENTRY" an archive entry.

#include <cstring>

#include "media/archive/archive_file.h"
#include "media/archive/grow_buffer.h"
#include "platform/file.h"

bool GrowBuffer::LoadResourceBytes(std::string_view name) {
    // The first '?' splits the archive path from the entry name, so any later '?' belongs to the
    // entry name.
    const size_t question = name.find('?');
    if (question != std::string_view::npos) {
        ArchiveFile archive;
        // The archive lives only for this call, so the entry's bytes are copied out before it
        // goes.
        if (archive.Open(name.substr(0, question)) != ArchiveOk) return false;
        GrowBuffer* data = nullptr;
        if (!archive.GetEntryData(name.substr(question + 1), &data)) return false;
        // An entry with no buffer (size -1) gives an empty result.
        const int32_t size = data->Size() < 0 ? 0 : data->Size();
        Resize(size);
        if (size_ != size) return false;
        CopyBytes(data->Data());
        return true;
    }
    if (name.empty()) return false;
    File file;
    if (!file.Open(name, File::Mode::Read)) return false;
    const int64_t length = file.Length();
    // Empty files and files over kMaxEntrySize are refused before anything is allocated.
    if (length <= 0 || length > kMaxEntrySize) return false;
    std::string bytes(static_cast<size_t>(length), '\0');
    const int64_t got = file.Read(bytes.data(), bytes.size());
    if (got <= 0) return false;
    // A short read keeps only the bytes that came.
    Resize(static_cast<int32_t>(got));
    if (size_ != got) return false;
    std::memcpy(data_, bytes.data(), static_cast<size_t>(got));
    return true;
}
