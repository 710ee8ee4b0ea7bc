#pragma once
// What the calendar calls when a day ends. The game object supplies it; the calendar only
// keeps a pointer and an argument, which live in the running program and are never saved.

#include <cstdint>

class DayChangeHook {
public:
    virtual ~DayChangeHook() = default;
    virtual void OnDayChange(int32_t argument) = 0;
};
