/*
 * Accepts only "X:" or "X:\" with a letter, so "D:\x" and "1:" give DRIVE_NO_ROOT_DIR. A CD-ROM
 * folder wins over a plain drive folder for the same letter.
 */
#include "platform/audio/drive_type.h"

#include <cctype>
#include <cstring>

#include "platform/cdrom_drives.h"
#include "platform/host_path.h"

UINT GetDriveTypeA(const char* root) {
    if (!root || !std::isalpha(static_cast<unsigned char>(root[0])) || root[1] != ':') return DRIVE_NO_ROOT_DIR;
    if (std::strcmp(root + 2, "") != 0 && std::strcmp(root + 2, "\\") != 0) return DRIVE_NO_ROOT_DIR;
    if (!CdromFolder(root[0]).empty()) return DRIVE_CDROM;
    return DriveFolder(root[0]).empty() ? DRIVE_NO_ROOT_DIR : DRIVE_FIXED;
}
