// The virtual mixer: one device, a speakers destination with a wave and a compact-disc
// line, two-channel volumes that start at KOV_CD_VOLUME, and no device at all with
// KOV_TEST_NO_MIXER=1.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "platform/audio/mixer.h"
#include "tests/support/audio_log_watch.h"

namespace {

// The MIXER_OBJECTF_HMIXER calls take the mixer handle through the general object handle type.
HMIXEROBJ Obj(HMIXER m) { return reinterpret_cast<HMIXEROBJ>(m); }

struct CdControl {
    MIXERLINEA line;
    MIXERCONTROLA control;
};

// The compact-disc line and its volume, found as a program would.
bool FindCd(HMIXER mixer, CdControl& out) {
    MIXERLINEA line;
    line.cbStruct = sizeof line;
    // The line is looked up by its component type, not by a source index, so the order of sources
    // does not matter.
    line.dwComponentType = MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC;
    if (mixerGetLineInfoA(Obj(mixer), &line, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_COMPONENTTYPE) != 0)
        return false;
    MIXERLINECONTROLSA query;
    query.cbStruct = sizeof query;
    query.dwLineID = line.dwLineID;
    query.dwControl = MIXERCONTROL_CONTROLTYPE_VOLUME;
    // With ONEBYTYPE exactly one control of the volume type is written to out.control.
    query.cControls = 1;
    query.cbmxctrl = sizeof out.control;
    query.pamxctrl = &out.control;
    // out.line is filled even when the control lookup after it fails.
    out.line = line;
    return mixerGetLineControlsA(Obj(mixer), &query, MIXER_OBJECTF_HMIXER | MIXER_GETLINECONTROLSF_ONEBYTYPE) == 0;
}

MIXERCONTROLDETAILS Details(DWORD control, DWORD channels, MIXERCONTROLDETAILS_UNSIGNED* values) {
    MIXERCONTROLDETAILS d;
    d.cbStruct = sizeof d;
    d.dwControlID = control;
    // Two channels read or set each channel; one channel applies a single value to every channel,
    // as the test of 0 shows.
    d.cChannels = channels;
    // cbDetails is the size of one element, not of the array.
    d.cbDetails = sizeof *values;
    d.paDetails = values;
    return d;
}

TEST(VirtualMixer, OneDeviceWithASpeakersDestinationAndTwoSources) {
    ASSERT_EQ(mixerGetNumDevs(), 1u);
    MIXERCAPSA caps;
    ASSERT_EQ(mixerGetDevCapsA(0, &caps, sizeof caps), MMSYSERR_NOERROR);
    EXPECT_EQ(caps.cDestinations, 1u);
    EXPECT_EQ(mixerGetDevCapsA(1, &caps, sizeof caps), MMSYSERR_BADDEVICEID);
    HMIXER mixer = nullptr;
    ASSERT_EQ(mixerOpen(&mixer, 0, 0, 0, MIXER_OBJECTF_MIXER), MMSYSERR_NOERROR);
    MIXERLINEA dest;
    dest.cbStruct = sizeof dest;
    ASSERT_EQ(mixerGetLineInfoA(Obj(mixer), &dest, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_DESTINATION), 0u);
    EXPECT_EQ(dest.dwComponentType, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS);
    ASSERT_EQ(dest.cConnections, 2u);
    DWORD types[2] = {};
    // Index 2 is one past the two connections the destination reports and must give
    // MIXERR_INVALLINE.
    for (DWORD s = 0; s < 3; ++s) {
        MIXERLINEA src;
        src.cbStruct = sizeof src;
        src.dwSource = s;
        const MMRESULT r = mixerGetLineInfoA(Obj(mixer), &src, MIXER_OBJECTF_HMIXER | MIXER_GETLINEINFOF_SOURCE);
        if (s == 2) {
            EXPECT_EQ(r, MIXERR_INVALLINE);
        } else {
            ASSERT_EQ(r, 0u);
            types[s] = src.dwComponentType;
            EXPECT_EQ(src.cChannels, 2u);
        }
    }
    EXPECT_EQ(types[0], MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT);
    EXPECT_EQ(types[1], MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC);
    MIXERLINEA wrongSize;
    // A size other than sizeof MIXERLINEA is refused before anything else is read.
    wrongSize.cbStruct = 24;
    EXPECT_EQ(mixerGetLineInfoA(Obj(mixer), &wrongSize, MIXER_OBJECTF_HMIXER), MMSYSERR_INVALPARAM);
    ASSERT_EQ(mixerClose(mixer), MMSYSERR_NOERROR);
    // Once closed, the handle is refused both by a second close and by queries.
    EXPECT_EQ(mixerClose(mixer), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(mixerGetLineInfoA(Obj(mixer), &dest, MIXER_OBJECTF_HMIXER), MMSYSERR_INVALHANDLE);
}

TEST(VirtualMixer, TheCdVolumeIsReadAndSetPerChannelAndScalesTheMusic) {
    HMIXER mixer = nullptr;
    ASSERT_EQ(mixerOpen(&mixer, 0, 0, 0, MIXER_OBJECTF_MIXER), 0u);
    CdControl cd;
    ASSERT_TRUE(FindCd(mixer, cd));
    MIXERCONTROLDETAILS_UNSIGNED values[2];
    MIXERCONTROLDETAILS d = Details(cd.control.dwControlID, 2, values);
    AudioLogWatch log;
    ASSERT_EQ(mixerGetControlDetailsA(Obj(mixer), &d, MIXER_OBJECTF_HMIXER), 0u);
    EXPECT_EQ(values[0].dwValue, 65535u);
    EXPECT_EQ(values[1].dwValue, 65535u);
    values[0].dwValue = 32768;
    values[1].dwValue = 70000;  // above the range: the maximum
    ASSERT_EQ(mixerSetControlDetails(Obj(mixer), &d, MIXER_OBJECTF_HMIXER), 0u);
    ASSERT_EQ(mixerGetControlDetailsA(Obj(mixer), &d, MIXER_OBJECTF_HMIXER), 0u);
    EXPECT_EQ(values[0].dwValue, 32768u);
    EXPECT_EQ(values[1].dwValue, 65535u);
    const std::string id = std::to_string(cd.control.dwControlID);
    EXPECT_TRUE(log.Has("mixer get " + id + " 65535 65535"));
    EXPECT_TRUE(log.Has("mixer set " + id + " 32768 65535"));
    // With channels 32768 and 65535 the music volume logged is 128, the level for 65535, not 64
    // for 32768.
    EXPECT_TRUE(log.Has("music volume 128"));
    MIXERCONTROLDETAILS_UNSIGNED one{0};
    MIXERCONTROLDETAILS uniform = Details(cd.control.dwControlID, 1, &one);
    // One channel set to 0 sets both, logged as 0 0, and silences the music.
    ASSERT_EQ(mixerSetControlDetails(Obj(mixer), &uniform, MIXER_OBJECTF_HMIXER), 0u);
    EXPECT_TRUE(log.Has("mixer set " + id + " 0 0"));
    EXPECT_TRUE(log.Has("music volume 0"));
    MIXERCONTROLDETAILS bad = Details(cd.control.dwControlID, 2, values);
    bad.cbStruct = 24;
    EXPECT_EQ(mixerGetControlDetailsA(Obj(mixer), &bad, MIXER_OBJECTF_HMIXER), MMSYSERR_INVALPARAM);
    // 99 names no control of this mixer.
    MIXERCONTROLDETAILS unknown = Details(99, 2, values);
    EXPECT_EQ(mixerGetControlDetailsA(Obj(mixer), &unknown, MIXER_OBJECTF_HMIXER), MIXERR_INVALCONTROL);
    one.dwValue = 65535;
    // Puts both channels back to full scale, so later tests in this process start from the 65535
    // the first reads expect.
    mixerSetControlDetails(Obj(mixer), &uniform, MIXER_OBJECTF_HMIXER);
    mixerClose(mixer);
}

TEST(VirtualMixer, VolumesStartAtTheConfiguredValue) {
    // In a child process so the volume variable is set before the first mixer use there; the comma
    // expression copies the control ID into d only after FindCd succeeds.
    EXPECT_EXIT(
        {
            setenv("KOV_CD_VOLUME", "1234", 1);
            HMIXER mixer = nullptr;
            CdControl cd;
            MIXERCONTROLDETAILS_UNSIGNED v[2];
            MIXERCONTROLDETAILS d = Details(0, 2, v);
            const bool ok = mixerOpen(&mixer, 0, 0, 0, 0) == 0 && FindCd(mixer, cd) &&
                            (d.dwControlID = cd.control.dwControlID,
                             mixerGetControlDetailsA(Obj(mixer), &d, MIXER_OBJECTF_HMIXER) == 0) &&
                            v[0].dwValue == 1234 && v[1].dwValue == 1234;
            std::exit(ok ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(VirtualMixer, NoMixerForTests) {
    // In a child process so KOV_TEST_NO_MIXER=1 holds from the first mixer call and affects no
    // other test.
    EXPECT_EXIT(
        {
            setenv("KOV_TEST_NO_MIXER", "1", 1);
            HMIXER mixer = nullptr;
            MIXERCAPSA caps;
            const bool none = mixerGetNumDevs() == 0 && mixerOpen(&mixer, 0, 0, 0, 0) == MMSYSERR_BADDEVICEID &&
                              mixerGetDevCapsA(0, &caps, sizeof caps) == MMSYSERR_BADDEVICEID;
            std::exit(none ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

}  // namespace
