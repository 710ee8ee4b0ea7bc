/*
 * Writes one time-stamped line per event to the file named by KOV_AUDIO_LOG. TouchAudioLog opens
 * that file once per process through std::call_once, and every other entry point calls it first,
 * so fd and start are fixed before they are read. Each line is formatted in stack buffers and sent
 * with a single write under the writing mutex.
 */
#include "platform/audio/audio_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "platform/monotonic_clock.h"

namespace {

struct Log {
    std::once_flag opened;
    std::mutex writing;
    int fd = -1;
    int64_t start = 0;
};

Log& TheLog() {
    static Log log;
    return log;
}

}  // namespace

void TouchAudioLog() {
    Log& log = TheLog();
    std::call_once(log.opened, [&log] {
        const char* path = std::getenv("KOV_AUDIO_LOG");
        // An unset or empty variable leaves fd at -1, and every AudioLog call then returns at
        // once.
        if (!path || !*path) return;
        log.fd = open(path, O_WRONLY | O_CREAT | O_TRUNC | O_APPEND | O_CLOEXEC, 0666);
        log.start = MonotonicNanoseconds();
    });
}

bool AudioLogEnabled() {
    TouchAudioLog();
    return TheLog().fd >= 0;
}

void AudioLog(const char* format, ...) {
    TouchAudioLog();
    Log& log = TheLog();
    if (log.fd < 0) return;
    char event[2048];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(event, sizeof event, format, args);
    va_end(args);
    if (length < 0) return;
    std::lock_guard<std::mutex> lock(log.writing);
    const long long ms = (MonotonicNanoseconds() - log.start) / 1000000;
    char line[2200];
    const int total = std::snprintf(line, sizeof line, "%lld %s\n", ms, event);
    if (total <= 0) return;
    // On overflow snprintf returns the full length. A 3000-character line is cut to 2199 bytes,
    // and its last kept byte becomes the newline.
    const size_t bytes = static_cast<size_t>(total) < sizeof line ? static_cast<size_t>(total) : sizeof line - 1;
    if (bytes == sizeof line - 1) line[bytes - 1] = '\n';
    [[maybe_unused]] const ssize_t written = write(log.fd, line, bytes);
}

std::string AudioLogQuoted(std::string_view utf8) {
    std::string out = "\"";
    for (char c : utf8) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

std::string AudioLogResult(HRESULT result) {
    if (result == 0) return "0";
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
    return text;
}
