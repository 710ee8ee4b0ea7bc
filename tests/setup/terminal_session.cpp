/*
 * Runs a program with its standard streams on a pseudo-terminal and drives it from the master
 * side. The constructor spawns the child. WaitFor and WaitForExit pull its output into output_
 * through ReadSome, each under one deadline, and Type writes to the same master descriptor. seen_
 * lets each WaitFor search only past the previous match, and WaitForExit clears pid_ once the
 * child is reaped, so the destructor kills only a child that is still running.
 */
#include "tests/setup/terminal_session.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

#include "platform/monotonic_clock.h"

extern char** environ;

namespace {

// The cast comes before the multiplication: 30000 ms times 1000000 is 3e10 ns, too large for an
// int.
int64_t DeadlineIn(int timeoutMs) { return MonotonicNanoseconds() + static_cast<int64_t>(timeoutMs) * 1000000; }

// Clamped at 0 so poll gets 0 (return at once) rather than a negative timeout, which would wait
// without end.
int MillisecondsLeft(int64_t deadline) {
    const int64_t left = (deadline - MonotonicNanoseconds()) / 1000000;
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

TerminalSession::TerminalSession(const std::vector<std::string>& argv) {
    master_ = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // grantpt and unlockpt must succeed before the slave side can be opened; on any failure pid_
    // stays -1, so Started() is false.
    if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
    const char* slaveName = ptsname(master_);
    const int slave = slaveName ? open(slaveName, O_RDWR | O_NOCTTY | O_CLOEXEC) : -1;
    if (slave < 0) return;
    std::vector<std::string> argvCopy = argv;
    std::vector<char*> args;
    for (std::string& a : argvCopy) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    for (int fd = 0; fd <= 2; ++fd) posix_spawn_file_actions_adddup2(&actions, slave, fd);
    pid_t pid = -1;
    // The dup2 actions make the slave the child's fds 0, 1 and 2; argvCopy exists because
    // posix_spawnp takes non-const char pointers.
    if (posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ) == 0) pid_ = pid;
    posix_spawn_file_actions_destroy(&actions);
    // With the parent's copy closed, the child holds the only slave descriptors, so its exit makes
    // master reads fail.
    close(slave);
}

TerminalSession::~TerminalSession() {
    if (pid_ > 0) {
        kill(pid_, SIGKILL);
        // Reaped after the kill, retrying on EINTR, so no zombie is left behind.
        while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    if (master_ >= 0) close(master_);
}

bool TerminalSession::ReadSome(int timeoutMs) {
    pollfd fd{master_, POLLIN, 0};
    int ready = 0;
    while ((ready = poll(&fd, 1, timeoutMs)) < 0 && errno == EINTR) {
    }
    if (ready <= 0) return false;
    char buffer[4096];
    const ssize_t n = read(master_, buffer, sizeof buffer);
    // Once every copy of the terminal's other side is closed, reads fail with EIO.
    if (n <= 0) return false;
    output_.append(buffer, static_cast<size_t>(n));
    return true;
}

bool TerminalSession::WaitFor(std::string_view text, int timeoutMs) {
    if (!Started()) return false;
    const int64_t deadline = DeadlineIn(timeoutMs);
    for (;;) {
        // The search starts at seen_: with output "ok ok", two WaitFor("ok") calls match at 0 and
        // then 3, leaving seen_ at 2 and then 5.
        if (const size_t found = output_.find(text, seen_); found != std::string::npos) {
            seen_ = found + text.size();
            return true;
        }
        if (!ReadSome(MillisecondsLeft(deadline))) return false;
    }
}

void TerminalSession::Type(std::string_view line) {
    const std::string typed = std::string(line) + "\n";
    for (size_t written = 0; written < typed.size();) {
        const ssize_t n = write(master_, typed.data() + written, typed.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        written += static_cast<size_t>(n);
    }
}

int TerminalSession::WaitForExit(int timeoutMs) {
    if (!Started()) return -1;
    const int64_t deadline = DeadlineIn(timeoutMs);
    while (ReadSome(MillisecondsLeft(deadline))) {
    }
    for (;;) {
        int status = 0;
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) {
            pid_ = -1;
            // A death by signal reads as 128 plus the signal number, as shells report it: SIGKILL
            // gives 137.
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        if (done < 0 && errno != EINTR) return -1;
        if (MillisecondsLeft(deadline) == 0) return -1;
        // The output has ended, so the exit is near: wait for it in short polls.
        poll(nullptr, 0, 10);
    }
}
