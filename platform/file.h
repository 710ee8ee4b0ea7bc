#pragma once
// The class library's file: binary reads and writes on a program path (see host_path.h).
// Closed by its destructor; cannot be copied.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class File {
public:
    enum class Mode { Read, Write };  // Write creates or truncates

    File() = default;
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;

    bool Open(std::string_view programPath, Mode mode);
    bool OpenHost(const std::string& hostPath, Mode mode);
    void Close();
    bool IsOpen() const { return fd_ >= 0; }

    // Bytes read (fewer at the end of the file); -1 on error.
    int64_t Read(void* buffer, size_t count);
    bool ReadExact(void* buffer, size_t count) { return Read(buffer, count) == static_cast<int64_t>(count); }
    bool Write(const void* data, size_t count);
    bool Seek(int64_t offset);
    int64_t Position() const;
    int64_t Length() const;

private:
    int fd_ = -1;
};

// Reads a whole file; false when it cannot be opened or read.
bool ReadWholeFile(std::string_view programPath, std::string& out);

// Writes a file so that a failure or a crash never loses what was there: the bytes go to a
// temporary file in the target's folder, which is synced to the disk and then renamed over
// the target only after every write succeeded (and the folder synced, so the rename lasts
// too). At any moment the target is the whole old file or the whole new one. The temporary
// file has a short name of its own, so any name the folder takes can be the target. A file
// that is replaced keeps its permission bits; a new one gets 0666 less the umask.
class SafeFileWriter {
public:
    SafeFileWriter() = default;
    ~SafeFileWriter();
    SafeFileWriter(const SafeFileWriter&) = delete;
    SafeFileWriter& operator=(const SafeFileWriter&) = delete;

    bool Begin(std::string_view programPath);
    bool BeginHost(const std::string& hostPath);
    bool Write(const void* data, size_t count);
    bool WriteAt(int64_t offset, const void* data, size_t count);
    // Flushes and renames over the target; false (target untouched) when anything failed.
    bool Commit();
    // Drops the temporary file; the target stays as it was.
    void Abandon();

private:
    int fd_ = -1;
    bool failed_ = false;
    std::string target_;
    std::string temp_;
};
