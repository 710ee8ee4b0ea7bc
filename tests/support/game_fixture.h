#pragma once
// Helpers of the game tests: recording save hooks, and the saved record as text lines in
// the form the independent record reader prints. (The game's files live in the current
// folder; the tests make a fresh one with ScopedWorkDir.)

#include <string>
#include <vector>

#include "game/saves/save_game_hooks.h"
#include "game/saves/saved_game_record.h"
#include "tests/support/test_support.h"

class RecordingHooks : public SaveGameHooks {
public:
    void ResetCharacters() override { calls.push_back("ResetCharacters"); }
    bool CanLoadCharacters(ArchiveFile&) override {
        calls.push_back("CanLoadCharacters");
        return charactersLoadable;
    }
    bool LoadCharacters(ArchiveFile& slot) override {
        calls.push_back("LoadCharacters");
        std::string text;
        loadedCharacters = slot.ReadString("_characters_", text) ? text : "<none>";
        return loadResult;
    }
    bool SaveCharacters(ArchiveFile& slot) override {
        calls.push_back("SaveCharacters");
        return slot.WriteString("_characters_", charactersToSave) && saveResult;
    }
    void OnCalendarReset() override { calls.push_back("OnCalendarReset"); }

    std::vector<std::string> calls;
    std::string charactersToSave = "chars";
    std::string loadedCharacters;
    bool charactersLoadable = true;
    bool loadResult = true;
    bool saveResult = true;
};

// One line per field, NAME=V,V,..., in record order, as tests/support/save_record_struct.py
// prints them; the calendars' hook words are left out (they are not part of the state).
std::vector<std::string> DescribeRecord(const SavedGameRecord& record);
// The lines of a text, without the hook-word lines.
std::vector<std::string> StateLines(const std::string& text);
// A record whose every field holds a distinctive value that passes the load checks.
void FillDistinctive(SavedGameRecord& record);
