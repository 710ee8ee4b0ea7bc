#pragma once
// Helpers of the game tests: a working folder of its own (the game's files live in the
// current folder), recording save hooks, and the saved record as text lines in the form
// the independent record reader prints.

#include <unistd.h>

#include <string>
#include <vector>

#include "game/save_game_hooks.h"
#include "game/saved_game_record.h"
#include "tests/support/test_support.h"

// Makes a fresh temporary folder the current folder while it lives.
class ScopedWorkDir {
public:
    ScopedWorkDir() {
        char buffer[4096];
        if (getcwd(buffer, sizeof buffer)) previous_ = buffer;
        if (chdir(dir_.Path().c_str()) != 0) previous_.clear();
    }
    ~ScopedWorkDir() {
        if (!previous_.empty() && chdir(previous_.c_str()) != 0) previous_.clear();
    }
    std::string File(const std::string& name) const { return dir_.File(name); }

private:
    TempDir dir_;
    std::string previous_;
};

class RecordingHooks : public SaveGameHooks {
public:
    void ResetCharacters() override { calls.push_back("ResetCharacters"); }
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
    bool loadResult = true;
    bool saveResult = true;
};

// One line per field, NAME=V,V,..., in record order, as tests/fixtures/save_record_struct.py
// prints them; the calendars' hook words are left out (they are not part of the state).
std::vector<std::string> DescribeRecord(const SavedGameRecord& record);
// The lines of a text, without the hook-word lines.
std::vector<std::string> StateLines(const std::string& text);
// A record whose every field holds a distinctive value that passes the load checks.
void FillDistinctive(SavedGameRecord& record);
