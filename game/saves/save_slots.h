#pragma once
// Save slots: the archive files "Save%d.TDA" (0 the quick slot, 1 to 6 the player's) that
// hold every script variable plus "_param_" (the saved record), "_savetime_" and
// "_characters_". Saving writes the live variable store; loading replaces it, but only
// once the slot was read and its record passed every check.

#include <cstdint>
#include <string>

#include "engine/script/pending_script.h"
#include "game/saves/save_game_hooks.h"
#include "game/saves/saved_game_record.h"
#include "media/archive/archive_file.h"

inline constexpr char kRecordEntry[] = "_param_";
inline constexpr char kSaveTimeEntry[] = "_savetime_";

// "Save%d.TDA".
std::string SaveSlotFileName(int32_t n);

class SaveSlots {
public:
    SaveSlots(SavedGameRecord& record, ArchiveFile& variableStore, PendingScript& pending, SaveGameHooks& hooks)
        : record_(record), variableStore_(variableStore), pending_(pending), hooks_(hooks) {}

    // Writes the characters, the record and the save time into the variable store and
    // saves it as slot n. False when the slot file is write-protected or the save failed
    // (the old file is then as it was).
    bool SaveSlot(int32_t n) { return SaveFile(SaveSlotFileName(n)); }
    // Replaces the variables and the record with slot n's. False, with nothing changed,
    // when the slot cannot be read or holds more than the variable store can (no saved game
    // does), its record is missing, of the wrong size or out of range, or its characters
    // would be refused; otherwise the result of reading the characters.
    bool LoadSlot(int32_t n) { return LoadFile(SaveSlotFileName(n)); }
    // The same with a slot file of any name (program path).
    bool SaveFile(const std::string& path);
    bool LoadFile(const std::string& path);
    // LoadSlot, or a new game when it fails. Always true.
    bool LoadOrNewGame(int32_t n);
    // Queues the new-game script and resets the characters.
    void StartNewGame();
    // True when slot n has no readable record. Only the slot's directory and record are
    // read, so a menu asking of every slot costs little whatever the slots hold. The live
    // state is not touched.
    bool IsSlotEmpty(int32_t n);
    // "第N週(曜)相" for a used slot, with "〔save time〕" when asked and the slot's time text
    // is well formed; "DATAn: 未使用" for an empty one. Read as IsSlotEmpty reads.
    std::string SaveSlotCaption(int32_t n, bool withTime);

private:
    // What of a slot file is read: all of it for a load; its directory (with every blob
    // inside the file) and its record for the menus.
    enum class SlotRead { Whole, DirectoryAndRecord };
    // Reads a slot file into archive and its record into record, unpacking no more than the
    // variable store holds; false when either fails.
    bool ReadSlot(const std::string& path, ArchiveFile& archive, SavedGameRecord& record, SlotRead read) const;

    SavedGameRecord& record_;
    ArchiveFile& variableStore_;
    PendingScript& pending_;
    SaveGameHooks& hooks_;
};
