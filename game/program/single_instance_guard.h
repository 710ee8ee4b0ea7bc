#pragma once
// The guard against a second running copy of the game: a named mutex taken before the
// entry routine runs and held until the program ends.

struct SingleInstanceState {
    bool alreadyRunning = false;
    // The mutex could not be made at all: this run has no guard (and is not refused).
    bool unavailable = false;
};

const SingleInstanceState& SingleInstanceGuard();
