/*
 * Wraps a POSIX descriptor. File opens a program path through HostPath and reads, writes and seeks
 * it. SafeFileWriter fills a temporary file beside the target and renames it over the target on
 * Commit. Each object owns at most one descriptor, which is -1 when closed. Moves hand the
 * descriptor over, and the destructors close it or, for the writer, delete the unfinished
 * temporary file.
 */
#include "platform/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "platform/host_path.h"

File::~File() { Close(); }

File::File(File&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

File& File::operator=(File&& other) noexcept {
    // Without this check a self-move would close the descriptor it is about to keep.
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

bool File::Open(std::string_view programPath, Mode mode) {
    const std::string host = HostPath(programPath);
    if (host.empty()) return false;
    return OpenHost(host, mode);
}

bool File::OpenHost(const std::string& hostPath, Mode mode) {
    Close();
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read: flags |= O_RDONLY; break;
    case Mode::Write: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    }
    fd_ = ::open(hostPath.c_str(), flags, 0666);
    if (fd_ < 0) return false;
    struct stat st {};
    // Opening a folder read-only succeeds on POSIX, so folders are turned away here like missing
    // files.
    if (fstat(fd_, &st) != 0 || S_ISDIR(st.st_mode)) {
        Close();
        return false;
    }
    return true;
}

void File::Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

int64_t File::Read(void* buffer, size_t count) {
    if (fd_ < 0) return -1;
    size_t done = 0;
    auto* out = static_cast<char*>(buffer);
    // read may return less than asked, so it loops. EINTR is retried and 0 means the end of the
    // file, so a 16-byte read of a 10-byte file returns 10.
    while (done < count) {
        const ssize_t n = ::read(fd_, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<int64_t>(done);
}

bool File::Write(const void* data, size_t count) {
    if (fd_ < 0) return false;
    const auto* in = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t n = ::write(fd_, in, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        in += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

bool File::Seek(int64_t offset) { return fd_ >= 0 && offset >= 0 && ::lseek(fd_, offset, SEEK_SET) == offset; }

int64_t File::Position() const { return fd_ < 0 ? -1 : ::lseek(fd_, 0, SEEK_CUR); }

int64_t File::Length() const {
    struct stat st {};
    if (fd_ < 0 || fstat(fd_, &st) != 0) return -1;
    return st.st_size;
}

bool ReadWholeFile(std::string_view programPath, std::string& out) {
    File file;
    if (!file.Open(programPath, File::Mode::Read)) return false;
    const int64_t length = file.Length();
    if (length < 0) return false;
    // The string is sized by Length and then cut to what Read got, so a file that shrinks
    // meanwhile gives its shorter content.
    out.resize(static_cast<size_t>(length));
    const int64_t got = file.Read(out.data(), out.size());
    if (got < 0) return false;
    out.resize(static_cast<size_t>(got));
    return true;
}

namespace {

void SyncFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    // For example, "a.sav" gives ".", "/x" gives "/" and "/d/x" gives "/d". A folder that cannot
    // be opened is skipped.
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

SafeFileWriter::~SafeFileWriter() { Abandon(); }

bool SafeFileWriter::Begin(std::string_view programPath) {
    const std::string host = HostPath(programPath);
    if (host.empty()) return false;
    return BeginHost(host);
}

bool SafeFileWriter::BeginHost(const std::string& hostPath) {
    Abandon();
    failed_ = false;
    target_ = hostPath;
    // A short name beside the target, so that a target name of any allowed length can be
    // written; the rename stays inside one folder.
    const size_t slash = hostPath.rfind('/');
    std::string pattern = (slash == std::string::npos ? std::string() : hostPath.substr(0, slash + 1)) +
                          ".kovtmpXXXXXX";
    // For "/d/f.sav" the pattern is "/d/.kovtmpXXXXXX". mkostemp replaces the X's in place, so the
    // pattern then holds the real name that temp_ keeps.
    fd_ = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd_ < 0) return false;
    temp_ = pattern;
    // mkstemp creates the file private: a file that is replaced keeps its permissions, a
    // new one gets those a plain create would give it.
    struct stat existing {};
    mode_t mode = 0;
    if (::stat(hostPath.c_str(), &existing) == 0) {
        mode = existing.st_mode & 0777;
    } else {
        // umask can only be read by setting it, so the old mask is put straight back.
        const mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }
    fchmod(fd_, mode);
    return true;
}

bool SafeFileWriter::Write(const void* data, size_t count) {
    // failed_ is sticky: after one failed write, every later write is refused and Commit fails.
    if (fd_ < 0 || failed_) return false;
    const auto* in = static_cast<const char*>(data);
    while (count > 0) {
        const ssize_t n = ::write(fd_, in, count);
        if (n < 0) {
            if (errno == EINTR) continue;
            failed_ = true;
            return false;
        }
        in += n;
        count -= static_cast<size_t>(n);
    }
    return true;
}

bool SafeFileWriter::WriteAt(int64_t offset, const void* data, size_t count) {
    if (fd_ < 0 || failed_) return false;
    // The position is restored afterwards so that Write keeps appending. After 100 bytes, a 4-byte
    // WriteAt at offset 4 patches bytes 4 to 7, and the next Write lands at 100.
    const off_t end = ::lseek(fd_, 0, SEEK_CUR);
    if (end < 0 || ::lseek(fd_, offset, SEEK_SET) != offset) {
        failed_ = true;
        return false;
    }
    const bool ok = Write(data, count);
    if (::lseek(fd_, end, SEEK_SET) != end) failed_ = true;
    return ok && !failed_;
}

bool SafeFileWriter::Commit() {
    if (fd_ < 0) return false;
    bool ok = !failed_ && ::fsync(fd_) == 0;
    // close runs before ok is tested, so the descriptor is closed even after a failure, and an
    // error from close also fails the commit.
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
    // After a rename the temporary name is gone, so the unlink runs only on failure.
    if (!ok) ::unlink(temp_.c_str());
    temp_.clear();
    // The rename itself reaches the disk with the folder. The file is in place already, so
    // a folder that cannot be synced does not fail the write.
    if (ok) SyncFolderOf(target_);
    return ok;
}

void SafeFileWriter::Abandon() {
    // Commit leaves fd_ at -1 and temp_ empty, so a later Abandon or the destructor does nothing.
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temp_.empty()) {
        ::unlink(temp_.c_str());
        temp_.clear();
    }
}
