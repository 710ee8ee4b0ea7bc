// The settings record on an input "Save.TDA": read as the game starts, written as it ends;
// a record it took is written so that the next start reads the same settings.

#include "engine/settings/system_save_data.h"
#include "fuzz/fuzz_scratch.h"
#include "fuzz/fuzz_target.h"

namespace {

bool SameSettings(const SystemSaveData& a, const SystemSaveData& b) {
    const SettingsBlock& x = a.data;
    const SettingsBlock& y = b.data;
    return x.frameInterval == y.frameInterval && x.interfaceSide == y.interfaceSide &&
           x.antialiasing == y.antialiasing && x.hoverHelp == y.hoverHelp && x.reserved7 == y.reserved7 &&
           x.color32 == y.color32 && x.direct3D == y.direct3D && x.fullScreen == y.fullScreen &&
           x.fixedNames == y.fixedNames && x.reserved139 == y.reserved139 && a.common.reserved == b.common.reserved &&
           a.common.seenEvents == b.common.seenEvents;
}

}  // namespace

void FuzzSettings(std::string_view input) {
    if (!WriteScratchFile(kSettingsFileName, input)) return;
    SystemSaveData settings;
    if (!settings.Save()) return;
    const SystemSaveData next;
    FuzzCheck(SameSettings(settings, next), "settings written are read back the same");
}
