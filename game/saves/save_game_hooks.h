#pragma once
// What saving and loading need from the game object beyond the record and the variables:
// the map characters and the calendar reset. The game object implements them.

#include "media/archive/archive_file.h"

class SaveGameHooks {
public:
    virtual ~SaveGameHooks() = default;
    // The map characters of a new game.
    virtual void ResetCharacters() = 0;
    // Whether a slot's archive holds map characters that LoadCharacters would take; a slot
    // without them is not loaded at all.
    virtual bool CanLoadCharacters(ArchiveFile& slot) = 0;
    // Reads the map characters from a loaded slot's archive; the load's result.
    virtual bool LoadCharacters(ArchiveFile& slot) = 0;
    // Writes the map characters into the archive about to be saved; false stops the save.
    virtual bool SaveCharacters(ArchiveFile& slot) = 0;
    // The calendar was replaced (new game or load).
    virtual void OnCalendarReset() = 0;
};
