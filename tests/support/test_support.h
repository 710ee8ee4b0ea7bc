#pragma once
// Helpers shared by the tests: temporary folders, running programs and tools we did not
// write (python3, convert, iconv), and the paths of the built programs.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A fresh folder under $TMPDIR, removed with everything in it at destruction.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A fresh folder that is the current directory while the object lives.
class ScopedWorkDir {
public:
    ScopedWorkDir();
    ~ScopedWorkDir();
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

    const std::string& Path() const { return dir_.Path(); }
    std::string File(const std::string& name) const { return dir_.File(name); }

private:
    TempDir dir_;
    std::string previous_;
};

// An environment variable set to a value while the object lives, then restored (or unset
// when it was not set before).
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::string& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> previous_;
};

struct ProgramResult {
    int exitCode = -1;  // 128 + signal number when killed by a signal
    std::string out;
    std::string err;
    bool timedOut = false;  // killed at its deadline (the test has failed already)
};

// How long a program run by a test may take unless the test says otherwise: far more
// than any of them needs on a loaded machine (the longest plays of the sanitizer build
// take two minutes when every core is busy), and inside CTest's limit.
inline constexpr int kProgramDeadlineSeconds = 240;

// A program started in a process group of its own, never through a shell: argv[0] is
// looked up on PATH, extra environment entries are "NAME=VALUE", workDir empty keeps the
// current folder, input is its standard input. Its output goes to files, so it never
// blocks on a full pipe while the test does something else. A program still running when
// the object goes is killed with its process group.
class ChildProgram {
public:
    ChildProgram(const std::vector<std::string>& argv, const std::vector<std::string>& extraEnv = {},
                 const std::string& workDir = "", const std::string& input = "",
                 int deadlineSeconds = kProgramDeadlineSeconds);
    ~ChildProgram();
    ChildProgram(const ChildProgram&) = delete;
    ChildProgram& operator=(const ChildProgram&) = delete;

    // False while it runs; reaps it once it has ended.
    bool Ended();
    // Sends a signal to the program itself.
    void Signal(int signal);
    // Waits until it ends. When the deadline (counted from the start) passes first, its
    // process group is killed and the test fails with "timed out after N s" and the
    // output so far.
    ProgramResult Wait();

private:
    void Reap(int status);

    TempDir files_;
    std::string command_;
    int deadlineSeconds_;
    long long deadlineMs_ = 0;  // on the monotonic clock
    int pid_ = -1;
    bool ended_ = false;
    ProgramResult result_;
};

// Runs a program to its end (see ChildProgram) and returns its exit code and output.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input = "",
                         const std::vector<std::string>& extraEnv = {}, const std::string& workDir = "",
                         int deadlineSeconds = kProgramDeadlineSeconds);

// Polls condition until it holds or the seconds have passed; false then, and the test
// fails naming what did not happen.
bool WaitUntil(const std::function<bool()>& condition, double seconds, const std::string& what);
// Seconds on the monotonic clock, for a deadline that several waits share.
double MonotonicSeconds();

// The path of a program built by this project ("kovtool", "kov", "setup").
std::string BuiltProgram(const std::string& name);
// A file under the source tree.
std::string SourcePath(const std::string& relative);

bool ReadFileBytes(const std::string& hostPath, std::string& out);
bool WriteFileBytes(const std::string& hostPath, const std::string& bytes);
// The offset of the first byte in which a and b differ (the shorter one's size when one is
// the other's start), or std::string::npos when they are the same.
size_t FirstDifference(std::string_view a, std::string_view b);

// A u8"..." literal as a byte string: source text stays UTF-8 there, while plain literals
// are compiled to code page 932.
inline std::string U8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// UTF-8 text in code page 932, as iconv (the system's, not ours) converts it.
std::string IconvToCp932(const std::string& utf8);
