// CPU time of the game idle at its title: the built kov runs in a copy of the
// demonstration game folder on SDL's dummy drivers. After two seconds of start-up, its CPU
// time is read from /proc over five windows of four seconds; prints each as a percentage
// of one core and "cpu_percent kov_idle_at_title VALUE", the lowest, the window least
// disturbed by the rest of the machine (aim: at most 3). The game is then ended with
// SIGTERM and its exit code printed.

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr double kStartUpSeconds = 2.0;
constexpr double kWindowSeconds = 4.0;
constexpr int kWindows = 5;

double MonotonicSeconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

void SleepSeconds(double seconds) {
    timespec delay{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
    while (nanosleep(&delay, &delay) != 0) {
    }
}

// User plus system CPU seconds of a running process; negative when it cannot be read.
double CpuSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');
    if (end == std::string::npos) return -1.0;
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    // After the name: state is field 3; utime and stime are fields 14 and 15.
    for (int i = 3; i < 14 && fields >> field; ++i) {
    }
    long long user = 0, system = 0;
    if (!(fields >> user >> system)) return -1.0;
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

}  // namespace

int main() {
    char pattern[] = "/tmp/kovidle.XXXXXX";
    if (!mkdtemp(pattern)) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const fs::path folder = pattern;
    std::error_code error;
    for (const char* name : {"KOV.TDA", "Script.TDA", "Save.TDA"}) {
        fs::copy_file(fs::path(KOV_DEMO_GAME) / name, folder / name, error);
    }
    fs::create_directory(folder / "runtime", error);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    env.push_back("SDL_VIDEODRIVER=dummy");
    env.push_back("SDL_AUDIODRIVER=dummy");
    env.push_back("XDG_RUNTIME_DIR=" + (folder / "runtime").string());
    std::vector<char*> envp;
    for (std::string& v : env) envp.push_back(v.data());
    envp.push_back(nullptr);
    std::string program = KOV_PROGRAM;
    char* argv[] = {program.data(), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        std::fprintf(stderr, "kov cannot be started\n");
        return 1;
    }
    SleepSeconds(kStartUpSeconds);
    double lowest = 1e9;
    for (int window = 0; window < kWindows; ++window) {
        const double cpuStart = CpuSeconds(pid);
        const double wallStart = MonotonicSeconds();
        SleepSeconds(kWindowSeconds);
        const double cpuEnd = CpuSeconds(pid);
        if (cpuStart < 0 || cpuEnd < 0) {
            std::fprintf(stderr, "kov ended before it was measured\n");
            break;
        }
        const double percent = 100.0 * (cpuEnd - cpuStart) / (MonotonicSeconds() - wallStart);
        std::printf("window %d: %.2f%% of one core\n", window + 1, percent);
        lowest = std::min(lowest, percent);
    }
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    std::printf("exit code %d\n", WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    if (lowest < 1e9) std::printf("cpu_percent kov_idle_at_title %.2f\n", lowest);
    fs::remove_all(folder, error);
    return lowest < 1e9 ? 0 : 1;
}
