/*
 * Each Poll rereads all 256 key states. A key's pressed flag compares against the down flag from
 * the previous Poll, so it lasts for exactly one Poll after the key goes down.
 */
#include "engine/input/key_actions.h"

#include "platform/sdl/virtual_keys.h"

void KeyActions::Poll() {
    actions_.fill(ActionPair{});
    for (int code = 0; code < kKeys; ++code) {
        KeyActionRecord& key = keys_[code];
        const uint8_t now = (static_cast<uint16_t>(GetKeyState(code)) & 0x8000u) ? 1 : 0;
        key.pressed = (now && !key.down) ? 1 : 0;
        key.down = now;
        ActionPair& pair = actions_[key.action];
        pair.held |= now;
        pair.pressed |= key.pressed;
    }
}
