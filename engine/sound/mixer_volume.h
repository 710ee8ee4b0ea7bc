#pragma once
// The volume controls of the mixer's compact-disc source lines: found at construction,
// their values saved at start-up, scaled by the fader, and put back at the end.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/audio/mixer.h"

// The mixer functions MixerVolume calls: the process's mixer, or a test's.
struct MixerCalls {
    UINT (*getNumDevs)();
    MMRESULT (*getDevCaps)(UINT_PTR deviceId, MIXERCAPSA* caps, UINT capsSize);
    MMRESULT (*open)(HMIXER* mixer, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
    MMRESULT (*close)(HMIXER mixer);
    MMRESULT (*getLineInfo)(HMIXEROBJ object, MIXERLINEA* line, DWORD flags);
    MMRESULT (*getLineControls)(HMIXEROBJ object, MIXERLINECONTROLSA* controls, DWORD flags);
    MMRESULT (*getControlDetails)(HMIXEROBJ object, MIXERCONTROLDETAILS* details, DWORD flags);
    MMRESULT (*setControlDetails)(HMIXEROBJ object, const MIXERCONTROLDETAILS* details, DWORD flags);
};
const MixerCalls& ProcessMixer();

class MixerVolume {
public:
    static constexpr int kMostEntries = 4;

    // Finds up to four compact-disc volume controls (whose query succeeded) on the first
    // mixer device that has a destination line; a device that cannot be opened is passed
    // over.
    explicit MixerVolume(const MixerCalls& calls = ProcessMixer());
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

    const MixerCalls& calls_;
    HMIXER mixer_ = nullptr;
    UINT device_ = 0;
    std::array<Entry, kMostEntries> entries_;
    int count_ = 0;
    bool ready_ = false;
};
