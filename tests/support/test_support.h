#pragma once
// Helpers shared by the tests: temporary folders, running programs and tools we did not
// write (python3, convert, iconv), and the paths of the built programs.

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
};

// Runs argv[0] (looked up on PATH) with the given standard input, never through a shell.
// Extra environment entries are "NAME=VALUE". workDir empty keeps the current folder.
ProgramResult RunProgram(const std::vector<std::string>& argv, const std::string& input = "",
                         const std::vector<std::string>& extraEnv = {}, const std::string& workDir = "");

// The path of a program built by this project ("kovtool", "kov", "setup").
std::string BuiltProgram(const std::string& name);
// A file under the source tree.
std::string SourcePath(const std::string& relative);

bool ReadFileBytes(const std::string& hostPath, std::string& out);
bool WriteFileBytes(const std::string& hostPath, const std::string& bytes);

// A u8"..." literal as a byte string: source text stays UTF-8 there, while plain literals
// are compiled to code page 932.
inline std::string U8(std::u8string_view text) { return std::string(text.begin(), text.end()); }

// UTF-8 text in code page 932, as iconv (the system's, not ours) converts it.
std::string IconvToCp932(const std::string& utf8);
