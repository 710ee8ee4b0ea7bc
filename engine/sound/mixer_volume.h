#pragma once
// The volume controls of the mixer's compact-disc source lines: found at construction,
// their values saved at start-up, scaled by the fader, and put back at the end.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/mixer.h"

class MixerVolume {
public:
    static constexpr int kMostEntries = 4;

    // Finds up to four compact-disc volume controls on the first mixer device that has a
    // destination line (a device that cannot be opened is passed over).
    MixerVolume();
    MixerVolume(const MixerVolume&) = delete;
    MixerVolume& operator=(const MixerVolume&) = delete;
    // Puts back every value that was saved, and closes the mixer.
    ~MixerVolume();

    // Opens the device where the controls were found and reads their values; nothing is
    // ever changed when the open fails. An entry whose values cannot be read is left alone.
    bool SaveVolumes();
    // Each saved channel scaled by volume (0x10000 gives the saved value, 0 gives 0).
    void SetVolume(int32_t volume);

    int EntryCount() const { return count_; }
    bool Ready() const { return ready_; }

private:
    struct Entry {
        MIXERCONTROLA control;
        MIXERLINEA line;
        bool saved = false;
        std::vector<MIXERCONTROLDETAILS_UNSIGNED> savedValues;
        std::vector<MIXERCONTROLDETAILS_UNSIGNED> values;
        MIXERCONTROLDETAILS details;
    };

    void FindCdVolumeControls();
    // Fills an entry's details for reading or writing its values.
    void PrepareDetails(Entry& entry);

    HMIXER mixer_ = nullptr;
    UINT device_ = 0;
    std::array<Entry, kMostEntries> entries_;
    int count_ = 0;
    bool ready_ = false;
};
