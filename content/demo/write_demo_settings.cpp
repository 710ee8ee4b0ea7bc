// Writes the demonstration game folder's "Save.TDA" into the current folder: the default
// settings, except that the game starts in a window.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "engine/settings/system_save_data.h"

int main() {
    // An old file would be read first and could keep its settings, or stop the save.
    if (std::remove(kSettingsFileName) != 0 && errno != ENOENT) {
        std::fprintf(stderr, "write_demo_settings: %s: %s\n", kSettingsFileName, std::strerror(errno));
        return 1;
    }
    SystemSaveData settings;
    settings.data.fullScreen = 0;
    if (!settings.Save()) {
        std::fprintf(stderr, "write_demo_settings: %s: cannot write the file\n", kSettingsFileName);
        return 1;
    }
    return 0;
}
