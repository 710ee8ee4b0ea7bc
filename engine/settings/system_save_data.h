#pragma once
// The settings kept across runs in "Save.TDA": display and text options ("data"), the
// flags of events already seen ("common"), and an entry named by the game's title word
// that marks the file as this game's. Loaded at construction, written at destruction.

#include <array>
#include <cstdint>
#include <string>

#include "media/archive/archive_file.h"

inline constexpr char kSettingsFileName[] = "Save.TDA";
inline constexpr char kTitleWord[] = "Moonwhistle";
inline constexpr int kFixedNameCount = 4;
inline constexpr int kFixedNameSize = 32;
inline constexpr int kSeenEventCount = 64;

// Entry "data", 140 bytes.
struct SettingsBlock {
    static constexpr int32_t kSize = 140;
    int32_t frameInterval = 25;  // milliseconds
    uint8_t interfaceSide = 0;   // 0: calendar left, menu right; else mirrored
    uint8_t antialiasing = 0;    // 1 or 2 select the antialiasing texts
    uint8_t hoverHelp = 1;
    uint8_t reserved7 = 1;
    uint8_t color32 = 0;
    uint8_t direct3D = 0;
    uint8_t fullScreen = 1;
    // First name, last name, and their readings; zero-terminated, empty = not fixed.
    std::array<std::array<char, kFixedNameSize>, kFixedNameCount> fixedNames{};
    uint8_t reserved139 = 0;
};

// Entry "common", 66 bytes.
struct CommonBlock {
    static constexpr int32_t kSize = 66;
    std::array<uint8_t, 2> reserved{};
    std::array<uint8_t, kSeenEventCount> seenEvents{};  // 1 once event n was seen
};

class SystemSaveData {
public:
    // The defaults, then Load.
    SystemSaveData();
    // Save.
    ~SystemSaveData();
    SystemSaveData(const SystemSaveData&) = delete;
    SystemSaveData& operator=(const SystemSaveData&) = delete;

    // Reads "Save.TDA". False, with the defaults kept, when the file cannot be read or is
    // not this game's; a block of the wrong size keeps its defaults. True when "data" was
    // taken.
    bool Load();
    // Writes both blocks and the title entry to "Save.TDA" and empties the archive. False
    // when the save failed, and when a "Save.TDA" that exists could not be read: that file
    // is left as it is rather than replaced by the defaults.
    bool Save();

    SettingsBlock data;
    CommonBlock common;

private:
    ArchiveFile archive_;
    bool keepExistingFile_ = false;
};
