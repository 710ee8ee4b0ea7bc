#pragma once
// Input files for the test-input harness written as a player plays: clicks on the scene
// menus' buttons and on the command bar, page turns and outputs, each action followed by a
// wait until the game rests again; and readers of the trace's mode sequence and jumps.

#include <sstream>
#include <string>
#include <vector>

#include "tests/support/game_sandbox.h"

// The centre of item index (0 first) of a scene menu of count items: a column of 80 x 32
// buttons whose last one stands at (560, 400).
inline std::string MenuItem(int index, int count) {
    return "600 " + std::to_string(400 - (count - 1 - index) * 32 + 16);
}

// The centre of command bar place i (0 to 7, along the bottom).
inline std::string BarPlace(int place) { return std::to_string(80 * place + 40) + " 466"; }

// A place on the screen where nothing answers a click: it only turns pages.
inline const std::string kAside = "320 200";

class PlayInput {
public:
    PlayInput() { text_ << "0 settle 600\n"; }
    PlayInput& Click(const std::string& at, const char* button = "left") {
        text_ << "+3 click " << button << " " << at << "\n+4 settle 1500\n";
        return *this;
    }
    // Clicks aside: the pages of a text turn until its scene goes on.
    PlayInput& TurnPages(int n) {
        for (int i = 0; i < n; ++i) Click(kAside);
        return *this;
    }
    // Two frames after the game came to rest: a panel that has just opened shows its text.
    PlayInput& Output(const std::string& verbAndFile) {
        text_ << "+2 " << verbAndFile << "\n";
        return *this;
    }
    std::string Quit() {
        text_ << "+3 quit\n";
        return text_.str();
    }

private:
    std::ostringstream text_;
};

// The modes of the trace, each run of equal modes once.
inline std::vector<int> ModeSequence(const GameTrace& trace) {
    std::vector<int> modes;
    for (const TraceFrame& f : trace.frames) {
        if (modes.empty() || modes.back() != f.mode) modes.push_back(f.mode);
    }
    return modes;
}

inline bool Jumped(const GameTrace& trace, const std::string& label) {
    for (const TraceJump& j : trace.jumps) {
        if (j.label == label && j.found) return true;
    }
    return false;
}
