/*
 * Implements the test helpers: a temporary folder, a working directory and an environment variable
 * that their destructors restore or remove, and ChildProgram, which starts a program with
 * posix_spawnp in a process group of its own, with standard input, output and error sent to files
 * in a private TempDir. Wait polls Ended with growing naps until the child is reaped or its
 * deadline passes. At the deadline it kills the whole group and fails the test. Reap records the
 * exit code and reads the output files. RunProgram, WaitUntil and the path and file helpers share
 * the same monotonic clock and file reads.
 */
#include "tests/support/test_support.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

TempDir::TempDir() {
    const char* base = std::getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp; mkdtemp rewrites the six X's in place, which is
    // why a writable pattern.data() is passed.
    std::string pattern = std::string(base && *base ? base : "/tmp") + "/kovtest.XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::filesystem::remove_all(path_, ec);
}

ScopedWorkDir::ScopedWorkDir() {
    char buffer[4096];
    // A current directory longer than the buffer leaves previous_ empty, and the destructor then
    // skips the return.
    if (getcwd(buffer, sizeof buffer)) previous_ = buffer;
    // dir_ is a member and so is constructed before this body runs; its folder already exists
    // here.
    if (chdir(dir_.Path().c_str()) != 0) throw std::runtime_error("cannot enter " + dir_.Path());
}

ScopedWorkDir::~ScopedWorkDir() {
    if (!previous_.empty() && chdir(previous_.c_str()) != 0) previous_.clear();
}

ScopedEnv::ScopedEnv(const char* name, const std::string& value) : name_(name) {
    // previous_ stays nullopt when the variable was unset, which tells the destructor to unset it
    // rather than restore a value.
    if (const char* old = std::getenv(name)) previous_ = old;
    setenv(name, value.c_str(), 1);
}

ScopedEnv::~ScopedEnv() {
    if (previous_) {
        setenv(name_.c_str(), previous_->c_str(), 1);
    } else {
        unsetenv(name_.c_str());
    }
}

namespace {

long long MonotonicMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    // Whole milliseconds from an arbitrary start, e.g. 3 s and 250,000,000 ns give 3250.
    return static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

// Polling naps that start short (most programs end at once) and grow to 5 ms.
class Backoff {
public:
    void Nap() {
        timespec pause{0, nanoseconds_};
        nanosleep(&pause, nullptr);
        // Naps go 0.1, 0.2, 0.4, 0.8, 1.6 and 3.2 ms, then stay at the 5 ms cap.
        nanoseconds_ = std::min<long>(nanoseconds_ * 2, 5'000'000);
    }

private:
    long nanoseconds_ = 100'000;
};

std::string CommandText(const std::vector<std::string>& argv) {
    std::string text;
    for (const std::string& a : argv) text += (text.empty() ? "" : " ") + a;
    return text;
}

std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extraEnv) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    for (const std::string& extra : extraEnv) {
        // name keeps the '=', so FOO=1 removes an inherited FOO=... but not FOOBAR=...; an entry
        // without '=' makes find return npos, npos + 1 wraps to 0, and the empty prefix then
        // matches every entry so far.
        const std::string name = extra.substr(0, extra.find('=') + 1);
        // Each extra entry removes earlier matches before it is appended, so a later entry of the
        // same name wins.
        std::erase_if(env, [&](const std::string& v) { return v.rfind(name, 0) == 0; });
        env.push_back(extra);
    }
    return env;
}

// The pointers borrow the strings' buffers, so the strings must outlive them and must not be
// resized; the trailing null ends the argv or envp array.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

ChildProgram::ChildProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv,
                           const std::string& workDir, const std::string& input, int deadlineSeconds)
    : command_(CommandText(argv)), deadlineSeconds_(deadlineSeconds) {
    // The deadline counts from construction, so time spent before Wait is called counts toward it.
    deadlineMs_ = MonotonicMs() + static_cast<long long>(deadlineSeconds) * 1000;
    // Set before the early returns, so a program that never started is neither killed nor waited
    // on, and Wait returns result_ at once with exitCode -1.
    ended_ = true;  // until it runs
    if (argv.empty() || !WriteFileBytes(files_.File("in"), input)) {
        result_.err = "nothing to run, or its input cannot be written";
        return;
    }
    std::vector<std::string> env = ChildEnvironment(extraEnv);
    std::vector<std::string> args = argv;
    // args is a copy because posix_spawnp needs non-const char* and argv is const.
    std::vector<char*> envp = Pointers(env), argp = Pointers(args);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, files_.File("in").c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, files_.File("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, files_.File("err").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // File actions run in order in the child, so the three opens happen before this chdir.
    if (!workDir.empty()) posix_spawn_file_actions_addchdir_np(&actions, workDir.c_str());
    // A group of its own, so that whatever it starts is killed with it; no signal blocked.
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Process group 0 makes the child's pid its group id, which kill(-pid_) in Wait and the
    // destructor then targets.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
    posix_spawnattr_setpgroup(&attributes, 0);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    pid_t pid = -1;
    // posix_spawnp returns an error number rather than setting errno, and it looks argp[0] up on
    // PATH.
    const int rc = posix_spawnp(&pid, argp[0], &actions, &attributes, argp.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        result_.err = std::string("spawn failed: ") + std::strerror(rc);
        return;
    }
    pid_ = pid;
    ended_ = false;
}

ChildProgram::~ChildProgram() {
    if (ended_) return;
    // A negative pid sends the signal to the whole group; the loop repeats waitpid only when it is
    // interrupted, so the child is reaped.
    kill(-pid_, SIGKILL);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

bool ChildProgram::Ended() {
    if (ended_) return true;
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs, so only a real reap changes ended_.
    if (waitpid(pid_, &status, WNOHANG) == pid_) Reap(status);
    return ended_;
}

void ChildProgram::Signal(int signal) {
    // Only the child's pid, not its group, unlike the kills at the deadline and in the destructor.
    if (!ended_) kill(pid_, signal);
}

ProgramResult ChildProgram::Wait() {
    Backoff backoff;
    // Once the deadline has passed, the kill and reap set ended_, so the timeout is reported once
    // and the loop ends.
    while (!Ended()) {
        if (MonotonicMs() < deadlineMs_) {
            backoff.Nap();
            continue;
        }
        kill(-pid_, SIGKILL);
        int status = 0;
        while (waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
        }
        Reap(status);
        result_.timedOut = true;
        // ADD_FAILURE fails the test but returns normally, so the caller still gets result_ with
        // timedOut set.
        ADD_FAILURE() << "`" << command_ << "` timed out after " << deadlineSeconds_
                      << " s\n--- its standard output ---\n"
                      << result_.out << "\n--- its standard error ---\n"
                      << result_.err;
    }
    return result_;
}

void ChildProgram::Reap(int status) {
    ended_ = true;
    if (WIFEXITED(status)) result_.exitCode = WEXITSTATUS(status);
    // E.g. SIGKILL (9) gives 137, as shells report it.
    if (WIFSIGNALED(status)) result_.exitCode = 128 + WTERMSIG(status);
    // The output files are read only after the child is reaped, when nothing writes to them any
    // more.
    ReadFileBytes(files_.File("out"), result_.out);
    ReadFileBytes(files_.File("err"), result_.err);
}

ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input,
                         const std::vector<std::string>& extraEnv, const std::string& workDir, int deadlineSeconds) {
    // The temporary lives to the end of the full expression, so Wait's result is copied out before
    // its TempDir is removed.
    return ChildProgram(argv, extraEnv, workDir, input, deadlineSeconds).Wait();
}

bool WaitUntil(const std::function<bool()>& condition, double seconds, const std::string& what) {
    // Fractional seconds are kept to the millisecond, e.g. 0.25 gives 250 ms.
    const long long deadline = MonotonicMs() + static_cast<long long>(seconds * 1000);
    Backoff backoff;
    // The condition is checked before the deadline, so one that already holds returns true even
    // with seconds 0.
    while (!condition()) {
        if (MonotonicMs() >= deadline) {
            ADD_FAILURE() << what << " did not happen within " << seconds << " s";
            return false;
        }
        backoff.Nap();
    }
    return true;
}

double MonotonicSeconds() { return static_cast<double>(MonotonicMs()) / 1000.0; }

std::string BuiltProgram(const std::string& name) {
    // The folders are tried in this order and the first executable file wins; "/" is the build
    // root itself.
    for (const char* sub : {"/tools/", "/game/", "/setup/", "/"}) {
        const std::string candidate = std::string(KOV_BINARY_DIR) + sub + name;
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    // Falls back to the root path even when it is not executable, so a later spawn reports the
    // missing program.
    return std::string(KOV_BINARY_DIR) + "/" + name;
}

std::string SourcePath(const std::string& relative) { return std::string(KOV_SOURCE_DIR) + "/" + relative; }

size_t FirstDifference(std::string_view a, std::string_view b) {
    const size_t common = std::min(a.size(), b.size());
    size_t at = 0;
    while (at < common && a[at] == b[at]) ++at;
    // E.g. "abc" and "abd" give 2, "ab" and "abc" give 2, and equal strings give npos.
    return at == common && a.size() == b.size() ? std::string::npos : at;
}

bool ReadFileBytes(const std::string& hostPath, std::string& out) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    // An empty file gives an empty out and still returns true; when the open fails, out is left
    // unchanged.
    out = s.str();
    return true;
}

bool WriteFileBytes(const std::string& hostPath, const std::string& bytes) {
    std::ofstream out(hostPath, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // The stream's state after the write tells whether both the open and the write succeeded.
    return static_cast<bool>(out);
}

std::string IconvToCp932(const std::string& utf8) {
    ProgramResult r = RunProgram({"iconv", "-f", "UTF-8", "-t", "CP932"}, utf8);
    if (r.exitCode != 0) throw std::runtime_error("iconv failed: " + r.err);
    return r.out;
}
