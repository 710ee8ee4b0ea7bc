#pragma once
// The system's file and folder calls on program paths (see host_path.h).

#include <cstdint>
#include <ctime>
#include <string_view>

#include "platform/win_types.h"

struct SECURITY_ATTRIBUTES;

// Copies the contents and the modification time; with failIfExists an existing target
// is left alone and the call fails. The target appears whole or not at all.
BOOL CopyFileA(const char* existingName, const char* newName, BOOL failIfExists);
// Creates one folder (its parent must exist). The folder of drive C: is created first
// when it is missing.
BOOL CreateDirectoryA(const char* pathName, SECURITY_ATTRIBUTES* securityAttributes);
// The free space of the file system holding rootPath. The three numbers multiply (in 64
// bits) to the bytes free to the user; the cluster size grows so that the cluster counts
// fit in 32 bits.
BOOL GetDiskFreeSpaceA(const char* rootPath, DWORD* sectorsPerCluster, DWORD* bytesPerSector, DWORD* freeClusters,
                       DWORD* totalClusters);
// The current folder as a program path with its drive letter. Returns its length without
// the terminator; when it does not fit in bufferLength, the length needed with the
// terminator and the buffer is untouched; 0 on failure.
DWORD GetCurrentDirectoryA(DWORD bufferLength, char* buffer);
BOOL SetCurrentDirectoryA(const char* pathName);

// The class library's file status: what a path names, its size and modification time.
struct FileStatus {
    time_t modified = 0;  // seconds, as the class library's time keeps it
    int64_t size = 0;
    bool isDirectory = false;
};
// False when the path names nothing.
bool GetFileStatus(std::string_view programPath, FileStatus& status);

// Whether a folder path names the folder itself or a place inside it, after the links and
// "." and ".." of the part that exists are resolved (the rest need not exist yet). False
// when either path names nothing on the host.
bool IsSameOrInsideFolder(std::string_view path, std::string_view folder);

// The runtime's file access test: mode 0 asks whether the path exists, 2 whether it may
// be written, 4 read, 6 both. Writing is refused by the file's read-only attribute, which
// here is the owner's write permission bit (so the answer is the same for every user).
// 0 when allowed, -1 otherwise.
int _access(const char* path, int mode);
