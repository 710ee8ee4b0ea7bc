#pragma once
// The small icons of the display path and the frame lateness. Their parts are not there
// yet: nothing is drawn.

#include <cstdint>

class StatusIcons {
public:
    void Draw(int32_t /*mode*/, bool /*direct3D*/, bool /*highColour*/, double /*lateSeconds*/) {}
};
