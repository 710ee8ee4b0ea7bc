#include "game/saves/save_slots.h"

#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

#include "game/saves/slot_captions.h"
#include "platform/file_system.h"

namespace {

std::string CurrentSaveTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return SaveTimeText(local);
}

// Makes target hold exactly source's entries. The entries are inserted in the reverse of
// source's enumeration order, so target enumerates them in the same order as source.
void ReplaceEntries(ArchiveFile& target, ArchiveFile& source) {
    std::vector<std::pair<std::string, ArchiveEntry*>> entries;
    entries.reserve(source.EntryCount());
    for (auto pos = source.FirstEntry(); !pos.AtEnd();) {
        std::string name;
        ArchiveEntry* entry = source.NextEntry(pos, &name);
        entries.emplace_back(std::move(name), entry);
    }
    target.ClearAll();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) target.SetEntryRecord(it->first, *it->second);
}

}  // namespace

std::string SaveSlotFileName(int32_t n) {
    char name[32];
    std::snprintf(name, sizeof name, "Save%d.TDA", n);
    return name;
}

// A game that would not load back (a script may have set its calendar or characters out of
// their ranges) is not saved: the slot keeps its old game and the save reports failure.
bool SaveSlots::SaveFile(const std::string& path) {
    if (!record_.IsValid()) return false;
    if (!hooks_.SaveCharacters(variableStore_) || !hooks_.CanLoadCharacters(variableStore_)) return false;
    const std::string record = record_.Serialize();
    if (!variableStore_.WriteBytes(kRecordEntry, record.data(), static_cast<int32_t>(record.size()))) return false;
    if (!variableStore_.WriteString(kSaveTimeEntry, CurrentSaveTime())) return false;
    if (_access(path.c_str(), 0) == 0 && _access(path.c_str(), 2) != 0) return false;
    return variableStore_.Save(path) == ArchiveOk;
}

bool SaveSlots::ReadSlot(const std::string& path, ArchiveFile& archive, SavedGameRecord& record, SlotRead read) const {
    // A saved game is the variable store written out, so it never holds more than the store
    // may: a slot that does is refused before it takes more memory than a game can use.
    archive.SetDataLimit(variableStore_.DataLimit());
    const bool readable = read == SlotRead::Whole ? archive.Load(path) == ArchiveOk
                                                  : archive.Open(path) == ArchiveOk && archive.BlobsInsideFile();
    if (!readable) return false;
    GrowBuffer* bytes = nullptr;
    if (!archive.GetEntryData(kRecordEntry, &bytes)) return false;
    return record.Parse(bytes->View());
}

bool SaveSlots::LoadFile(const std::string& path) {
    ArchiveFile slot;
    SavedGameRecord stored = record_;
    if (!ReadSlot(path, slot, stored, SlotRead::Whole) || !hooks_.CanLoadCharacters(slot)) return false;
    // A load reseeds the random generator as a new game does; the stored record then
    // replaces the reset one whole.
    record_.NewGameReset(CalendarRecord{});
    record_ = stored;
    ReplaceEntries(variableStore_, slot);
    hooks_.OnCalendarReset();
    return hooks_.LoadCharacters(variableStore_);
}

bool SaveSlots::LoadOrNewGame(int32_t n) {
    if (!LoadSlot(n)) StartNewGame();
    return true;
}

void SaveSlots::StartNewGame() {
    pending_.Prepend("<CAL 0 0 30 0 0 0><J NewGame><MODE 3>");
    hooks_.ResetCharacters();
}

bool SaveSlots::IsSlotEmpty(int32_t n) {
    ArchiveFile slot;
    SavedGameRecord stored = record_;
    return !ReadSlot(SaveSlotFileName(n), slot, stored, SlotRead::DirectoryAndRecord);
}

std::string SaveSlots::SaveSlotCaption(int32_t n, bool withTime) {
    ArchiveFile slot;
    SavedGameRecord stored = record_;
    if (!ReadSlot(SaveSlotFileName(n), slot, stored, SlotRead::DirectoryAndRecord)) {
        std::string caption = "DATA";
        caption += NumberText(n);
        caption += ": 未使用";
        return caption;
    }
    const CalendarRecord& date = stored.calendar;
    std::string caption = "第";
    caption += NumberText(date.turn / kDaysPerWeek + 1);
    caption += "週";
    caption += WeekdayText(date.turn % kDaysPerWeek);
    caption += PhaseText(date.phase);
    std::string saveTime;
    if (withTime && slot.ReadString(kSaveTimeEntry, saveTime) && IsSaveTimeText(saveTime)) {
        caption += "〔";
        caption += saveTime;
        caption += "〕";
    }
    return caption;
}
