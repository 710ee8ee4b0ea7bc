// kov_fuzz: runs one fuzz entry point (fuzz/fuzz_target.h).
//
//   kov_fuzz TARGET            built for AFL++ (KOV_AFL): the inputs AFL++ sends, in its
//                              persistent loop; otherwise the bytes of standard input, once
//   kov_fuzz TARGET PATH...    every file of the paths (folders walked, in name order),
//                              each once: the regression run over a corpus
//   kov_fuzz --list            the names of the entry points
//
// Each input runs in a fresh scratch folder. In a corpus run an input that takes more than
// kSecondsPerInput of CPU time is reported by name and ends the run with 3; the run prints
// how many inputs it ran and the slowest.

#include <signal.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/fuzz_scratch.h"
#include "fuzz/fuzz_target.h"

#ifdef KOV_AFL_PERSISTENT
__AFL_FUZZ_INIT();
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kSecondsPerInput = 10;

// The input being run, for the CPU-time alarm's message.
char currentInput[4096];

void OnCpuTimeOver(int) {
    const char prefix[] = "kov_fuzz: over the CPU time of one input: ";
    [[maybe_unused]] ssize_t n = write(STDERR_FILENO, prefix, sizeof prefix - 1);
    n = write(STDERR_FILENO, currentInput, strnlen(currentInput, sizeof currentInput));
    n = write(STDERR_FILENO, "\n", 1);
    _exit(3);
}

void SetCpuAlarm(int seconds) {
    itimerval timer{};
    timer.it_value.tv_sec = seconds;
    setitimer(ITIMER_PROF, &timer, nullptr);
}

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int Usage() {
    std::fprintf(stderr, "usage: kov_fuzz TARGET [PATH...] | kov_fuzz --list\n");
    return 2;
}

// The files of the paths (each a file or a folder searched whole), sorted; false with the
// first path that holds none, since a corpus or seed folder left empty would test nothing.
bool CorpusFiles(const std::vector<std::string>& paths, std::vector<fs::path>& files, std::string& empty) {
    for (const std::string& path : paths) {
        const size_t before = files.size();
        std::error_code error;
        if (fs::is_regular_file(path, error)) {
            files.push_back(fs::absolute(path));
            continue;
        }
        for (fs::recursive_directory_iterator it(path, error), end; !error && it != end; it.increment(error)) {
            if (it->is_regular_file(error)) files.push_back(fs::absolute(it->path()));
        }
        if (files.size() == before) {
            empty = path;
            return false;
        }
    }
    std::sort(files.begin(), files.end());
    return true;
}

int RunCorpus(FuzzEntry entry, const std::vector<fs::path>& files) {
    signal(SIGPROF, OnCpuTimeOver);
    double slowest = 0.0;
    std::string slowestName;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        const std::string input((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::snprintf(currentInput, sizeof currentInput, "%s", file.c_str());
        ClearFuzzScratch();
        const double start = CpuSeconds();
        SetCpuAlarm(kSecondsPerInput);
        entry(input);
        SetCpuAlarm(0);
        const double seconds = CpuSeconds() - start;
        if (seconds >= slowest) {
            slowest = seconds;
            slowestName = file.string();
        }
    }
    std::printf("%zu inputs; slowest %.3f s CPU: %s\n", files.size(), slowest, slowestName.c_str());
    return 0;
}

}  // namespace

// Outside the anonymous namespace: the AFL++ macros declare the runtime's functions where
// they are used, and there they would lose their external names.
int RunStandardInput(FuzzEntry entry) {
#ifdef KOV_AFL_PERSISTENT
    __AFL_INIT();
    const unsigned char* buffer = __AFL_FUZZ_TESTCASE_BUF;
    while (__AFL_LOOP(10000)) {
        // AFL++'s macro keeps read()'s signed result in its unsigned length itself.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
        const size_t length = __AFL_FUZZ_TESTCASE_LEN;
#pragma GCC diagnostic pop
        ClearFuzzScratch();
        entry(std::string_view(reinterpret_cast<const char*>(buffer), length));
    }
    // The scratch folder is the fork server's, shared by the next process it starts.
    _exit(0);
#else
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    ClearFuzzScratch();
    entry(input);
#endif
    return 0;
}

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--list") == 0) {
        for (const FuzzTarget& target : FuzzTargets()) std::printf("%s\n", target.name);
        return 0;
    }
    if (argc < 2) return Usage();
    const FuzzEntry entry = FindFuzzTarget(argv[1]);
    if (!entry) return Usage();
    const std::vector<std::string> paths(argv + 2, argv + argc);
    std::vector<fs::path> files;
    if (std::string empty; !CorpusFiles(paths, files, empty)) {
        std::fprintf(stderr, "kov_fuzz: %s holds no inputs\n", empty.c_str());
        return 2;
    }
    if (!EnterFuzzScratch()) return 1;
    const int result = paths.empty() ? RunStandardInput(entry) : RunCorpus(entry, files);
    LeaveFuzzScratch();
    return result;
}
