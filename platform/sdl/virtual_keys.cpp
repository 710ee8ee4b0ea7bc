/*
 * Translates SDL key events into Windows key messages and keeps two 256-entry key-state tables.
 * TranslateKeyEvent and SetInputButton update the input table as events are translated, with keys
 * looked up in a scancode map built at compile time. SetThreadKeyState copies a whole table into
 * the thread table, which is the one GetKeyState reads. A press seen during a copy is latched in
 * pressedSinceRead until GetKeyState reads that key once.
 */
#include "platform/sdl/virtual_keys.h"

#include "platform/sdl/key_state.h"
#include "platform/sdl/window_messages.h"

namespace {

// Bit 7 of a state byte marks the key down and bit 0 flips on each press; GetKeyState moves the
// down bit to bit 15.
constexpr BYTE kDown = 0x80;
constexpr BYTE kToggled = 0x01;

// input follows events as they are translated; thread holds the last table given to
// SetThreadKeyState.
struct KeyStates {
    KeyboardState input{};
    KeyboardState thread{};
    // Keys pressed in the thread's state since GetKeyState last read them.
    std::array<bool, 256> pressedSinceRead{};
};

KeyStates& States() {
    static KeyStates states;
    return states;
}

// Where a key sits: its virtual-key code and its keyboard scan code (set 1, with the
// extended flag of the keys that send the 0xE0 prefix).
struct KeyPlace {
    // virtualKey 0 marks a scancode with no table entry; TranslateKeyEvent ignores such keys.
    BYTE virtualKey = 0;
    BYTE scanCode = 0;
    bool extended = false;
};

struct ScancodeEntry {
    SDL_Scancode scancode;
    KeyPlace place;
};

// Keys by position, as a Windows keyboard with a Japanese or US layout reports them.
// clang-format off
constexpr ScancodeEntry kScancodeTable[] = {
    {SDL_SCANCODE_A, {'A', 0x1E}}, {SDL_SCANCODE_B, {'B', 0x30}}, {SDL_SCANCODE_C, {'C', 0x2E}},
    {SDL_SCANCODE_D, {'D', 0x20}}, {SDL_SCANCODE_E, {'E', 0x12}}, {SDL_SCANCODE_F, {'F', 0x21}},
    {SDL_SCANCODE_G, {'G', 0x22}}, {SDL_SCANCODE_H, {'H', 0x23}}, {SDL_SCANCODE_I, {'I', 0x17}},
    {SDL_SCANCODE_J, {'J', 0x24}}, {SDL_SCANCODE_K, {'K', 0x25}}, {SDL_SCANCODE_L, {'L', 0x26}},
    {SDL_SCANCODE_M, {'M', 0x32}}, {SDL_SCANCODE_N, {'N', 0x31}}, {SDL_SCANCODE_O, {'O', 0x18}},
    {SDL_SCANCODE_P, {'P', 0x19}}, {SDL_SCANCODE_Q, {'Q', 0x10}}, {SDL_SCANCODE_R, {'R', 0x13}},
    {SDL_SCANCODE_S, {'S', 0x1F}}, {SDL_SCANCODE_T, {'T', 0x14}}, {SDL_SCANCODE_U, {'U', 0x16}},
    {SDL_SCANCODE_V, {'V', 0x2F}}, {SDL_SCANCODE_W, {'W', 0x11}}, {SDL_SCANCODE_X, {'X', 0x2D}},
    {SDL_SCANCODE_Y, {'Y', 0x15}}, {SDL_SCANCODE_Z, {'Z', 0x2C}},
    {SDL_SCANCODE_1, {'1', 0x02}}, {SDL_SCANCODE_2, {'2', 0x03}}, {SDL_SCANCODE_3, {'3', 0x04}},
    {SDL_SCANCODE_4, {'4', 0x05}}, {SDL_SCANCODE_5, {'5', 0x06}}, {SDL_SCANCODE_6, {'6', 0x07}},
    {SDL_SCANCODE_7, {'7', 0x08}}, {SDL_SCANCODE_8, {'8', 0x09}}, {SDL_SCANCODE_9, {'9', 0x0A}},
    {SDL_SCANCODE_0, {'0', 0x0B}},
    {SDL_SCANCODE_RETURN, {VK_RETURN, 0x1C}}, {SDL_SCANCODE_ESCAPE, {VK_ESCAPE, 0x01}},
    {SDL_SCANCODE_BACKSPACE, {VK_BACK, 0x0E}}, {SDL_SCANCODE_TAB, {VK_TAB, 0x0F}},
    {SDL_SCANCODE_SPACE, {VK_SPACE, 0x39}},
    {SDL_SCANCODE_MINUS, {VK_OEM_MINUS, 0x0C}}, {SDL_SCANCODE_EQUALS, {VK_OEM_PLUS, 0x0D}},
    {SDL_SCANCODE_LEFTBRACKET, {VK_OEM_4, 0x1A}}, {SDL_SCANCODE_RIGHTBRACKET, {VK_OEM_6, 0x1B}},
    {SDL_SCANCODE_BACKSLASH, {VK_OEM_5, 0x2B}}, {SDL_SCANCODE_NONUSHASH, {VK_OEM_5, 0x2B}},
    {SDL_SCANCODE_SEMICOLON, {VK_OEM_1, 0x27}}, {SDL_SCANCODE_APOSTROPHE, {VK_OEM_7, 0x28}},
    {SDL_SCANCODE_GRAVE, {VK_OEM_3, 0x29}}, {SDL_SCANCODE_COMMA, {VK_OEM_COMMA, 0x33}},
    {SDL_SCANCODE_PERIOD, {VK_OEM_PERIOD, 0x34}}, {SDL_SCANCODE_SLASH, {VK_OEM_2, 0x35}},
    {SDL_SCANCODE_NONUSBACKSLASH, {VK_OEM_102, 0x56}},
    {SDL_SCANCODE_CAPSLOCK, {VK_CAPITAL, 0x3A}},
    {SDL_SCANCODE_F1, {VK_F1, 0x3B}}, {SDL_SCANCODE_F2, {VK_F2, 0x3C}}, {SDL_SCANCODE_F3, {VK_F3, 0x3D}},
    {SDL_SCANCODE_F4, {VK_F4, 0x3E}}, {SDL_SCANCODE_F5, {VK_F5, 0x3F}}, {SDL_SCANCODE_F6, {VK_F6, 0x40}},
    {SDL_SCANCODE_F7, {VK_F7, 0x41}}, {SDL_SCANCODE_F8, {VK_F8, 0x42}}, {SDL_SCANCODE_F9, {VK_F9, 0x43}},
    {SDL_SCANCODE_F10, {VK_F10, 0x44}}, {SDL_SCANCODE_F11, {VK_F11, 0x57}}, {SDL_SCANCODE_F12, {VK_F12, 0x58}},
    {SDL_SCANCODE_PRINTSCREEN, {VK_SNAPSHOT, 0x37, true}}, {SDL_SCANCODE_SCROLLLOCK, {VK_SCROLL, 0x46}},
    {SDL_SCANCODE_PAUSE, {VK_PAUSE, 0x45}},
    {SDL_SCANCODE_INSERT, {VK_INSERT, 0x52, true}}, {SDL_SCANCODE_HOME, {VK_HOME, 0x47, true}},
    {SDL_SCANCODE_PAGEUP, {VK_PRIOR, 0x49, true}}, {SDL_SCANCODE_DELETE, {VK_DELETE, 0x53, true}},
    {SDL_SCANCODE_END, {VK_END, 0x4F, true}}, {SDL_SCANCODE_PAGEDOWN, {VK_NEXT, 0x51, true}},
    {SDL_SCANCODE_RIGHT, {VK_RIGHT, 0x4D, true}}, {SDL_SCANCODE_LEFT, {VK_LEFT, 0x4B, true}},
    {SDL_SCANCODE_DOWN, {VK_DOWN, 0x50, true}}, {SDL_SCANCODE_UP, {VK_UP, 0x48, true}},
    {SDL_SCANCODE_NUMLOCKCLEAR, {VK_NUMLOCK, 0x45, true}},
    {SDL_SCANCODE_KP_DIVIDE, {VK_DIVIDE, 0x35, true}}, {SDL_SCANCODE_KP_MULTIPLY, {VK_MULTIPLY, 0x37}},
    {SDL_SCANCODE_KP_MINUS, {VK_SUBTRACT, 0x4A}}, {SDL_SCANCODE_KP_PLUS, {VK_ADD, 0x4E}},
    {SDL_SCANCODE_KP_ENTER, {VK_RETURN, 0x1C, true}},
    {SDL_SCANCODE_KP_1, {VK_NUMPAD0 + 1, 0x4F}}, {SDL_SCANCODE_KP_2, {VK_NUMPAD0 + 2, 0x50}},
    {SDL_SCANCODE_KP_3, {VK_NUMPAD0 + 3, 0x51}}, {SDL_SCANCODE_KP_4, {VK_NUMPAD0 + 4, 0x4B}},
    {SDL_SCANCODE_KP_5, {VK_NUMPAD0 + 5, 0x4C}}, {SDL_SCANCODE_KP_6, {VK_NUMPAD0 + 6, 0x4D}},
    {SDL_SCANCODE_KP_7, {VK_NUMPAD0 + 7, 0x47}}, {SDL_SCANCODE_KP_8, {VK_NUMPAD0 + 8, 0x48}},
    {SDL_SCANCODE_KP_9, {VK_NUMPAD0 + 9, 0x49}}, {SDL_SCANCODE_KP_0, {VK_NUMPAD0, 0x52}},
    {SDL_SCANCODE_KP_PERIOD, {VK_DECIMAL, 0x53}},
    {SDL_SCANCODE_APPLICATION, {VK_APPS, 0x5D, true}},
    {SDL_SCANCODE_INTERNATIONAL1, {VK_OEM_102, 0x73}}, {SDL_SCANCODE_INTERNATIONAL2, {VK_KANA, 0x70}},
    {SDL_SCANCODE_INTERNATIONAL3, {VK_OEM_5, 0x7D}}, {SDL_SCANCODE_INTERNATIONAL4, {VK_CONVERT, 0x79}},
    {SDL_SCANCODE_INTERNATIONAL5, {VK_NONCONVERT, 0x7B}},
    {SDL_SCANCODE_LCTRL, {VK_CONTROL, 0x1D}}, {SDL_SCANCODE_LSHIFT, {VK_SHIFT, 0x2A}},
    {SDL_SCANCODE_LALT, {VK_MENU, 0x38}}, {SDL_SCANCODE_LGUI, {VK_LWIN, 0x5B, true}},
    {SDL_SCANCODE_RCTRL, {VK_CONTROL, 0x1D, true}}, {SDL_SCANCODE_RSHIFT, {VK_SHIFT, 0x36}},
    {SDL_SCANCODE_RALT, {VK_MENU, 0x38, true}}, {SDL_SCANCODE_RGUI, {VK_RWIN, 0x5C, true}},
};
// clang-format on

struct ScancodeMap {
    // Indexed directly by SDL scancode; a scancode missing from the table keeps a zero KeyPlace.
    // The constexpr constructor fills the map at compile time, so a lookup is a single array read.
    KeyPlace places[SDL_NUM_SCANCODES] = {};
    constexpr ScancodeMap() {
        for (const ScancodeEntry& entry : kScancodeTable) places[entry.scancode] = entry.place;
    }
};
constexpr ScancodeMap kScancodes;

// The left or right key behind a message's shared code, as Windows tells them apart.
int SidedKey(const KeyPlace& place) {
    // Right Shift sends no extended flag, so it is told apart by its scan code 0x36, while right
    // Ctrl and right Alt carry the extended flag. For the entry {VK_CONTROL, 0x1D, true} this
    // gives VK_RCONTROL.
    switch (place.virtualKey) {
    case VK_SHIFT: return place.scanCode == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL: return place.extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU: return place.extended ? VK_RMENU : VK_LMENU;
    default: return place.virtualKey;
    }
}

void SetKey(KeyboardState& state, int key, bool down) {
    BYTE& value = state[static_cast<size_t>(key)];
    // The toggle flips only on an up-to-down change, so repeated key-downs of a held key leave it
    // alone. A byte of 0x00 becomes 0x81 when pressed, stays 0x81 on a repeat, becomes 0x01 on
    // release, and becomes 0x80 on the next press.
    if (down && !(value & kDown)) value ^= kToggled;
    value = static_cast<BYTE>(down ? (value | kDown) : (value & ~kDown));
}

// A shared code is down while either of its two keys is.
void SettleSharedKey(KeyboardState& state, int shared, int left, int right) {
    // With left Shift at 0x81 and right Shift at 0x00, the OR has bit 7 set, so VK_SHIFT is set
    // down; it goes up only once both sides are up.
    const bool down = (state[static_cast<size_t>(left)] | state[static_cast<size_t>(right)]) & kDown;
    SetKey(state, shared, down);
}

bool IsDown(const KeyboardState& state, int key) { return state[static_cast<size_t>(key)] & kDown; }

}  // namespace

const KeyboardState& InputKeyState() { return States().input; }

void SetThreadKeyState(const KeyboardState& state) {
    KeyStates& states = States();
    // Keys that go from up to down in the new table are latched before it replaces the old one. So
    // a press that is already released by the next copy is still seen by GetKeyState.
    for (size_t key = 0; key < state.size(); ++key) {
        if ((state[key] & kDown) && !(states.thread[key] & kDown)) states.pressedSinceRead[key] = true;
    }
    states.thread = state;
}

SHORT GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255) return 0;
    KeyStates& states = States();
    const size_t key = static_cast<size_t>(virtualKey);
    const BYTE value = states.thread[key];
    // The read clears the latch, so a missed tap reports down exactly once: a latched key with
    // byte 0x01 reads 0x8001, then 0x0001.
    const bool down = (value & kDown) || states.pressedSinceRead[key];
    states.pressedSinceRead[key] = false;
    return static_cast<SHORT>((down ? 0x8000 : 0) | (value & kToggled));
}

bool TranslateKeyEvent(const SDL_KeyboardEvent& event, KeyMessage& out) {
    if (event.keysym.scancode < 0 || event.keysym.scancode >= SDL_NUM_SCANCODES) return false;
    const KeyPlace& place = kScancodes.places[event.keysym.scancode];
    if (place.virtualKey == 0) return false;
    KeyboardState& state = States().input;
    const bool down = event.state == SDL_PRESSED;
    const int sidedKey = SidedKey(place);
    // Read before the update, for the previous-state bit: a second key-down of a held key sets bit
    // 30, as auto-repeat does.
    const bool wasDown = IsDown(state, sidedKey);

    SetKey(state, sidedKey, down);
    // All three shared codes are settled after every key, because only one side changed; for a
    // pair that did not change, SetKey leaves the byte as it is.
    SettleSharedKey(state, VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    SettleSharedKey(state, VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    SettleSharedKey(state, VK_MENU, VK_LMENU, VK_RMENU);
    // Shared modifier codes are left to the settling above. Setting them from one side would mark
    // Shift up when one Shift is released while the other is still held.
    if (place.virtualKey != VK_SHIFT && place.virtualKey != VK_CONTROL && place.virtualKey != VK_MENU) {
        SetKey(state, place.virtualKey, down);
    }

    // F10, Alt and keys typed with Alt held are system keys, unless Ctrl is held too
    // (Alt Gr). The context code tells whether Alt is held now.
    const bool altHeld = IsDown(state, VK_MENU);
    // With Alt held, pressing A gives WM_SYSKEYDOWN with bit 29. Releasing Alt clears Alt from the
    // table first, so that release is a system key only through its own code and carries no bit
    // 29. With Ctrl also held, both are plain key messages.
    const bool system = !IsDown(state, VK_CONTROL) &&
                        (altHeld || place.virtualKey == VK_MENU || place.virtualKey == VK_F10);
    out.message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    out.virtualKey = place.virtualKey;
    // lParam bits: 0-15 repeat count, 16-23 scan code, 24 extended, 29 context, 30 previous state,
    // 31 transition. Pressing the Right arrow from up gives 0x014D0001; its release adds bits 30
    // and 31, giving 0xC14D0001.
    DWORD data = 1;  // repeat count
    data |= static_cast<DWORD>(place.scanCode) << 16;
    if (place.extended) data |= 1u << 24;
    if (system && altHeld) data |= 1u << 29;  // context code
    if (wasDown || !down) data |= 1u << 30;   // previous state
    if (!down) data |= 1u << 31;              // transition
    out.keyData = static_cast<LPARAM>(data);
    return true;
}

// Mouse buttons live in the same input table as keys, with the same down and toggle bits.
void SetInputButton(int virtualKey, bool down) { SetKey(States().input, virtualKey, down); }

WPARAM InputMouseKeyFlags() {
    // Reads the input table, not the thread table, so the flags reflect every event translated so
    // far.
    const KeyboardState& state = States().input;
    WPARAM flags = 0;
    if (IsDown(state, VK_LBUTTON)) flags |= MK_LBUTTON;
    if (IsDown(state, VK_RBUTTON)) flags |= MK_RBUTTON;
    if (IsDown(state, VK_SHIFT)) flags |= MK_SHIFT;
    if (IsDown(state, VK_CONTROL)) flags |= MK_CONTROL;
    if (IsDown(state, VK_MBUTTON)) flags |= MK_MBUTTON;
    if (IsDown(state, VK_XBUTTON1)) flags |= MK_XBUTTON1;
    if (IsDown(state, VK_XBUTTON2)) flags |= MK_XBUTTON2;
    return flags;
}
