#pragma once
// The game folder recorded by the installer in the registry, for "/FindPath".

// Makes the folder named by the default value of HKEY_CURRENT_USER\Software\Tarnwick\KOV
// the current directory. False when there is no such value or the folder cannot be
// entered; the current directory is then unchanged.
bool LookupInstallFolder();
