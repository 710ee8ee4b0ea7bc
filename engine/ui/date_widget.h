#pragma once
// The date in the top-left corner, drawn from the calendar sheet. Its parts table is not
// there yet: nothing is drawn.

#include "media/surface.h"

class DateWidget {
public:
    void Draw(Surface&) {}

    bool visible = true;  // SCAL shows or hides the date display
};
