#pragma once
// Input files for the test-input harness written as a player plays: clicks on the scene
// menus' buttons and on the command bar, page turns and outputs, each action followed by a
// wait until the game rests again.

#include <sstream>
#include <string>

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
    // A click on the command bar, and the pointer moved aside again, as a player's hand
    // leaves the bar: a bar under the pointer stays out while a page waits.
    PlayInput& ClickBar(const std::string& at) {
        text_ << "+3 click left " << at << "\n+6 move " << kAside << "\n+7 settle 1500\n";
        return *this;
    }
    // The pointer moved aside, off every button, and the game at rest again.
    PlayInput& MoveAside() {
        text_ << "+1 move " << kAside << "\n+2 settle 1500\n";
        return *this;
    }
    // Script text appended to the pending script, and the game at rest again.
    PlayInput& Script(const std::string& text) {
        text_ << "+1 script " << text << "\n+2 settle 1500\n";
        return *this;
    }
    // Clicks aside: the pages of a text turn until its scene goes on.
    PlayInput& TurnPages(int n) {
        for (int i = 0; i < n; ++i) Click(kAside);
        return *this;
    }
    // On the frame the game came to rest, as the player then sees it.
    PlayInput& Output(const std::string& verbAndFile) {
        text_ << "+0 " << verbAndFile << "\n";
        return *this;
    }
    std::string Quit() {
        text_ << "+3 quit\n";
        return text_.str();
    }

private:
    std::ostringstream text_;
};
