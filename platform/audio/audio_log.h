#pragma once
// The audio log: with `KOV_AUDIO_LOG=FILE` every program using the audio stand-ins
// truncates FILE at its first audio call and then appends one UTF-8 line per event,
// "MS EVENT FIELDS" with MS the milliseconds since the log was opened. Each line is one
// write, serialised across threads, so the file is complete whenever the program stops.

#include <string>
#include <string_view>

#include "platform/win_types.h"

// Opens the log on the first call of a process (every audio entry point calls it).
void TouchAudioLog();
// True when the process writes an audio log (opening it on the first call).
bool AudioLogEnabled();
// Writes one line; the time stamp and the newline are added. Nothing without a log.
void AudioLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A UTF-8 field in double quotes, `"` and `\` escaped with `\`.
std::string AudioLogQuoted(std::string_view utf8);
// A result code: "0", or "0x" and eight upper-case hexadecimal digits.
std::string AudioLogResult(HRESULT result);
