/*
 * Maps a drive letter to a host folder in one of two modes. When any KOV_CDROM_<letter> variable
 * is set, only those variables count and other letters have no folder; otherwise letters D to Y
 * take mounted iso9660 or udf file systems in mount-table order, skipping letters that
 * KOV_DRIVE_<letter> claims.
 */
#include "platform/cdrom_drives.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* Env(const std::string& name) {
    const char* v = std::getenv(name.c_str());
    // An empty variable counts as unset.
    return v && *v ? v : nullptr;
}

bool AnyCdromVariable() {
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        if (Env(std::string("KOV_CDROM_") + letter)) return true;
    }
    return false;
}

// The mount table escapes blanks, tabs, newlines and backslashes as three octal digits.
std::string UnescapeMountField(const char* field) {
    std::string out;
    for (const char* p = field; *p; ++p) {
        if (p[0] == '\\' && p[1] >= '0' && p[1] <= '7' && p[2] >= '0' && p[2] <= '7' && p[3] >= '0' && p[3] <= '7') {
            // For example "\040" becomes a blank.
            out += static_cast<char>(((p[1] - '0') << 6) | ((p[2] - '0') << 3) | (p[3] - '0'));
            p += 3;
        } else {
            out += *p;
        }
    }
    return out;
}

// The n-th (from 0) mounted disc file system, or "".
std::string MountedDisc(int n) {
    FILE* mounts = std::fopen("/proc/self/mounts", "re");
    if (!mounts) return {};
    std::string found;
    char line[4096];
    while (std::fgets(line, sizeof line, mounts)) {
        char device[1024], point[1024], type[64];
        if (std::sscanf(line, "%1023s %1023s %63s", device, point, type) != 3) continue;
        if (std::strcmp(type, "iso9660") != 0 && std::strcmp(type, "udf") != 0) continue;
        // n counts down to the wanted disc; lines that do not parse and other file system types
        // are not counted.
        if (n-- == 0) {
            found = UnescapeMountField(point);
            break;
        }
    }
    std::fclose(mounts);
    return found;
}

bool ScannedLetter(char letter) { return letter >= 'D' && letter <= 'Y'; }

}  // namespace

std::string CdromFolder(char letter) {
    if (letter >= 'a' && letter <= 'z') letter = static_cast<char>(letter - 'a' + 'A');
    if (letter < 'A' || letter > 'Z') return {};
    if (AnyCdromVariable()) {
        const char* dir = Env(std::string("KOV_CDROM_") + letter);
        return dir ? dir : std::string();
    }
    const char* scan = Env("KOV_CDROM_SCAN");
    // KOV_CDROM_SCAN=0 turns scanning off.
    if ((scan && std::strcmp(scan, "0") == 0) || !ScannedLetter(letter)) return {};
    if (Env(std::string("KOV_DRIVE_") + letter)) return {};
    int index = 0;
    // For example, with KOV_DRIVE_E set, F passes over E and takes index 1, the second mounted
    // disc.
    for (char l = 'D'; l < letter; ++l) {
        if (!Env(std::string("KOV_DRIVE_") + l)) ++index;
    }
    return MountedDisc(index);
}
