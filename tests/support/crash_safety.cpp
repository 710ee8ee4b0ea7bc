/*
 * Kills a forked saving child with SIGKILL at random points, and runs code under a lowered file
 * size limit. After each finished save the child writes one byte to a pipe; the parent reads a
 * random number of those bytes, waits a little longer, then kills it.
 */
#include "tests/support/crash_safety.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <random>

namespace {

constexpr int kReportDeadlineMs = 60'000;

// Reads one byte from fd within the deadline; false when none came.
bool ReadReport(int fd) {
    pollfd p{fd, POLLIN, 0};
    // Only a readable pipe gives 1; a timeout, an error, or a pipe closed with no byte all give
    // false.
    if (poll(&p, 1, kReportDeadlineMs) != 1) return false;
    char byte = 0;
    return read(fd, &byte, 1) == 1;
}

void SleepMicroseconds(long microseconds) {
    timespec delay{0, microseconds * 1000};
    // An interrupted nanosleep stores the time left in delay, so the loop sleeps only the
    // remainder.
    while (nanosleep(&delay, &delay) != 0) {
    }
}

}  // namespace

void KillWhileSaving(const std::function<void(int)>& save, const std::function<void()>& check, int kills) {
    std::mt19937 rng(20240607);
    int next = 0;
    for (int k = 0; k < kills; ++k) {
        int reports[2];
        ASSERT_EQ(pipe(reports), 0);
        const int first = next;
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(reports[0]);
            for (int i = first;; ++i) {
                save(i);
                const char done = 1;
                if (write(reports[1], &done, 1) != 1) _exit(1);
            }
        }
        close(reports[1]);
        const int saves = 1 + static_cast<int>(rng() % 3);
        bool reported = true;
        for (int s = 0; s < saves && reported; ++s) reported = ReadReport(reports[0]);
        // Somewhere in the save that follows (they take a few milliseconds).
        SleepMicroseconds(static_cast<long>(rng() % 3000));
        kill(child, SIGKILL);
        int status = 0;
        // Reaped even when no report came, so a failing assertion below leaves no child running.
        waitpid(child, &status, 0);
        close(reports[0]);
        ASSERT_TRUE(reported) << "the saving child reported no save";
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child ended on its own";
        // With first 0 and saves 2, saves 0 and 1 finished and 2 was likely underway; the next
        // child starts at 3.
        next += saves + 1;
        check();
        // An ASSERT inside check() returns only from check, so the fatal failure is looked for
        // here to stop the kills.
        if (::testing::Test::HasFatalFailure()) return;
    }
}

bool WithFileSizeLimit(off_t limitBytes, const std::function<bool()>& f) {
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limited = old;
    // Only the soft limit changes; the old limits and the old handler are put back after f
    // returns.
    limited.rlim_cur = static_cast<rlim_t>(limitBytes);
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool result = f();
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previousHandler);
    return result;
}
