/*
 * Gives fuzz runs a temporary folder of their own. EnterFuzzScratch makes and enters it, and
 * points the home, XDG and drive variables inside it. WriteScratchFile puts inputs there,
 * ClearFuzzScratch empties it between inputs, and LeaveFuzzScratch removes it.
 */
#include "fuzz/fuzz_scratch.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace {

namespace fs = std::filesystem;

fs::path& ScratchFolder() {
    static fs::path folder;
    return folder;
}

void SetVariable(const char* name, const fs::path& value) { setenv(name, value.c_str(), 1); }

}  // namespace

bool EnterFuzzScratch() {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the six X's in place with a unique suffix, so the buffer must be writable.
    // A missing or empty TMPDIR falls back to /tmp.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/kovfuzz.XXXXXX";
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "fuzz: cannot make a folder %s: %s\n", pattern.c_str(), std::strerror(errno));
        return false;
    }
    const fs::path folder = pattern;
    ScratchFolder() = folder;
    if (chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "fuzz: cannot enter %s: %s\n", folder.c_str(), std::strerror(errno));
        return false;
    }
    SetVariable("XDG_DATA_HOME", folder / "xdg-data");
    SetVariable("XDG_CONFIG_HOME", folder / "xdg-config");
    SetVariable("XDG_RUNTIME_DIR", folder / "xdg-runtime");
    SetVariable("KOV_DRIVE_Z", folder / "drive-z");
    SetVariable("HOME", folder / "home");
    setenv("KOV_CDROM_SCAN", "0", 1);
    // Clock-seeded random numbers repeat, so an input runs the same way every time.
    setenv("KOV_TEST_TIME", "1000", 1);
    // With the dummy drivers, SDL starts with no display or sound device.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    unsetenv("KOV_AUDIO_LOG");
    return true;
}

void ClearFuzzScratch() {
    std::error_code error;
    // Errors go into error instead of being thrown, so an entry that cannot be removed is skipped.
    // The folder itself stays.
    for (const fs::directory_entry& entry : fs::directory_iterator(ScratchFolder(), error)) {
        fs::remove_all(entry.path(), error);
    }
}

void LeaveFuzzScratch() {
    std::error_code error;
    const fs::path folder = ScratchFolder();
    if (folder.empty()) return;
    // Steps to the parent first, so the process is not left inside the removed folder.
    fs::current_path(folder.parent_path(), error);
    fs::remove_all(folder, error);
    ScratchFolder().clear();
}

bool WriteScratchFile(const std::string& name, std::string_view bytes) {
    const fs::path path = ScratchFolder() / name;
    std::error_code error;
    // A name may include subfolders, and they are created first.
    fs::create_directories(path.parent_path(), error);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}
