// Keys bound to script labels: a press or release of a key whose binding is on runs its
// label at once, with the key message's flags in "KRepeat" and "KFlags", and the text that
// was pending follows it.

#include <string>

#include "engine/frame/game_engine.h"

bool GameEngine::OnKeyDown(WPARAM key, LPARAM keyData, LPARAM) {
    RunKeyBinding(key, keyData, true);
    return false;
}

bool GameEngine::OnKeyUp(WPARAM key, LPARAM keyData, LPARAM) {
    RunKeyBinding(key, keyData, false);
    return false;
}

void GameEngine::RunKeyBinding(WPARAM key, LPARAM keyData, bool down) {
    if (PanelBusy() || ui_.panel.pageWait || choiceMenu_.active) return;
    const KeyBinding& binding = keyBindings_.Entry(static_cast<uint32_t>(key));
    const std::string& label = down ? binding.downLabel : binding.upLabel;
    if (binding.enabled <= 0 || label.empty()) return;
    const std::string aside = Pending().Str();
    Pending().Clear();
    // The message's flags and repeat count are its low 32 bits.
    const int32_t flags = static_cast<int32_t>(static_cast<uint32_t>(keyData));
    SetIntVariable("KRepeat", flags);
    SetIntVariable("KFlags", flags);
    Pending().Assign("<J " + label + ">");
    RunScript(false);
    Pending().Append(aside);
}
