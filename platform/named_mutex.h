#pragma once
// Named mutexes, as far as a program asks whether another copy of itself is running: a
// name is a lock file in the user's runtime folder ($XDG_RUNTIME_DIR, else a folder of
// the user's own under /tmp), held with flock while its handle is open. The lock goes
// with the process, however it ends. Waiting on the mutex is not offered.

#include "platform/win_types.h"

struct SECURITY_ATTRIBUTES;

inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_ALREADY_EXISTS = 183;

// A handle, with the last error 0 for a new mutex and ERROR_ALREADY_EXISTS when another
// handle (in this or another process) holds the name; null, with ERROR_ACCESS_DENIED,
// when the lock file cannot be made.
HANDLE CreateMutexA(SECURITY_ATTRIBUTES* attributes, BOOL initialOwner, const char* name);
BOOL CloseHandle(HANDLE handle);
// The error of the calling thread's last call that sets one.
DWORD GetLastError();
