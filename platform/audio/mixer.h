#pragma once
// The audio mixer: one virtual device of this process, never the system's mixer. Its
// speakers destination has a wave line (the effects' volume) and a compact-disc line (the
// music's volume); each line has one two-channel volume control, 0..65535. Both start at
// `KOV_CD_VOLUME` (default 65535). `KOV_TEST_NO_MIXER=1` makes the process have no mixer.
// Structures are checked against their real sizes here.

#include "platform/win_types.h"

using MMRESULT = UINT;
using DWORD_PTR = uintptr_t;
struct HMIXER__;
using HMIXER = HMIXER__*;
struct HMIXEROBJ__;
using HMIXEROBJ = HMIXEROBJ__*;

inline constexpr MMRESULT MMSYSERR_NOERROR = 0;
inline constexpr MMRESULT MMSYSERR_ERROR = 1;
inline constexpr MMRESULT MMSYSERR_BADDEVICEID = 2;
inline constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
inline constexpr MMRESULT MMSYSERR_NODRIVER = 6;
inline constexpr MMRESULT MMSYSERR_INVALFLAG = 10;
inline constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
inline constexpr MMRESULT MIXERR_INVALLINE = 1024;
inline constexpr MMRESULT MIXERR_INVALCONTROL = 1025;

inline constexpr DWORD MIXER_OBJECTF_HANDLE = 0x80000000u;
inline constexpr DWORD MIXER_OBJECTF_MIXER = 0x00000000u;
inline constexpr DWORD MIXER_OBJECTF_HMIXER = MIXER_OBJECTF_HANDLE | MIXER_OBJECTF_MIXER;

inline constexpr DWORD MIXER_GETLINEINFOF_DESTINATION = 0x0;
inline constexpr DWORD MIXER_GETLINEINFOF_SOURCE = 0x1;
inline constexpr DWORD MIXER_GETLINEINFOF_LINEID = 0x2;
inline constexpr DWORD MIXER_GETLINEINFOF_COMPONENTTYPE = 0x3;
inline constexpr DWORD MIXER_GETLINEINFOF_QUERYMASK = 0xF;
inline constexpr DWORD MIXER_GETLINECONTROLSF_ALL = 0x0;
inline constexpr DWORD MIXER_GETLINECONTROLSF_ONEBYID = 0x1;
inline constexpr DWORD MIXER_GETLINECONTROLSF_ONEBYTYPE = 0x2;
inline constexpr DWORD MIXER_GETLINECONTROLSF_QUERYMASK = 0xF;
inline constexpr DWORD MIXER_GETCONTROLDETAILSF_VALUE = 0x0;
inline constexpr DWORD MIXER_SETCONTROLDETAILSF_VALUE = 0x0;
inline constexpr DWORD MIXER_CONTROLDETAILSF_QUERYMASK = 0xF;

inline constexpr DWORD MIXERLINE_LINEF_ACTIVE = 0x1;
inline constexpr DWORD MIXERLINE_LINEF_SOURCE = 0x80000000u;
inline constexpr DWORD MIXERLINE_COMPONENTTYPE_DST_SPEAKERS = 0x4;
inline constexpr DWORD MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC = 0x1005;
inline constexpr DWORD MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT = 0x1008;
inline constexpr DWORD MIXERCONTROL_CONTROLTYPE_VOLUME = 0x50030001u;

inline constexpr int MAXPNAMELEN = 32;
inline constexpr int MIXER_SHORT_NAME_CHARS = 16;
inline constexpr int MIXER_LONG_NAME_CHARS = 64;

struct MIXERCAPSA {
    WORD wMid = 0;
    WORD wPid = 0;
    UINT vDriverVersion = 0;
    char szPname[MAXPNAMELEN] = {};
    DWORD fdwSupport = 0;
    DWORD cDestinations = 0;
};

struct MIXERLINEA {
    DWORD cbStruct = 0;
    DWORD dwDestination = 0;
    DWORD dwSource = 0;
    DWORD dwLineID = 0;
    DWORD fdwLine = 0;
    DWORD_PTR dwUser = 0;
    DWORD dwComponentType = 0;
    DWORD cChannels = 0;
    DWORD cConnections = 0;
    DWORD cControls = 0;
    char szShortName[MIXER_SHORT_NAME_CHARS] = {};
    char szName[MIXER_LONG_NAME_CHARS] = {};
    struct {
        DWORD dwType = 0;
        DWORD dwDeviceID = 0;
        WORD wMid = 0;
        WORD wPid = 0;
        UINT vDriverVersion = 0;
        char szPname[MAXPNAMELEN] = {};
    } Target;
};

struct MIXERCONTROLA {
    DWORD cbStruct = 0;
    DWORD dwControlID = 0;
    DWORD dwControlType = 0;
    DWORD fdwControl = 0;
    DWORD cMultipleItems = 0;
    char szShortName[MIXER_SHORT_NAME_CHARS] = {};
    char szName[MIXER_LONG_NAME_CHARS] = {};
    struct {
        DWORD dwMinimum = 0;
        DWORD dwMaximum = 0;
        DWORD dwReserved[4] = {};
    } Bounds;
    struct {
        DWORD cSteps = 0;
        DWORD dwReserved[5] = {};
    } Metrics;
};

struct MIXERLINECONTROLSA {
    DWORD cbStruct = 0;
    DWORD dwLineID = 0;
    DWORD dwControl = 0;  // the control's id (ONEBYID) or type (ONEBYTYPE)
    DWORD cControls = 0;
    DWORD cbmxctrl = 0;
    MIXERCONTROLA* pamxctrl = nullptr;
};

struct MIXERCONTROLDETAILS {
    DWORD cbStruct = 0;
    DWORD dwControlID = 0;
    DWORD cChannels = 0;
    DWORD cMultipleItems = 0;
    DWORD cbDetails = 0;
    void* paDetails = nullptr;
};

struct MIXERCONTROLDETAILS_UNSIGNED {
    DWORD dwValue = 0;
};

UINT mixerGetNumDevs();
MMRESULT mixerGetDevCapsA(UINT_PTR deviceId, MIXERCAPSA* caps, UINT capsSize);
MMRESULT mixerOpen(HMIXER* mixer, UINT deviceId, DWORD_PTR callback, DWORD_PTR instance, DWORD flags);
MMRESULT mixerClose(HMIXER mixer);
// The object is a handle (MIXER_OBJECTF_HMIXER) or a device number (MIXER_OBJECTF_MIXER).
MMRESULT mixerGetLineInfoA(HMIXEROBJ object, MIXERLINEA* line, DWORD flags);
MMRESULT mixerGetLineControlsA(HMIXEROBJ object, MIXERLINECONTROLSA* controls, DWORD flags);
// Values are MIXERCONTROLDETAILS_UNSIGNED, one per channel (one channel: the same value
// for both); values above 65535 are taken as 65535.
MMRESULT mixerGetControlDetailsA(HMIXEROBJ object, MIXERCONTROLDETAILS* details, DWORD flags);
MMRESULT mixerSetControlDetails(HMIXEROBJ object, const MIXERCONTROLDETAILS* details, DWORD flags);
