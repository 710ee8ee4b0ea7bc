#pragma once
// The media control interface's string commands for CD audio, over SDL_mixer's music.
// The drive's folder is the disc (see music_disc.h); track N is its TrackNN file.
//
// Commands understood (keywords in any letter case; anything else is an MCI error):
//   open cdaudio[!X:] alias NAME       close NAME        stop NAME
//   set NAME time format tmsf          status NAME length track N   (reply "mm:ss:ff")
//   play NAME [from T[:M[:S[:F]]]] [to T[:M[:S[:F]]]] [notify]      (one track, tmsf)
// With notify, MM_MCINOTIFY (wParam the flags, lParam the device id) is posted to the
// callback window when the play ends: MCI_NOTIFY_SUCCESSFUL when the track reached its end
// by itself, MCI_NOTIFY_SUPERSEDED when another play replaced it, MCI_NOTIFY_ABORTED when
// stop or close halted it.

#include "platform/win_types.h"

using MCIERROR = DWORD;
using MCIDEVICEID = UINT;

inline constexpr MCIERROR MCIERR_UNRECOGNIZED_KEYWORD = 259;
inline constexpr MCIERROR MCIERR_UNRECOGNIZED_COMMAND = 261;
inline constexpr MCIERROR MCIERR_HARDWARE = 262;
inline constexpr MCIERROR MCIERR_INVALID_DEVICE_NAME = 263;
inline constexpr MCIERROR MCIERR_DEVICE_OPEN = 265;
inline constexpr MCIERROR MCIERR_CANNOT_LOAD_DRIVER = 266;
inline constexpr MCIERROR MCIERR_PARAM_OVERFLOW = 268;
inline constexpr MCIERROR MCIERR_BAD_INTEGER = 270;
inline constexpr MCIERROR MCIERR_MISSING_PARAMETER = 273;
inline constexpr MCIERROR MCIERR_DEVICE_NOT_READY = 276;
inline constexpr MCIERROR MCIERR_OUTOFRANGE = 282;
inline constexpr MCIERROR MCIERR_DUPLICATE_ALIAS = 289;
inline constexpr MCIERROR MCIERR_BAD_TIME_FORMAT = 293;

inline constexpr WPARAM MCI_NOTIFY_SUCCESSFUL = 0x0001;
inline constexpr WPARAM MCI_NOTIFY_SUPERSEDED = 0x0002;
inline constexpr WPARAM MCI_NOTIFY_ABORTED = 0x0004;

// Runs one command. The reply (when the command has one and a buffer is given) is copied
// with its terminator; on an error the buffer is left as it was.
MCIERROR mciSendStringA(const char* command, char* reply, UINT replyLength, HWND callback);
