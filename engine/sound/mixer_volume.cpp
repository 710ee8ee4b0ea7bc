/*
 * Finds the volume controls of the compact-disc source lines through a table of mixer functions,
 * so a test can stand in for the system mixer. Construction only searches, closing each device it
 * opened. SaveVolumes then reopens the one device where controls were found, keeps it open and
 * records each control's values. SetVolume writes scaled copies of those records, and the
 * destructor writes the records back and closes the device. SetVolume does nothing until
 * SaveVolumes has succeeded.
 */
#include "engine/sound/mixer_volume.h"

#include <algorithm>

namespace {

// More channels than any line has; bounds the value arrays.
constexpr DWORD kMostChannels = 32;

// Mixer calls made with MIXER_OBJECTF_HMIXER take the open handle as a mixer object.
HMIXEROBJ Object(HMIXER mixer) { return reinterpret_cast<HMIXEROBJ>(mixer); }

}  // namespace

const MixerCalls& ProcessMixer() {
    // Built once, on the first call, from the system's ANSI mixer functions; every
    // default-constructed MixerVolume shares it.
    static const MixerCalls calls = {
        mixerGetNumDevs,         mixerGetDevCapsA,      mixerOpen, mixerClose, mixerGetLineInfoA, mixerGetLineControlsA,
        mixerGetControlDetailsA, mixerSetControlDetails};
    return calls;
}

MixerVolume::MixerVolume(const MixerCalls& calls) : calls_(calls) { FindCdVolumeControls(); }

void MixerVolume::FindCdVolumeControls() {
    const UINT devices = calls_.getNumDevs();
    for (UINT device = 0; device < devices; ++device) {
        MIXERCAPSA caps;
        if (calls_.getDevCaps(device, &caps, sizeof caps) != MMSYSERR_NOERROR) continue;
        HMIXER mixer = nullptr;
        if (calls_.open(&mixer, device, 0, 0, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) continue;
        for (DWORD d = 0; d < caps.cDestinations; ++d) {
            MIXERLINEA destination;
            destination.cbStruct = sizeof destination;
            destination.dwDestination = d;
            if (calls_.getLineInfo(Object(mixer), &destination,
                                   MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_DESTINATION) != MMSYSERR_NOERROR) {
                // A failed destination query stops the scan of this device's remaining
                // destinations.
                break;
            }
            for (DWORD s = 0; s < destination.cConnections; ++s) {
                MIXERLINEA source;
                source.cbStruct = sizeof source;
                source.dwDestination = d;
                source.dwSource = s;
                if (calls_.getLineInfo(Object(mixer), &source, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE) !=
                    MMSYSERR_NOERROR) {
                    break;
                }
                MIXERCONTROLA control;
                MIXERLINECONTROLSA query;
                query.cbStruct = sizeof query;
                query.dwLineID = source.dwLineID;
                query.dwControl = MIXERCONTROL_CONTROLTYPE_VOLUME;
                query.cControls = 1;
                query.cbmxctrl = sizeof control;
                query.pamxctrl = &control;
                const bool found = calls_.getLineControls(Object(mixer), &query,
                                                          MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) ==
                                   MMSYSERR_NOERROR;
                // An entry needs all three: a volume control was returned, the line is a
                // compact-disc source, and fewer than four are held, so a fifth match is dropped.
                if (found && source.dwComponentType == MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC &&
                    count_ < kMostEntries) {
                    entries_[count_].control = control;
                    entries_[count_].line = source;
                    ++count_;
                    // Only a device with destinations can add entries, and the search ends after
                    // the first such device, so every entry belongs to device_.
                    device_ = device;
                }
            }
        }
        calls_.close(mixer);
        // The search stops after the first device with a destination even when that device held no
        // compact-disc control, which leaves count_ at 0.
        if (caps.cDestinations >= 1) break;
    }
}

void MixerVolume::PrepareDetails(Entry& entry) {
    // At least one and at most 32 channels: a line reporting 0 gets one value, and one reporting
    // 40 gets 32.
    const DWORD channels = std::clamp<DWORD>(entry.line.cChannels, 1, kMostChannels);
    entry.values.assign(channels, MIXERCONTROLDETAILS_UNSIGNED{});
    entry.details.cbStruct = sizeof(MIXERCONTROLDETAILS);
    entry.details.dwControlID = entry.control.dwControlID;
    entry.details.cChannels = channels;
    entry.details.cMultipleItems = entry.control.cMultipleItems;
    entry.details.cbDetails = sizeof(MIXERCONTROLDETAILS_UNSIGNED);
    // The details point into values, so this pointer must be set again whenever values is
    // reassigned.
    entry.details.paDetails = entry.values.data();
}

bool MixerVolume::SaveVolumes() {
    // A failed open leaves ready_ false and mixer_ null, so SetVolume and the destructor do
    // nothing.
    if (count_ == 0 || calls_.open(&mixer_, device_, 0, 0, MIXER_OBJECTF_MIXER) != MMSYSERR_NOERROR) {
        mixer_ = nullptr;
        return false;
    }
    for (int i = 0; i < count_; ++i) {
        Entry& entry = entries_[i];
        PrepareDetails(entry);
        entry.saved = calls_.getControlDetails(Object(mixer_), &entry.details,
                                               MIXER_OBJECTF_HMIXER | MIXER_GETCONTROLDETAILSF_VALUE) ==
                      MMSYSERR_NOERROR;
        if (entry.saved) entry.savedValues = entry.values;
    }
    // Ready even when no entry could be read; such entries are skipped later.
    ready_ = true;
    return true;
}

void MixerVolume::SetVolume(int32_t volume) {
    if (!ready_ || !mixer_ || count_ == 0) return;
    // The volume is halved, and the product is shifted right by 15. 0x10000 gives half 0x8000 and
    // the saved value back, while 0x8000 gives half of it. Negative volumes clamp to 0. The 64-bit
    // product keeps 65535 * 0x8000 from overflowing.
    const uint64_t half = static_cast<uint64_t>(std::clamp<int32_t>(volume, 0, 0x10000)) >> 1;
    for (int i = 0; i < count_; ++i) {
        Entry& entry = entries_[i];
        if (!entry.saved) continue;
        for (size_t c = 0; c < entry.values.size(); ++c) {
            entry.values[c].dwValue = static_cast<DWORD>((entry.savedValues[c].dwValue * half) >> 15);
        }
        calls_.setControlDetails(Object(mixer_), &entry.details, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
    }
}

MixerVolume::~MixerVolume() {
    if (!mixer_) return;
    for (int i = 0; i < count_; ++i) {
        Entry& entry = entries_[i];
        if (!entry.saved) continue;
        // Reassigning may move the vector's storage, hence the fresh paDetails below.
        entry.values = entry.savedValues;
        entry.details.paDetails = entry.values.data();
        calls_.setControlDetails(Object(mixer_), &entry.details, MIXER_OBJECTF_HMIXER | MIXER_SETCONTROLDETAILSF_VALUE);
    }
    calls_.close(mixer_);
    mixer_ = nullptr;
}
