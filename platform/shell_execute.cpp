/*
 * Carries out the shell's "open": ShellExecuteA checks the operation, maps the file and the
 * optional working folder to host paths and checks that they exist, then hands the request to the
 * recorder or spawns the opener. The recorder is a function-local static that SetShellOpenRecorder
 * swaps. The file is checked first, so a missing file reports SE_ERR_FNF even when the folder is
 * also wrong.
 */
#include "platform/shell_execute.h"

#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/host_path.h"

extern char** environ;

namespace {

ShellOpenRecorder& Recorder() {
    static ShellOpenRecorder recorder;
    return recorder;
}

HINSTANCE Result(intptr_t code) { return reinterpret_cast<HINSTANCE>(code); }

// The opener would take a relative name starting with "-" for an option.
std::string AbsoluteHostPath(const std::string& host) {
    if (!host.empty() && host[0] == '/') return host;
    std::vector<char> cwd(4096);
    // A current folder that getcwd cannot report, one longer than 4096 bytes included, gives an
    // empty path, which ShellExecuteA reports as SE_ERR_FNF.
    if (::getcwd(cwd.data(), cwd.size()) == nullptr) return {};
    return std::string(cwd.data()) + "/" + host;
}

bool Exists(const std::string& host, bool wantDirectory) {
    struct stat st {};
    return ::stat(host.c_str(), &st) == 0 && (!wantDirectory || S_ISDIR(st.st_mode));
}

intptr_t StartOpener(const ShellOpenRequest& request) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (!request.hostDirectory.empty()) posix_spawn_file_actions_addchdir_np(&actions, request.hostDirectory.c_str());
    std::string program = "xdg-open";
    std::string argument = request.hostFile;
    char* argv[] = {program.data(), argument.data(), nullptr};
    pid_t pid = -1;
    // posix_spawnp looks xdg-open up on PATH and passes the path as one argument; only a failure
    // to start gives SE_ERR_NOASSOC.
    const int rc = posix_spawnp(&pid, "xdg-open", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? 42 : SE_ERR_NOASSOC;
}

}  // namespace

HINSTANCE ShellExecuteA(HWND, const char* operation, const char* file, const char*, const char* directory, INT) {
    if (operation == nullptr || std::strcmp(operation, "open") != 0) return Result(SE_ERR_NOASSOC);
    if (file == nullptr) return Result(SE_ERR_FNF);
    ShellOpenRequest request;
    request.file = file;
    request.directory = directory ? directory : "";
    const std::string host = HostPath(request.file);
    request.hostFile = host.empty() ? std::string() : AbsoluteHostPath(host);
    if (request.hostFile.empty() || !Exists(request.hostFile, false)) return Result(SE_ERR_FNF);
    if (!request.directory.empty()) {
        request.hostDirectory = HostPath(request.directory);
        if (request.hostDirectory.empty() || !Exists(request.hostDirectory, true)) return Result(SE_ERR_PNF);
    }
    // The recorder replaces the spawn, and 42, being above 32, reads as success.
    if (Recorder()) {
        Recorder()(request);
        return Result(42);
    }
    return Result(StartOpener(request));
}

ShellOpenRecorder SetShellOpenRecorder(ShellOpenRecorder recorder) {
    return std::exchange(Recorder(), std::move(recorder));
}
