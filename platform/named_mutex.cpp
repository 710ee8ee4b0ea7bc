#include "platform/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace {

thread_local DWORD lastError = 0;

// Handles are open file descriptors, offset by one so that descriptor 0 is not null.
HANDLE HandleOf(int fd) { return reinterpret_cast<HANDLE>(static_cast<intptr_t>(fd) + 1); }
int DescriptorOf(HANDLE handle) { return static_cast<int>(reinterpret_cast<intptr_t>(handle) - 1); }

// $XDG_RUNTIME_DIR, or /tmp/moonwhistle-UID made private to the user; empty when neither
// is a folder owned by the user.
std::string LockFolder() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime && *runtime == '/') return runtime;
    const std::string folder = "/tmp/moonwhistle-" + std::to_string(getuid());
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return {};
    struct stat info {};
    if (lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != getuid() ||
        (info.st_mode & 077) != 0) {
        return {};
    }
    return folder;
}

// The name as one file name: every byte but letters, digits, '.', '-' and '_' becomes '_'.
std::string LockFileName(const char* name) {
    std::string file = "mutex-";
    for (const char* c = name ? name : ""; *c; ++c) {
        const unsigned char b = static_cast<unsigned char>(*c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '.' ||
                           b == '-' || b == '_';
        file += plain ? static_cast<char>(b) : '_';
    }
    return file + ".lock";
}

}  // namespace

HANDLE CreateMutexA(SECURITY_ATTRIBUTES*, BOOL, const char* name) {
    const std::string folder = LockFolder();
    if (folder.empty()) {
        lastError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    const std::string path = folder + "/" + LockFileName(name);
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        lastError = ERROR_ACCESS_DENIED;
        return nullptr;
    }
    lastError = 0;
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK) {
            close(fd);
            lastError = ERROR_ACCESS_DENIED;
            return nullptr;
        }
        lastError = ERROR_ALREADY_EXISTS;
    }
    return HandleOf(fd);
}

BOOL CloseHandle(HANDLE handle) {
    if (handle == nullptr) return FALSE;
    return close(DescriptorOf(handle)) == 0 ? TRUE : FALSE;
}

DWORD GetLastError() { return lastError; }
