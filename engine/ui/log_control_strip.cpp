/*
 * Runs the log's four-button strip. Update reads the mouse each frame: it ends presses, counts
 * down the lock after a click, shows hover help through the host and turns a click into LOG or
 * HELP script text. Draw first picks the faces of buttons 1 and 2 from the log window's page, then
 * draws the row if the strip is active. The host receives every help and script request.
 */
#include "engine/ui/log_control_strip.h"

namespace {

// The faces at rest in button order; the hover help of a button uses its rest face id.
constexpr std::array<int32_t, LogControlStrip::kButtons> kNormalFaces = {82, 78, 79, 80};
constexpr std::array<int32_t, LogControlStrip::kButtons> kPressedFaces = {87, 83, 84, 85};
constexpr int32_t kLastPageFace = 81;
constexpr int32_t kLastPagePressedFace = 86;
constexpr LONG kLeft = 536;
constexpr LONG kTop = 456;
constexpr LONG kPitch = 24;
constexpr LONG kButtonSize = 16;

}  // namespace

void LogControlStrip::Init() {
    active = false;
    shown = false;
    pressed = false;
    logOpen = false;
    pressedIndex = -1;
    hoverIndex = -1;
    counter = 0;
    normalParts = kNormalFaces;
    pressedParts = kPressedFaces;
}

void LogControlStrip::Reset() {
    active = true;
    shown = true;
    pressed = false;
    logOpen = false;
    pressedIndex = -1;
    hoverIndex = -1;
    counter = kLockFrames;
}

bool LogControlStrip::Update(const MouseRecord& mouse) {
    // A release after a press is consumed first, so the release frame neither hovers nor presses.
    if (pressed && (mouse.up & MouseRecord::kLeft)) {
        pressed = false;
        pressedIndex = -1;
        return true;
    }
    logOpen = window.IsToggled();
    // A closed log always reactivates the strip.
    if (!logOpen) active = true;
    // Reached only with the log open, since a closed log reactivated the strip above, so this
    // returns false.
    if (!active) return !logOpen;
    // A click leaves counter at -8; the next 8 frames count it up to 0 and swallow the mouse.
    if (counter < 0) {
        ++counter;
        return true;
    }
    const LONG px = static_cast<LONG>(mouse.x) - kLeft;
    const LONG py = static_cast<LONG>(mouse.y) - kTop;
    const bool onStrip = px >= 0 && px < kPitch * kButtons && py >= 0 && py < kButtonSize;
    // Between two buttons counts as off the strip.
    if (!onStrip || px % kPitch >= kButtonSize) {
        if (hoverIndex != -1) {
            // The help is cleared once when the pointer leaves, not every frame.
            host_.ShowCommandHelp(0, 0);
            hoverIndex = -1;
        }
        return false;
    }
    const int32_t button = px / kPitch;
    if (button != hoverIndex) {
        hoverIndex = button;
        host_.ShowCommandHelp(normalParts[static_cast<size_t>(button)], 0);
    }
    if (!(mouse.down & MouseRecord::kLeft)) return false;
    Press(button);
    return true;
}

void LogControlStrip::Press(int32_t button) {
    pressed = true;
    pressedIndex = button;
    counter = kLockFrames;
    switch (button) {
    case 0: host_.AppendScript("<LOG -2>"); break;
    case 1: host_.AppendScript("<LOG -1>"); break;
    case 2: host_.AppendScript("<LOG 1>"); break;
    default:
        // On the last button with the log closed, the strip goes inactive, shows help 0 and is
        // left unlocked; LOG 5 is sent in both cases.
        if (!logOpen) {
            active = false;
            host_.AppendScript("<HELP 0>");
            counter = 0;
        }
        host_.AppendScript("<LOG 5>");
        break;
    }
}

void LogControlStrip::Draw(Surface& target, InterfaceSheets& sheets) {
    const bool firstPage = window.CurrentPage() <= 0;
    // On the first page button 1 gets part 0, which FindInterfacePart rejects, so nothing is drawn
    // for it.
    normalParts[1] = firstPage ? 0 : kNormalFaces[1];
    pressedParts[1] = firstPage ? 0 : kPressedFaces[1];
    normalParts[2] = window.IsLastPage() ? kLastPageFace : kNormalFaces[2];
    pressedParts[2] = window.IsLastPage() ? kLastPagePressedFace : kPressedFaces[2];
    if (!active) return;
    const bool pressedShown = pressed && pressedIndex >= 0 && pressedIndex < kButtons;
    // During the lock the row is drawn only while a valid button is held.
    if (counter != 0 && !pressedShown) return;
    for (int i = 0; i < kButtons; ++i)
        sheets.DrawPart(target, kLeft + kPitch * i, kTop, normalParts[static_cast<size_t>(i)]);
    if (pressedShown) {
        sheets.DrawPart(target, kLeft + kPitch * pressedIndex, kTop, pressedParts[static_cast<size_t>(pressedIndex)]);
    }
}
