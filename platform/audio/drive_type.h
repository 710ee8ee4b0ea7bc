#pragma once
// Drive types: CD-ROM drives (see platform/cdrom_drives.h) are DRIVE_CDROM, other letters
// with a folder (see platform/host_path.h) DRIVE_FIXED, everything else DRIVE_NO_ROOT_DIR.

#include "platform/win_types.h"

inline constexpr UINT DRIVE_UNKNOWN = 0;
inline constexpr UINT DRIVE_NO_ROOT_DIR = 1;
inline constexpr UINT DRIVE_FIXED = 3;
inline constexpr UINT DRIVE_CDROM = 5;

// root is "X:" or "X:\".
UINT GetDriveTypeA(const char* root);
