/*
 * Runs the button list as a per-frame state machine driven by Update. A closed list with pending
 * items copies them in and opens over 16 frames, and an open list tests the mouse each frame. A
 * choice either slides the items out over 8 frames and then reports, or reports at once and pauses
 * 8 frames. While pending stays non-empty, a list that closed and reported shows the same items
 * again on the next frame.
 */
#include "engine/ui/button_list.h"

#include "engine/ui/rect_hit.h"

// The item keeps enabled false, so HitTest never returns it.
ButtonList::ButtonList() {
    ButtonItem first;
    first.id = 5;
    first.label = 5;
    first.frames = kCloseFrames;
    items.push_back(first);
}

// Example: origin (16, 456) and position (80, 0) give (96, 456, 176, 488).
RECT ButtonList::ButtonRect(POINT position) const {
    const LONG left = origin.x + position.x;
    const LONG top = origin.y + position.y;
    return RECT{left, top, left + kButtonWidth, top + kButtonHeight};
}

// Items are tried in vector order, so on overlap the earlier enabled item wins.
int32_t ButtonList::HitTest(POINT point) const {
    for (size_t i = 0; i < items.size(); ++i) {
        if (!items[i].enabled) continue;
        if (HoldsPoint(ButtonRect(items[i].position), point)) return static_cast<int32_t>(i);
    }
    return -1;
}

// Items are replaced even when Start refuses because the list is not closed.
bool ButtonList::Show() {
    items = pending;
    return Start();
}

bool ButtonList::Start() {
    if (state != kClosed) return false;
    counter = kOpenFrames;
    state = kOpening;
    return true;
}

// Offsets and the reopen flag are reset even when the call returns false. With keepOpen, the 8 in
// counter becomes the pause, because Report leaves counter alone.
bool ButtonList::Close(bool keepOpen) {
    reopensAfterChoice_ = false;
    for (ButtonItem& item : items) item.offset = POINT{0, 0};
    if (state != kOpening && state != kOpen) return false;
    counter = kCloseFrames;
    if (keepOpen) {
        state = kToReportOpen;
        return true;
    }
    state = kClosing;
    for (ButtonItem& item : items) {
        item.delay = 0;
        item.frames = kCloseFrames;
    }
    return true;
}

void ButtonList::Restart() {
    for (ButtonItem& item : items) {
        item.delay = 0;
        item.frames = kOpenFrames;
    }
    // saved receives the items with their frames already reset to 16.
    saved = items;
    Start();
}

void ButtonList::ShowSavedWithBlank() {
    if (state != kClosed) return;
    ButtonItem blank;
    blank.frames = kCloseFrames;
    items.assign(1, blank);
    items.insert(items.end(), saved.begin(), saved.end());
    Restart();
}

void ButtonList::TickItems() {
    for (ButtonItem& item : items) item.Tick();
}

void ButtonList::Report(int32_t nextState) {
    const int32_t id = result;
    result = 0;
    state = nextState;
    // The flag is set only when a real id closes the list. Update's Opening case clears it after
    // OnOpened.
    reopensAfterChoice_ = id != 0 && nextState == kClosed;
    if (id != 0) OnSelect(id);
}

void ButtonList::Update(const MouseRecord& mouse) {
    if (delay > 0) {
        --delay;
        return;
    }
    switch (state) {
    case kClosed:
        // pending is not cleared here, which is what reopens the list after every report.
        if (!pending.empty()) {
            visible = true;
            Show();
        } else {
            reopensAfterChoice_ = false;
        }
        break;
    case kOpening:
        TickItems();
        // The decrement comes first, so 16 ticks of the items pass before kOpen.
        if (--counter <= 0) {
            state = kOpen;
            OnOpened();
            reopensAfterChoice_ = false;
        }
        break;
    case kOpen: ClickTest(mouse); break;
    case kClosing:
        TickItems();
        if (--counter <= 0) state = kToReport;
        break;
    case kToReport: Report(kClosed); break;
    case kPausing:
        if (--counter <= 0) state = kOpen;
        break;
    case kToReportOpen: Report(kPausing); break;
    default: break;
    }
}

// The button under the pointer rises; a left press on it chooses its id, a right release
// cancels when the list allows it, and otherwise the hover follows the pointer.
void ButtonList::ClickTest(const MouseRecord& mouse) {
    // Offsets are cleared each frame, so only the current hot item is raised.
    for (ButtonItem& item : items) item.offset = POINT{0, 0};
    const POINT pointer = mouse.Pointer();
    const int32_t index = HitTest(pointer);
    ButtonItem* hot = nullptr;
    if (index >= 0) {
        ButtonItem& item = items[static_cast<size_t>(index)];
        // A toggled item is neither raised nor choosable unless pickWhenToggled is set. It still
        // counts for the hover.
        if (!item.toggled || item.pickWhenToggled) {
            item.offset = POINT{0, -2};
            hot = &item;
        }
    }
    if (hot && hot->id > 0 && (mouse.down & MouseRecord::kLeft)) {
        PlaySound(kClickSound);
        result = hot->id;
        // hot stays valid, because Close changes fields only and never resizes items.
        Close(hot->keepOpen);
        if (hot->toggleable) hot->toggled = !hot->toggled;
        return;
    }
    // The right-button release cancels wherever the pointer is.
    if (cancelIndex != 0 && (mouse.up & MouseRecord::kRight)) {
        PlaySound(kClickSound);
        result = kCancelId;
        Close(false);
        return;
    }
    // A hover is reported only when the index changes. Index -1 reports label 0.
    if (index == hoverIndex) return;
    int32_t label = 0;
    if (index >= 0) {
        const ButtonItem& item = items[static_cast<size_t>(index)];
        label = item.toggled ? item.altLabel : item.label;
    }
    hoverLabel = label;
    hoverIndex = index;
    OnHover(label, index);
}
