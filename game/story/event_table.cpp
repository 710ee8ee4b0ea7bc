/*
 * Resets all 500 entries to their defaults and marks no event active.
 */
#include "game/story/event_table.h"

void EventTable::Clear() {
    for (EventEntry& entry : entries) entry = EventEntry{};
    activeCount = 0;
}
