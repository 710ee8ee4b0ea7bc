/*
 * Implements Windows-style file calls on the host. Each call turns its program path into a host
 * path with HostPath, treats an empty result as failure, and then calls POSIX. CopyFileA writes
 * through SafeFileWriter so that the target is replaced whole.
 */
#include "platform/file_system.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/host_path.h"

namespace {

bool CopyContents(int from, SafeFileWriter& to) {
    // Copies in 64 KiB pieces until read returns 0. A read error or a refused write stops the copy
    // and returns false.
    std::vector<char> buffer(1 << 16);
    for (;;) {
        const ssize_t n = ::read(from, buffer.data(), buffer.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return true;
        if (!to.Write(buffer.data(), static_cast<size_t>(n))) return false;
    }
}

}  // namespace

BOOL CopyFileA(const char* existingName, const char* newName, BOOL failIfExists) {
    if (existingName == nullptr || newName == nullptr) return FALSE;
    const std::string source = HostPath(existingName);
    const std::string target = HostPath(newName);
    if (source.empty() || target.empty()) return FALSE;
    struct stat st {};
    if (failIfExists && ::stat(target.c_str(), &st) == 0) return FALSE;

    const int from = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (from < 0) return FALSE;
    struct stat sourceStat {};
    SafeFileWriter writer;
    // Only a regular file is copied. The chain stops at the first failing step, and sourceStat
    // holds the times used below.
    bool ok = ::fstat(from, &sourceStat) == 0 && S_ISREG(sourceStat.st_mode) && writer.BeginHost(target) &&
              CopyContents(from, writer);
    ::close(from);
    ok = ok && writer.Commit();
    if (!ok) return FALSE;
    // The times are set after the rename, so a failure here returns FALSE although the copy is
    // already in place.
    const timespec times[2] = {sourceStat.st_atim, sourceStat.st_mtim};
    return ::utimensat(AT_FDCWD, target.c_str(), times, 0) == 0 ? TRUE : FALSE;
}

BOOL CreateDirectoryA(const char* pathName, SECURITY_ATTRIBUTES*) {
    if (pathName == nullptr) return FALSE;
    const std::string_view path(pathName);
    // C:'s folder is the program's own and may not exist yet; other drives are configured.
    if (HasDriveLetter(path) && (path[0] == 'C' || path[0] == 'c')) EnsureDriveFolder('C');
    const std::string host = HostPath(path);
    if (host.empty()) return FALSE;
    // mkdir fails when the folder already exists or its parent is missing, and the mode is
    // narrowed by the umask.
    return ::mkdir(host.c_str(), 0777) == 0 ? TRUE : FALSE;
}

BOOL GetDiskFreeSpaceA(const char* rootPath, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                       DWORD* totalClusters) {
    const std::string host = HostPath(rootPath ? std::string_view(rootPath) : std::string_view("\\"));
    struct statvfs fs {};
    if (host.empty() || ::statvfs(host.c_str(), &fs) != 0) return FALSE;
    constexpr uint64_t kSectorSize = 512;
    // For example, 2^33 blocks of 4096 bytes give 2^45 bytes. The cluster doubles to 16384 so that
    // the count becomes 2^31, which gives 32 sectors per cluster.
    uint64_t clusterSize = fs.f_frsize ? fs.f_frsize : fs.f_bsize;
    if (clusterSize < kSectorSize) clusterSize = kSectorSize;
    uint64_t freeBytes = static_cast<uint64_t>(fs.f_bavail) * clusterSize;
    uint64_t totalBytes = static_cast<uint64_t>(fs.f_blocks) * clusterSize;
    while (totalBytes / clusterSize > 0xFFFFFFFFull) clusterSize *= 2;
    if (sectorsPerCluster) *sectorsPerCluster = static_cast<DWORD>(clusterSize / kSectorSize);
    if (bytesPerSector) *bytesPerSector = static_cast<DWORD>(kSectorSize);
    if (freeClusters) *freeClusters = static_cast<DWORD>(freeBytes / clusterSize);
    if (totalClusters) *totalClusters = static_cast<DWORD>(totalBytes / clusterSize);
    return TRUE;
}

DWORD GetCurrentDirectoryA(DWORD bufferLength, char* buffer) {
    std::vector<char> cwd(4096);
    // The buffer doubles from 4096 bytes while getcwd reports ERANGE. Past 1 MiB it gives up, so
    // the largest size tried is 2 MiB.
    while (::getcwd(cwd.data(), cwd.size()) == nullptr) {
        if (errno != ERANGE || cwd.size() > (1u << 20)) return 0;
        cwd.resize(cwd.size() * 2);
    }
    const std::string path = ProgramPathFromHost(cwd.data());
    if (path.empty()) return 0;
    // For "C:\KOV" (6 characters), a 6-byte buffer gets 7 back and nothing is written. A 7-byte
    // buffer gets the text and its terminator, and the call returns 6.
    if (buffer == nullptr || path.size() + 1 > bufferLength) return static_cast<DWORD>(path.size() + 1);
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

BOOL SetCurrentDirectoryA(const char* pathName) {
    if (pathName == nullptr) return FALSE;
    const std::string host = HostPath(pathName);
    return !host.empty() && ::chdir(host.c_str()) == 0 ? TRUE : FALSE;
}

bool GetFileStatus(std::string_view programPath, FileStatus& status) {
    const std::string host = HostPath(programPath);
    struct stat st {};
    if (host.empty() || ::stat(host.c_str(), &st) != 0) return false;
    // Only whole seconds are kept.
    status.modified = st.st_mtim.tv_sec;
    status.size = static_cast<int64_t>(st.st_size);
    status.isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool IsSameOrInsideFolder(std::string_view path, std::string_view folder) {
    const std::string hostPath = HostPath(path), hostFolder = HostPath(folder);
    if (hostPath.empty() || hostFolder.empty()) return false;
    std::error_code error;
    const std::filesystem::path resolvedPath = std::filesystem::weakly_canonical(hostPath, error);
    if (error) return false;
    const std::filesystem::path resolvedFolder = std::filesystem::weakly_canonical(hostFolder, error);
    if (error) return false;
    // Component by component, so that "/a/bc" is not inside "/a/b"; a trailing "/" adds an
    // empty last component, which is passed over.
    auto p = resolvedPath.begin();
    for (const std::filesystem::path& part : resolvedFolder) {
        if (part.empty()) continue;
        if (p == resolvedPath.end() || *p != part) return false;
        ++p;
    }
    return true;
}

int _access(const char* path, int mode) {
    if (!path) return -1;
    struct stat st {};
    const std::string host = HostPath(path);
    if (host.empty() || stat(host.c_str(), &st) != 0) return -1;
    // Only the owner's bits are tested. Mode 0 passes once stat succeeds, and bits other than 2
    // and 4 are ignored.
    if ((mode & 2) && !(st.st_mode & S_IWUSR)) return -1;
    if ((mode & 4) && !(st.st_mode & S_IRUSR)) return -1;
    return 0;
}
