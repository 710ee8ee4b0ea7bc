// MixerVolume against a mixer of the test's own with two devices, where the first has no
// destination, one compact-disc line's control query fails and one control cannot be
// read: the controls are used on the device they were found on, only queried controls are
// kept, a device that cannot be opened is passed over, and only saved values are restored.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

#include "engine/sound/mixer_volume.h"

namespace {

// Device 0: no destination. Device 1: cannot be opened (when asked). Device 2: one
// destination with three compact-disc lines: line 10 whose query fails, line 11 (control
// 21) and line 12 (control 22, which cannot be read).
struct FakeMixer {
    bool device1Opens = true;
    bool device2Opens = true;
    std::vector<UINT> opened;
    std::map<DWORD, std::vector<DWORD>> values = {{21, {1000, 2000}}, {22, {3000, 4000}}};
    std::vector<DWORD> setControls;
};
FakeMixer* fake = nullptr;

UINT NumDevs() { return 3; }
MMRESULT Caps(UINT_PTR id, MIXERCAPSA* caps, UINT) {
    *caps = MIXERCAPSA{};
    caps->cDestinations = id == 0 ? 0 : 1;
    return 0;
}
MMRESULT Open(HMIXER* out, UINT id, DWORD_PTR, DWORD_PTR, DWORD) {
    if ((id == 1 && !fake->device1Opens) || (id == 2 && !fake->device2Opens)) return MMSYSERR_NODRIVER;
    fake->opened.push_back(id);
    *out = reinterpret_cast<HMIXER>(static_cast<uintptr_t>(id + 100));
    return 0;
}
MMRESULT Close(HMIXER) { return 0; }
UINT DeviceOf(HMIXEROBJ object) { return static_cast<UINT>(reinterpret_cast<uintptr_t>(object) - 100); }
MMRESULT LineInfo(HMIXEROBJ object, MIXERLINEA* line, DWORD flags) {
    if (DeviceOf(object) != 2 && DeviceOf(object) != 1) return MIXERR_INVALLINE;
    if ((flags & 0xF) == MIXER_GETLINEINFOF_DESTINATION) {
        if (line->dwDestination != 0) return MIXERR_INVALLINE;
        line->cConnections = DeviceOf(object) == 2 ? 3 : 0;
        return 0;
    }
    if (line->dwSource > 2) return MIXERR_INVALLINE;
    line->dwLineID = 10 + line->dwSource;
    line->dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC;
    line->cChannels = 2;
    return 0;
}
MMRESULT LineControls(HMIXEROBJ, MIXERLINECONTROLSA* controls, DWORD) {
    if (controls->dwLineID == 10) return MIXERR_INVALCONTROL;
    controls->pamxctrl->dwControlID = controls->dwLineID + 10;
    return 0;
}
MMRESULT GetDetails(HMIXEROBJ object, MIXERCONTROLDETAILS* d, DWORD) {
    if (DeviceOf(object) != 2 || d->dwControlID == 22) return MMSYSERR_ERROR;
    auto* out = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(d->paDetails);
    for (DWORD c = 0; c < d->cChannels; ++c) out[c].dwValue = fake->values[d->dwControlID][c];
    return 0;
}
MMRESULT SetDetails(HMIXEROBJ object, const MIXERCONTROLDETAILS* d, DWORD) {
    if (DeviceOf(object) != 2) return MMSYSERR_ERROR;
    fake->setControls.push_back(d->dwControlID);
    const auto* in = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(d->paDetails);
    for (DWORD c = 0; c < d->cChannels; ++c) fake->values[d->dwControlID][c] = in[c].dwValue;
    return 0;
}
const MixerCalls kFakeCalls = {NumDevs, Caps, Open, Close, LineInfo, LineControls, GetDetails, SetDetails};

class MixerVolumeTest : public ::testing::Test {
protected:
    void SetUp() override { fake = &mixer_; }
    void TearDown() override { fake = nullptr; }
    FakeMixer mixer_;
};

TEST_F(MixerVolumeTest, ControlsAreUsedOnTheDeviceTheyWereFoundOn) {
    mixer_.device1Opens = false;
    {
        MixerVolume volume(kFakeCalls);
        EXPECT_EQ(volume.EntryCount(), 2) << "the line whose query failed is not kept";
        ASSERT_TRUE(volume.SaveVolumes());
        EXPECT_EQ(mixer_.opened.back(), 2u);
        volume.SetVolume(0x8000);
        EXPECT_EQ(mixer_.values[21], (std::vector<DWORD>{500, 1000}));
        EXPECT_EQ(mixer_.values[22], (std::vector<DWORD>{3000, 4000})) << "not saved, so never changed";
        volume.SetVolume(0);
        EXPECT_EQ(mixer_.values[21], (std::vector<DWORD>{0, 0}));
        mixer_.setControls.clear();
    }
    EXPECT_EQ(mixer_.values[21], (std::vector<DWORD>{1000, 2000}));
    EXPECT_EQ(mixer_.setControls, (std::vector<DWORD>{21})) << "only what was saved is put back";
}

TEST_F(MixerVolumeTest, NothingChangesWhenTheSaveCouldNotOpenTheMixer) {
    {
        MixerVolume volume(kFakeCalls);
        mixer_.device2Opens = false;
        EXPECT_FALSE(volume.SaveVolumes());
        volume.SetVolume(0x4000);
        EXPECT_FALSE(volume.Ready());
    }
    EXPECT_TRUE(mixer_.setControls.empty());
    EXPECT_EQ(mixer_.values[21], (std::vector<DWORD>{1000, 2000}));
}

}  // namespace
