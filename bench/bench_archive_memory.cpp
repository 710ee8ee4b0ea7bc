// Resident memory of archives loaded whole and kept, as the game keeps the entries it has
// read: every archive of the demonstration's game folder, and an archive of 3,000 text
// entries of 3 kB. Each is loaded in a process of its own, which prints the entry data
// held and how far the load grew its resident set: "memory NAME RESIDENT_KIB DATA_KIB".

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "media/archive/archive_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSmallEntries = 3000;
constexpr size_t kSmallEntrySize = 3000;

// The process's resident set in KiB, from /proc/self/statm.
long ResidentKib() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Text-like data from a small vocabulary.
std::string TextEntry(unsigned seed) {
    static const char* words[] = {"moon", "whistle", "calendar", "lesson", "map", "event", "night", "garden"};
    std::mt19937 rng(seed);
    std::string data;
    while (data.size() < kSmallEntrySize) {
        data += words[rng() % 8];
        data += " ,.\n"[rng() % 4];
        if (rng() % 16 == 0) data += std::to_string(rng() % 100000);
    }
    data.resize(kSmallEntrySize);
    return data;
}

// Loads the archives whole and keeps them: prints the line and gives 0 when all load.
int LoadAndMeasure(const char* name, char** paths, int count) {
    std::vector<std::unique_ptr<ArchiveFile>> archives;
    archives.reserve(static_cast<size_t>(count));
    const long before = ResidentKib();
    int64_t data = 0;
    for (int i = 0; i < count; ++i) {
        archives.push_back(std::make_unique<ArchiveFile>());
        if (archives.back()->Load(paths[i]) != ArchiveOk) {
            std::printf("%s: cannot load %s\n", name, paths[i]);
            return 1;
        }
        data += archives.back()->DataBytes();
    }
    std::printf("memory %s %ld %lld\n", name, ResidentKib() - before, static_cast<long long>(data >> 10));
    return 0;
}

// Runs this program again to load the archives, so that no block freed before (the making
// of the test archive) is reused and the resident set grows by what the load keeps.
void MeasureInNewProcess(const std::string& name, const std::vector<std::string>& paths) {
    std::vector<std::string> words = {"/proc/self/exe", "--load", name};
    words.insert(words.end(), paths.begin(), paths.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    std::fflush(stdout);
    const pid_t child = fork();
    if (child == 0) {
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    if (child > 0) waitpid(child, &status, 0);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::string(argv[1]) == "--load") return LoadAndMeasure(argv[2], argv + 3, argc - 3);
    std::vector<std::string> demo;
    for (const auto& file : fs::directory_iterator(KOV_DEMO_GAME)) {
        if (file.path().extension() == ".TDA") demo.push_back(file.path().string());
    }
    std::printf("%zu archives in %s\n", demo.size(), KOV_DEMO_GAME);
    MeasureInNewProcess("demo_archives_kib", demo);

    char dirTemplate[] = "/tmp/kovbench.XXXXXX";
    if (!mkdtemp(dirTemplate)) return 1;
    const std::string path = std::string(dirTemplate) + "/small.tda";
    {
        ArchiveFile archive;
        for (int i = 0; i < kSmallEntries; ++i) archive.WriteString("E" + std::to_string(i), TextEntry(i));
        if (archive.Save(path) != ArchiveOk) return 1;
    }
    MeasureInNewProcess("small_entries_kib", {path});
    std::remove(path.c_str());
    rmdir(dirTemplate);
    return 0;
}
