/*
 * Reads the realtime clock and converts it to a FILETIME count.
 */
#include "platform/file_time.h"

uint64_t CurrentFileTimeUtc() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return UnixTimeToFileTime(now.tv_sec, now.tv_nsec);
}
