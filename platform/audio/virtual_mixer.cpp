/*
 * Emulates the Windows mixer calls over one process-local state: a single destination with two
 * sources, each source's stereo volume held in memory and pushed to SDL_mixer. State() sets itself
 * up from the environment on first use, so each entry point reaches it before anything else.
 * Callers open a handle, look up a line, fetch its volume control to learn the id, then read or
 * write values by that id; control ids resolve against the fixed table whichever valid object is
 * passed. Writes clamp, store and then apply the volumes through ApplyMixerVolumes.
 */
#include "platform/audio/virtual_mixer.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_log.h"
#include "platform/audio/mixer.h"

namespace {

constexpr DWORD kMaximum = 65535;
constexpr DWORD kChannels = 2;
constexpr char kProductName[] = "Moonwhistle virtual mixer";

// The lines: the destination first, then its two sources.
struct Line {
    DWORD lineId;
    DWORD componentType;
    const char* shortName;
    const char* name;
    DWORD controlId;  // 0: no volume control
};
constexpr DWORD kSpeakersLine = 0xFFFF0000u;
constexpr DWORD kWaveControl = 1;
constexpr DWORD kCdControl = 2;
// Source indices come from table position: entry 1 is source 0 (wave) and entry 2 is source 1
// (compact disc); the line lookups below rely on this order.
constexpr std::array<Line, 3> kLines = {{
    {kSpeakersLine, MIXERLINE_COMPONENTTYPE_DST_SPEAKERS, "Speakers", "Speakers", 0},
    {0x00000000u, MIXERLINE_COMPONENTTYPE_SRC_WAVEOUT, "Wave", "Wave", kWaveControl},
    {0x00000001u, MIXERLINE_COMPONENTTYPE_SRC_COMPACTDISC, "CD Audio", "CD Audio", kCdControl},
}};

// started guards the one-time setup in State; handles count up from 1 and are never reused, so no
// handle is null and a closed one stays invalid.
struct MixerState {
    bool started = false;
    bool present = true;
    std::array<DWORD, kChannels> wave{};
    std::array<DWORD, kChannels> cd{};
    std::vector<uintptr_t> openHandles;
    uintptr_t nextHandle = 1;
};

DWORD StartVolume() {
    const char* text = std::getenv("KOV_CD_VOLUME");
    if (!text || !*text) return kMaximum;
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    // Trailing text rejects the value, as does text with no digits, since end then points at its
    // first character; values in range are clamped, so "-5" gives 0 and "70000" gives 65535.
    if (*end != '\0') return kMaximum;
    return static_cast<DWORD>(std::clamp<long>(value, 0, kMaximum));
}

MixerState& State() {
    static MixerState state;
    if (!state.started) {
        state.started = true;
        const char* none = std::getenv("KOV_TEST_NO_MIXER");
        // Only the exact text "1" removes the mixer; every later call then reports a bad device or
        // handle.
        state.present = !(none && std::strcmp(none, "1") == 0);
        state.wave.fill(StartVolume());
        state.cd = state.wave;
    }
    return state;
}

std::array<DWORD, kChannels>* ControlValues(DWORD controlId) {
    MixerState& state = State();
    if (controlId == kWaveControl) return &state.wave;
    if (controlId == kCdControl) return &state.cd;
    return nullptr;
}

int To128(const std::array<DWORD, kChannels>& values) {
    const DWORD loudest = std::max(values[0], values[1]);
    // Uses the louder channel, rounded: 65535 maps to 128, and 32768 gives (4194304 + 32767) /
    // 65535 = 64. The product stays below 2^32 for any value up to 65535.
    return static_cast<int>((loudest * 128 + kMaximum / 2) / kMaximum);
}

void CopyName(char* out, size_t size, const char* name) {
    // Zero-filling first leaves the last byte 0, so a name longer than the field is cut and still
    // terminated.
    std::memset(out, 0, size);
    std::strncpy(out, name, size - 1);
}

// The object a call names: an open handle, or device 0 by number.
bool ValidObject(HMIXEROBJ object, DWORD flags) {
    MixerState& state = State();
    if (!state.present) return false;
    const auto value = reinterpret_cast<uintptr_t>(object);
    // With the handle flag only a handle still in openHandles passes; without it the object's
    // value is a device number, and only 0 exists.
    if (flags & MIXER_OBJECTF_HANDLE) {
        return std::find(state.openHandles.begin(), state.openHandles.end(), value) != state.openHandles.end();
    }
    return value == 0;
}

MMRESULT ObjectError(DWORD flags) {
    return (flags & MIXER_OBJECTF_HANDLE) ? MMSYSERR_INVALHANDLE : MMSYSERR_BADDEVICEID;
}

void FillLine(const Line& line, DWORD source, MIXERLINEA& out) {
    // The speakers line is the destination: it reports its two sources as connections and has no
    // control, while each source has one.
    const bool isSource = line.lineId != kSpeakersLine;
    out.dwDestination = 0;
    out.dwSource = isSource ? source : 0;
    out.dwLineID = line.lineId;
    out.fdwLine = MIXERLINE_LINEF_ACTIVE | (isSource ? MIXERLINE_LINEF_SOURCE : 0);
    out.dwUser = 0;
    out.dwComponentType = line.componentType;
    out.cChannels = kChannels;
    out.cConnections = isSource ? 0 : static_cast<DWORD>(kLines.size() - 1);
    out.cControls = line.controlId != 0 ? 1 : 0;
    CopyName(out.szShortName, sizeof out.szShortName, line.shortName);
    CopyName(out.szName, sizeof out.szName, line.name);
    out.Target = {};
    CopyName(out.Target.szPname, sizeof out.Target.szPname, kProductName);
}

const Line* FindLine(DWORD lineId) {
    for (const Line& line : kLines) {
        if (line.lineId == lineId) return &line;
    }
    return nullptr;
}

void FillControl(const Line& line, MIXERCONTROLA& out) {
    out.cbStruct = sizeof(MIXERCONTROLA);
    out.dwControlID = line.controlId;
    out.dwControlType = MIXERCONTROL_CONTROLTYPE_VOLUME;
    out.fdwControl = 0;
    out.cMultipleItems = 0;
    CopyName(out.szShortName, sizeof out.szShortName, "Volume");
    CopyName(out.szName, sizeof out.szName, line.name);
    out.Bounds = {};
    out.Bounds.dwMaximum = kMaximum;
    out.Metrics = {};
    out.Metrics.cSteps = kMaximum + 1;
}

bool ValidDetails(const MIXERCONTROLDETAILS* details) {
    // Each value is one MIXERCONTROLDETAILS_UNSIGNED per channel; multiple-item controls are not
    // offered.
    return details && details->cbStruct == sizeof(MIXERCONTROLDETAILS) && details->cMultipleItems == 0 &&
           (details->cChannels == 1 || details->cChannels == kChannels) &&
           details->cbDetails == sizeof(MIXERCONTROLDETAILS_UNSIGNED) && details->paDetails;
}

}  // namespace

void ApplyMixerVolumes() {
    // Does nothing while the audio device is closed, so values set then are only stored.
    // Mix_Volume with -1 sets every effect channel; music follows the compact-disc line.
    if (!AudioDeviceOpen()) return;
    Mix_VolumeMusic(To128(State().cd));
    Mix_Volume(-1, To128(State().wave));
}

int WaveVolume128() { return To128(State().wave); }

UINT mixerGetNumDevs() {
    TouchAudioLog();
    return State().present ? 1 : 0;
}

MMRESULT mixerGetDevCapsA(UINT_PTR deviceId, MIXERCAPSA* caps, UINT capsSize) {
    TouchAudioLog();
    // Device 0 is the only device, and it reports one destination.
    if (!State().present || deviceId != 0) return MMSYSERR_BADDEVICEID;
    if (!caps || capsSize < sizeof(MIXERCAPSA)) return MMSYSERR_INVALPARAM;
    *caps = MIXERCAPSA{};
    caps->vDriverVersion = 0x0100;
    CopyName(caps->szPname, sizeof caps->szPname, kProductName);
    caps->cDestinations = 1;
    return MMSYSERR_NOERROR;
}

MMRESULT mixerOpen(HMIXER* mixer, UINT deviceId, DWORD_PTR, DWORD_PTR, DWORD flags) {
    TouchAudioLog();
    MixerState& state = State();
    if (!mixer) return MMSYSERR_INVALPARAM;
    // Only the plain device-number flag is accepted; the callback and instance arguments are
    // ignored.
    if (flags != MIXER_OBJECTF_MIXER) return MMSYSERR_INVALFLAG;
    if (!state.present || deviceId != 0) return MMSYSERR_BADDEVICEID;
    const uintptr_t handle = state.nextHandle++;
    state.openHandles.push_back(handle);
    *mixer = reinterpret_cast<HMIXER>(handle);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerClose(HMIXER mixer) {
    TouchAudioLog();
    auto& handles = State().openHandles;
    const auto it = std::find(handles.begin(), handles.end(), reinterpret_cast<uintptr_t>(mixer));
    // A second close of the same handle fails, since the first one erased it.
    if (it == handles.end()) return MMSYSERR_INVALHANDLE;
    handles.erase(it);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineInfoA(HMIXEROBJ object, MIXERLINEA* line, DWORD flags) {
    TouchAudioLog();
    if (!ValidObject(object, flags)) return ObjectError(flags);
    if (!line || line->cbStruct != sizeof(MIXERLINEA)) return MMSYSERR_INVALPARAM;
    const Line* found = nullptr;
    DWORD source = 0;
    switch (flags & MIXER_GETLINEINFOF_QUERYMASK) {
    case MIXER_GETLINEINFOF_DESTINATION:
        if (line->dwDestination == 0) found = &kLines[0];
        break;
    case MIXER_GETLINEINFOF_SOURCE:
        source = line->dwSource;
        // dwSource selects the table entry one past it, so 0 is wave and 1 is the compact disc.
        if (line->dwDestination == 0 && source + 1 < kLines.size()) found = &kLines[source + 1];
        break;
    case MIXER_GETLINEINFOF_LINEID: found = FindLine(line->dwLineID); break;
    case MIXER_GETLINEINFOF_COMPONENTTYPE:
        for (const Line& l : kLines) {
            if (l.componentType == line->dwComponentType) found = &l;
        }
        break;
    default: return MMSYSERR_INVALFLAG;
    }
    if (!found) return MIXERR_INVALLINE;
    // Recomputes the source index from the table position so lookups by id or type report it too;
    // for example the compact-disc entry gives 2 - 1 = 1.
    if (found != &kLines[0]) source = static_cast<DWORD>(found - &kLines[1]);
    FillLine(*found, source, *line);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetLineControlsA(HMIXEROBJ object, MIXERLINECONTROLSA* controls, DWORD flags) {
    TouchAudioLog();
    if (!ValidObject(object, flags)) return ObjectError(flags);
    if (!controls || controls->cbStruct != sizeof(MIXERLINECONTROLSA) || controls->cbmxctrl != sizeof(MIXERCONTROLA) ||
        !controls->pamxctrl) {
        return MMSYSERR_INVALPARAM;
    }
    const Line* found = nullptr;
    switch (flags & MIXER_GETLINECONTROLSF_QUERYMASK) {
    case MIXER_GETLINECONTROLSF_ALL:
        found = FindLine(controls->dwLineID);
        if (!found) return MIXERR_INVALLINE;
        // The ALL query succeeds only for a line that has its single volume control, and only when
        // the caller asks for exactly one.
        if (found->controlId == 0 || controls->cControls != 1) return MMSYSERR_INVALPARAM;
        break;
    case MIXER_GETLINECONTROLSF_ONEBYID:
        for (const Line& l : kLines) {
            if (l.controlId != 0 && l.controlId == controls->dwControl) found = &l;
        }
        if (!found) return MIXERR_INVALCONTROL;
        // Lookup by control id writes back which line owns the control.
        controls->dwLineID = found->lineId;
        break;
    case MIXER_GETLINECONTROLSF_ONEBYTYPE:
        found = FindLine(controls->dwLineID);
        if (!found) return MIXERR_INVALLINE;
        // Only the volume type is offered, and the speakers line has no control at all.
        if (found->controlId == 0 || controls->dwControl != MIXERCONTROL_CONTROLTYPE_VOLUME) return MIXERR_INVALCONTROL;
        break;
    default: return MMSYSERR_INVALFLAG;
    }
    FillControl(*found, *controls->pamxctrl);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerGetControlDetailsA(HMIXEROBJ object, MIXERCONTROLDETAILS* details, DWORD flags) {
    TouchAudioLog();
    if (!ValidObject(object, flags)) return ObjectError(flags);
    if ((flags & MIXER_CONTROLDETAILSF_QUERYMASK) != MIXER_GETCONTROLDETAILSF_VALUE) return MMSYSERR_INVALFLAG;
    if (!ValidDetails(details)) return MMSYSERR_INVALPARAM;
    const auto* values = ControlValues(details->dwControlID);
    if (!values) return MIXERR_INVALCONTROL;
    auto* out = static_cast<MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
    // Copies as many channels as the caller asks for; a one-channel read gets the first channel.
    for (DWORD c = 0; c < details->cChannels; ++c) out[c].dwValue = (*values)[c];
    AudioLog("mixer get %u %u %u", details->dwControlID, (*values)[0], (*values)[1]);
    return MMSYSERR_NOERROR;
}

MMRESULT mixerSetControlDetails(HMIXEROBJ object, const MIXERCONTROLDETAILS* details, DWORD flags) {
    TouchAudioLog();
    if (!ValidObject(object, flags)) return ObjectError(flags);
    if ((flags & MIXER_CONTROLDETAILSF_QUERYMASK) != MIXER_SETCONTROLDETAILSF_VALUE) return MMSYSERR_INVALFLAG;
    if (!ValidDetails(details)) return MMSYSERR_INVALPARAM;
    auto* values = ControlValues(details->dwControlID);
    if (!values) return MIXERR_INVALCONTROL;
    const auto* in = static_cast<const MIXERCONTROLDETAILS_UNSIGNED*>(details->paDetails);
    // A one-channel write sets both channels from its single value; each value is clamped to
    // 65535.
    for (DWORD c = 0; c < kChannels; ++c) {
        (*values)[c] = std::min(in[details->cChannels == 1 ? 0 : c].dwValue, kMaximum);
    }
    AudioLog("mixer set %u %u %u", details->dwControlID, (*values)[0], (*values)[1]);
    if (details->dwControlID == kCdControl) AudioLog("music volume %d", To128(*values));
    ApplyMixerVolumes();
    return MMSYSERR_NOERROR;
}
