/*
 * Runs the text commands of mciSendStringA for a single CD-audio device whose tracks are files in
 * a CD-ROM drive's folder. mciSendStringA takes the commands mutex and splits the text into words,
 * and Run dispatches on the first word. Open acquires the shared audio device. Play loads one
 * track as SDL_mixer music and may start an end-position timer, and Stop, Close and a new Play
 * halt it through HaltPlayback. Playback is shared under AudioStateMutex with the music-finished
 * hook and the timer; its session number ties each timer to the play that started it.
 */
#include "platform/audio/mci.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/audio_device.h"
#include "platform/audio/audio_log.h"
#include "platform/audio/drive_type.h"
#include "platform/audio/music_disc.h"
#include "platform/cdrom_drives.h"
#include "platform/sdl/message_queue.h"
#include "platform/text_coding.h"

namespace {

inline constexpr MCIERROR kSuccess = 0;

// The play in progress, shared with the audio thread's finished hook and the end-position
// timer (under AudioStateMutex).
struct Playback {
    // Raised by each Play; the end-position timer carries the value it was started with.
    uint64_t session = 0;
    bool active = false;
    bool halting = false;  // a command is halting it: SDL_mixer's hook must not count an end
    bool notify = false;
    HWND callback = nullptr;
    MCIDEVICEID device = 0;
    int track = 0;
};

struct CdDevice {
    bool open = false;
    std::string alias;
    MCIDEVICEID id = 0;
    std::string folder;
    // Set by "set ALIAS time format tmsf"; Play refuses every position until it is true.
    bool tmsf = false;
    Mix_Music* music = nullptr;
    // Nonzero while an end-position timer is pending.
    SDL_TimerID endTimer = 0;
};

struct Mci {
    // Held by every command and by the end-position timer, so that a timer never halts a
    // play that a command has just started. The audio thread never takes it.
    std::mutex commands;
    Playback playback;
    CdDevice device;
    // Each successful open takes the next id, so a reopened device gets a new one.
    MCIDEVICEID nextId = 1;
};

Mci& TheMci() {
    static Mci mci;
    return mci;
}

// The track ended by itself (or reached its end position): the notification, if asked for.
void NoteTrackEnded(Playback& p) {
    p.active = false;
    AudioLog("mci end %u %d", p.device, p.track);
    if (!p.notify) return;
    PostMessageA(p.callback, MM_MCINOTIFY, MCI_NOTIFY_SUCCESSFUL, static_cast<LPARAM>(p.device));
    AudioLog("mci notify %u %u", static_cast<unsigned>(MCI_NOTIFY_SUCCESSFUL), p.device);
}

// SDL_mixer calls this when the music stops: at its end on the audio thread, or inside
// Mix_HaltMusic on the halting thread.
void MusicFinished() {
    std::lock_guard<std::mutex> lock(AudioStateMutex());
    Playback& p = TheMci().playback;
    if (!p.active) return;
    // A halt requested by a command ends the play without notifying here; HaltPlayback posts its
    // own notification with its reason.
    if (p.halting) {
        p.active = false;
        return;
    }
    NoteTrackEnded(p);
}

// The end position came before the track's end. The timer thread never waits for a
// command (closing the device waits for the timer thread): while one runs it tries again a
// millisecond later.
Uint32 EndPositionReached(Uint32, void* session) {
    Mci& mci = TheMci();
    std::unique_lock<std::mutex> commands(mci.commands, std::try_to_lock);
    // Returning 1 makes SDL call this again one millisecond later; the 0 below ends the timer.
    if (!commands.owns_lock()) return 1;
    bool reached = false;
    {
        std::lock_guard<std::mutex> lock(AudioStateMutex());
        const Playback& p = mci.playback;
        // A session mismatch means this timer belongs to an earlier play, which must not halt the
        // current one.
        reached = p.active && !p.halting && p.session == reinterpret_cast<uintptr_t>(session);
    }
    if (reached) Mix_HaltMusic();  // the hook counts it as the end
    return 0;
}

// Halts the play in progress; a pending notification gets `reason`.
void HaltPlayback(WPARAM reason) {
    Mci& mci = TheMci();
    CdDevice& d = mci.device;
    // The timer is removed before the music stops, and endTimer is zeroed so later halts skip it.
    if (d.endTimer) {
        SDL_RemoveTimer(d.endTimer);
        d.endTimer = 0;
    }
    Playback stopped;
    bool notify = false;
    {
        std::lock_guard<std::mutex> lock(AudioStateMutex());
        Playback& p = mci.playback;
        notify = p.active && p.notify;
        // Setting halting before Mix_HaltMusic makes MusicFinished clear active without counting a
        // natural end.
        if (p.active) p.halting = true;
        // A copy is taken under the mutex because the notification below is posted after the mutex
        // is released.
        stopped = p;
    }
    if (d.music) {
        Mix_HaltMusic();
        Mix_FreeMusic(d.music);
        d.music = nullptr;
    }
    // Only a play that was still active and asked to be notified is told it was aborted or
    // superseded.
    if (!notify) return;
    PostMessageA(stopped.callback, MM_MCINOTIFY, reason, static_cast<LPARAM>(stopped.device));
    AudioLog("mci notify %u %u", static_cast<unsigned>(reason), stopped.device);
}

// Splits on spaces and tabs and drops empty words: "play  cd\tfrom 2" gives play, cd, from, 2.
std::vector<std::string> Words(const std::string& command) {
    std::vector<std::string> words;
    size_t pos = 0;
    while (pos < command.size()) {
        while (pos < command.size() && (command[pos] == ' ' || command[pos] == '\t')) ++pos;
        const size_t start = pos;
        while (pos < command.size() && command[pos] != ' ' && command[pos] != '\t') ++pos;
        if (pos > start) words.push_back(command.substr(start, pos - start));
    }
    return words;
}

bool IsFolder(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Is(const std::string& word, const char* keyword) { return strcasecmp(word.c_str(), keyword) == 0; }

// Digits only, at most nine, so the value fits any long. Signs and empty text fail.
bool ReadNumber(const std::string& text, long& value) {
    if (text.empty() || text.size() > 9) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    value = std::strtol(text.c_str(), nullptr, 10);
    return true;
}

// A tmsf position "T[:M[:S[:F]]]".
struct Position {
    long track = 0;
    int64_t frames = 0;  // inside the track
};

// Reads up to four colon-separated numbers, and any missing ones stay zero. "2" is track 2 at
// frame 0, and "2:1:30" is one minute thirty seconds into track 2. An empty field or a fifth field
// gives MCIERR_BAD_INTEGER.
MCIERROR ReadPosition(const std::string& text, Position& out) {
    long fields[4] = {0, 0, 0, 0};
    size_t count = 0, start = 0;
    for (;;) {
        const size_t colon = text.find(':', start);
        if (count == 4) return MCIERR_BAD_INTEGER;
        if (!ReadNumber(text.substr(start, colon == std::string::npos ? std::string::npos : colon - start),
                        fields[count])) {
            return MCIERR_BAD_INTEGER;
        }
        ++count;
        if (colon == std::string::npos) break;
        start = colon + 1;
    }
    if (fields[0] < kFirstDiscTrack || fields[0] > kLastDiscTrack || fields[1] > 255 || fields[2] >= 60 ||
        fields[3] >= kCdFramesPerSecond) {
        return MCIERR_OUTOFRANGE;
    }
    out.track = fields[0];
    out.frames = (static_cast<int64_t>(fields[1]) * 60 + fields[2]) * kCdFramesPerSecond + fields[3];
    return kSuccess;
}

// The command names the open device by its alias.
bool NamesDevice(const std::vector<std::string>& w) {
    const CdDevice& d = TheMci().device;
    return w.size() >= 2 && d.open && strcasecmp(w[1].c_str(), d.alias.c_str()) == 0;
}

// The disc's folder for "cdaudio!X:" (or the first CD-ROM drive for "cdaudio").
MCIERROR DiscFolder(const std::string& deviceWord, std::string& folder) {
    if (Is(deviceWord, "cdaudio")) {
        // Plain "cdaudio" takes the first letter from A to Z that has a CD-ROM folder.
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            folder = CdromFolder(letter);
            if (!folder.empty()) return kSuccess;
        }
        return MCIERR_INVALID_DEVICE_NAME;
    }
    // At least one character must follow "cdaudio!". GetDriveTypeA then requires the rest to be
    // "X:" or "X:\" naming a CD-ROM drive.
    if (deviceWord.size() < 9 || strncasecmp(deviceWord.c_str(), "cdaudio!", 8) != 0) return MCIERR_INVALID_DEVICE_NAME;
    const std::string drive = deviceWord.substr(8);
    if (GetDriveTypeA(drive.c_str()) != DRIVE_CDROM) return MCIERR_INVALID_DEVICE_NAME;
    folder = CdromFolder(drive[0]);
    return kSuccess;
}

MCIERROR Open(const std::vector<std::string>& w) {
    // Only "open DEVICE alias NAME" is accepted; Run has already turned a lone "open" into a
    // missing parameter.
    if (w.size() != 4 || !Is(w[2], "alias"))
        return w.size() < 4 ? MCIERR_MISSING_PARAMETER : MCIERR_UNRECOGNIZED_KEYWORD;
    CdDevice& d = TheMci().device;
    // One device at a time: reopening the same alias and opening a second alias fail with
    // different errors.
    if (d.open) return strcasecmp(d.alias.c_str(), w[3].c_str()) == 0 ? MCIERR_DUPLICATE_ALIAS : MCIERR_DEVICE_OPEN;
    std::string folder;
    if (const MCIERROR e = DiscFolder(w[1], folder)) return e;
    if (!IsFolder(folder)) return MCIERR_DEVICE_NOT_READY;
    // The audio device is acquired after every other check, so a rejected open holds no reference.
    if (!AcquireAudioDevice()) return MCIERR_CANNOT_LOAD_DRIVER;
    Mix_HookMusicFinished(MusicFinished);
    d = CdDevice{};
    d.open = true;
    d.alias = w[3];
    d.id = TheMci().nextId++;
    d.folder = folder;
    return kSuccess;
}

MCIERROR Close(const std::vector<std::string>& w) {
    if (w.size() != 2) return MCIERR_UNRECOGNIZED_KEYWORD;
    if (!NamesDevice(w)) return MCIERR_INVALID_DEVICE_NAME;
    // The play is halted, and any aborted notification posted, before the hook is removed and the
    // reference taken by Open is returned.
    HaltPlayback(MCI_NOTIFY_ABORTED);
    Mix_HookMusicFinished(nullptr);
    ReleaseAudioDevice();
    TheMci().device = CdDevice{};
    return kSuccess;
}

MCIERROR Set(const std::vector<std::string>& w) {
    if (!NamesDevice(w)) return MCIERR_INVALID_DEVICE_NAME;
    if (w.size() != 5 || !Is(w[2], "time") || !Is(w[3], "format")) return MCIERR_UNRECOGNIZED_KEYWORD;
    if (!Is(w[4], "tmsf")) return MCIERR_BAD_TIME_FORMAT;
    TheMci().device.tmsf = true;
    return kSuccess;
}

// The track's file and its length; MCIERR_OUTOFRANGE when it is missing or unreadable.
MCIERROR Track(long number, DiscTrack& track, int64_t& frames) {
    if (!FindDiscTrack(TheMci().device.folder, static_cast<int>(number), track)) return MCIERR_OUTOFRANGE;
    return MeasureTrackFrames(track.path, frames) ? kSuccess : MCIERR_OUTOFRANGE;
}

MCIERROR Status(const std::vector<std::string>& w, std::string& reply) {
    if (!NamesDevice(w)) return MCIERR_INVALID_DEVICE_NAME;
    if (w.size() != 5 || !Is(w[2], "length") || !Is(w[3], "track")) return MCIERR_UNRECOGNIZED_KEYWORD;
    long number = 0;
    // A non-numeric track gives MCIERR_BAD_INTEGER, and a missing or unreadable one
    // MCIERR_OUTOFRANGE.
    if (!ReadNumber(w[4], number)) return MCIERR_BAD_INTEGER;
    DiscTrack track;
    int64_t frames = 0;
    if (const MCIERROR e = Track(number, track, frames)) return e;
    reply = FormatTrackLength(frames);
    return kSuccess;
}

// After the alias, notify, "from POS" and "to POS" may come in any order; a later from or to
// replaces an earlier one, and from is required.
MCIERROR Play(const std::vector<std::string>& w, HWND callback) {
    if (!NamesDevice(w)) return MCIERR_INVALID_DEVICE_NAME;
    Mci& mci = TheMci();
    CdDevice& d = mci.device;
    Position from, to;
    bool hasFrom = false, hasTo = false, notify = false;
    for (size_t i = 2; i < w.size(); ++i) {
        if (Is(w[i], "notify")) {
            notify = true;
        } else if ((Is(w[i], "from") || Is(w[i], "to")) && i + 1 < w.size()) {
            const bool isFrom = Is(w[i], "from");
            if (const MCIERROR e = ReadPosition(w[++i], isFrom ? from : to)) return e;
            (isFrom ? hasFrom : hasTo) = true;
        } else {
            return MCIERR_UNRECOGNIZED_KEYWORD;
        }
    }
    if (!hasFrom) return MCIERR_MISSING_PARAMETER;
    if (!d.tmsf) return MCIERR_BAD_TIME_FORMAT;
    DiscTrack track;
    int64_t length = 0;
    if (const MCIERROR e = Track(from.track, track, length)) return e;
    if (!hasTo) to = Position{from.track, length};
    // The range must stay inside one track and not be empty. From 2:0:10 to 2:0:5, or to 3 after
    // from 2, is out of range.
    if (to.track != from.track || to.frames > length || from.frames >= to.frames) return MCIERR_OUTOFRANGE;

    // The previous play is halted with SUPERSEDED even when loading this track then fails.
    HaltPlayback(MCI_NOTIFY_SUPERSEDED);
    SDL_RWops* file = SDL_RWFromFile(track.path.c_str(), "rb");
    d.music = file ? Mix_LoadMUS_RW(file, 1) : nullptr;
    if (!d.music) return MCIERR_HARDWARE;
    uint64_t session = 0;
    {
        std::lock_guard<std::mutex> lock(AudioStateMutex());
        Playback& p = mci.playback;
        // A fresh Playback with the next session number; halting is cleared so that this play's
        // end counts.
        p = Playback{p.session + 1, true, false, notify, callback, d.id, static_cast<int>(from.track)};
        session = p.session;
    }
    const double start = static_cast<double>(from.frames) / kCdFramesPerSecond;
    if (Mix_FadeInMusicPos(d.music, 0, 0, start) != 0) {
        std::lock_guard<std::mutex> lock(AudioStateMutex());
        mci.playback.active = false;
        return MCIERR_HARDWARE;
    }
    // Milliseconds are rounded down, and the timer fires after to minus from.
    const int64_t fromMs = from.frames * 1000 / kCdFramesPerSecond;
    const int64_t toMs = to.frames * 1000 / kCdFramesPerSecond;
    // An end at the track's own length needs no timer, because MusicFinished reports it.
    if (to.frames < length) {
        // session travels in the void pointer as an integer; EndPositionReached only compares it.
        d.endTimer = SDL_AddTimer(static_cast<Uint32>(toMs - fromMs), EndPositionReached,
                                  reinterpret_cast<void*>(static_cast<uintptr_t>(session)));
    }
    AudioLog("mci play %u %ld %s %lld %lld", d.id, from.track, AudioLogQuoted(track.relative).c_str(),
             static_cast<long long>(fromMs), static_cast<long long>(toMs));
    return kSuccess;
}

MCIERROR Stop(const std::vector<std::string>& w) {
    if (!NamesDevice(w)) return MCIERR_INVALID_DEVICE_NAME;
    if (w.size() != 2) return MCIERR_UNRECOGNIZED_KEYWORD;
    HaltPlayback(MCI_NOTIFY_ABORTED);
    return kSuccess;
}

MCIERROR Run(const std::string& command, HWND callback, std::string& reply) {
    const std::vector<std::string> w = Words(command);
    if (w.empty()) return MCIERR_UNRECOGNIZED_COMMAND;
    if (Is(w[0], "open")) return w.size() < 2 ? MCIERR_MISSING_PARAMETER : Open(w);
    if (Is(w[0], "close")) return Close(w);
    if (Is(w[0], "set")) return Set(w);
    if (Is(w[0], "status")) return Status(w, reply);
    if (Is(w[0], "play")) return Play(w, callback);
    if (Is(w[0], "stop")) return Stop(w);
    return MCIERR_UNRECOGNIZED_COMMAND;
}

}  // namespace

MCIERROR mciSendStringA(const char* command, char* reply, UINT replyLength, HWND callback) {
    TouchAudioLog();
    Mci& mci = TheMci();
    // Held for the whole command, so commands run one at a time and the end timer never acts in
    // the middle of one.
    std::lock_guard<std::mutex> commands(mci.commands);
    const std::string text = command ? command : "";
    std::string answer;
    MCIERROR error = Run(text, callback, answer);
    if (error == kSuccess && reply && replyLength > 0) {
        // The reply needs room for the terminating zero: a five-character answer needs replyLength
        // 6 or more.
        if (answer.size() >= replyLength) {
            error = MCIERR_PARAM_OVERFLOW;
        } else {
            std::memcpy(reply, answer.c_str(), answer.size() + 1);
        }
    }
    // A failed command, overflow included, logs an empty reply.
    if (error != kSuccess) answer.clear();
    // The command is CP932 text and is converted to UTF-8 only for the log line.
    AudioLog("mci send %s %u %s", AudioLogQuoted(Cp932ToUtf8Lossy(text)).c_str(), error,
             AudioLogQuoted(answer).c_str());
    return error;
}
