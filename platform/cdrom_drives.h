#pragma once
// CD-ROM drive letters. `KOV_CDROM_X=DIR` makes X: a CD-ROM drive whose root is DIR. When
// no such variable is set and `KOV_CDROM_SCAN` is not "0", the mounted iso9660 and udf file
// systems become CD-ROM drives from D: on, in the order the system lists its mounts (C:,
// Z: and letters given a folder with KOV_DRIVE_X are skipped).

#include <string>

// The root folder of a CD-ROM drive letter (either case); empty when it is none.
std::string CdromFolder(char letter);
