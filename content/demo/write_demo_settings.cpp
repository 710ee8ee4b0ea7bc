// Writes the demonstration game folder's "Save.TDA" into the current folder: the default
// settings, except that the game starts in a window.

#include <cstdio>

#include "game/system_save_data.h"

int main() {
    if (std::remove(kSettingsFileName) != 0) {
        FILE* existing = std::fopen(kSettingsFileName, "rb");
        if (existing) {
            std::fclose(existing);
            std::fprintf(stderr, "write_demo_settings: %s: cannot replace the file\n", kSettingsFileName);
            return 1;
        }
    }
    SystemSaveData settings;
    settings.data.fullScreen = 0;
    if (!settings.Save()) {
        std::fprintf(stderr, "write_demo_settings: %s: cannot write the file\n", kSettingsFileName);
        return 1;
    }
    return 0;
}
