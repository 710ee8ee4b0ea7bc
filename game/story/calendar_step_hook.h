#pragma once
// What the calendar commands SD and SP call after the calendar moved on. The game object
// supplies it (the map module shows the new date and its news).

class CalendarStepHook {
public:
    virtual ~CalendarStepHook() = default;
    // notify: the step is to be announced to the player.
    virtual void OnCalendarStep(bool notify) = 0;
};
