#pragma once
// Saves under hostile conditions: a process killed with SIGKILL in the middle of saving,
// and a full disk.

#include <sys/types.h>

#include <functional>

// Forks a child that calls save(0), save(1), ... for ever (callers alternate two contents
// by the number's parity) and reports every finished save; kills it with SIGKILL at a
// random moment after a random number (1 to 3) of finished saves, `kills` times, calling
// check() after each kill. The test fails when the child stops saving on its own or does
// not report a save within the deadline of a loaded machine.
void KillWhileSaving(const std::function<void(int)>& save, const std::function<void()>& check, int kills);

// Runs f with every file limited to limitBytes (RLIMIT_FSIZE, with SIGXFSZ ignored so a
// write past it fails with EFBIG), as on a full disk; returns f's result.
bool WithFileSizeLimit(off_t limitBytes, const std::function<bool()>& f);
