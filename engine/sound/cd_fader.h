#pragma once
// The background music's fades. The music player is not there yet: nothing plays, so
// there is nothing to fade.

class CdFader {
public:
    void Tick() {}
};
