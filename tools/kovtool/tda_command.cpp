// kovtool tda: list, print, extract and pack archive files.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "media/archive/archive_file.h"
#include "platform/file.h"
#include "platform/text_coding.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/subcommand.h"

namespace {

constexpr const char* kUsage =
    "  kovtool tda list ARCHIVE\n"
    "  kovtool tda cat ARCHIVE NAME\n"
    "  kovtool tda extract ARCHIVE DIR\n"
    "  kovtool tda pack DIR ARCHIVE\n";

int LoadWhole(const std::string& path, ArchiveFile& archive) {
    std::string programPath;
    if (!ArgumentToCp932(path, programPath)) return kExitFailure;
    const int result = archive.Load(programPath);
    return result == ArchiveOk ? kExitOk : ReportFailure(path, ArchiveResultText(result));
}

// An entry's name as a file name, or empty when it could name another folder.
std::string SafeFileName(const std::string& entryName) {
    std::string name;
    if (!Cp932ToUtf8(entryName, name)) return {};
    if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos ||
        name.find('\0') != std::string::npos) {
        return {};
    }
    return name;
}

int List(const std::string& path) {
    ArchiveFile archive;
    if (int rc = LoadWhole(path, archive)) return rc;
    for (auto pos = archive.FirstEntry(); !pos.AtEnd();) {
        std::string name;
        const ArchiveEntry* entry = archive.NextEntry(pos, &name);
        std::printf("%s\t%d\t%d\t%u\n", Cp932ToUtf8Lossy(name).c_str(), std::max(entry->data.Size(), 0),
                    entry->storedSize, entry->flags);
    }
    return kExitOk;
}

int Cat(const std::string& path, const std::string& utf8Name) {
    std::string programPath, name;
    if (!ArgumentToCp932(path, programPath) || !ArgumentToCp932(utf8Name, name)) return kExitFailure;
    ArchiveFile archive;
    const int opened = archive.Open(programPath);
    if (opened != ArchiveOk) return ReportFailure(path, ArchiveResultText(opened));
    if (!archive.FindEntry(name)) return ReportFailure(path, "no entry " + utf8Name + " (result 6)");
    const int loaded = archive.LoadEntryData(name);
    if (loaded != ArchiveOk) return ReportFailure(path, utf8Name + ": " + ArchiveResultText(loaded));
    std::string bytes;
    archive.ReadString(name, bytes);
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) return ReportFailure("-", "write failed");
    return kExitOk;
}

int Extract(const std::string& path, const std::string& dir) {
    ArchiveFile archive;
    if (int rc = LoadWhole(path, archive)) return rc;
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return ReportFailure(dir, std::strerror(errno));
    for (auto pos = archive.FirstEntry(); !pos.AtEnd();) {
        std::string name;
        const ArchiveEntry* entry = archive.NextEntry(pos, &name);
        const std::string fileName = SafeFileName(name);
        if (fileName.empty()) {
            return ReportFailure(path, "entry name " + Cp932ToUtf8Lossy(name) + " cannot be a file name");
        }
        const std::string target = dir + "/" + fileName;
        SafeFileWriter out;
        const std::string_view bytes = entry->data.View();
        if (!out.BeginHost(target) || !out.Write(bytes.data(), bytes.size()) || !out.Commit()) {
            return ReportFailure(target, std::strerror(errno));
        }
    }
    return kExitOk;
}

int Pack(const std::string& dir, const std::string& path) {
    std::string programPath;
    if (!ArgumentToCp932(path, programPath)) return kExitFailure;
    DIR* d = opendir(dir.c_str());
    if (!d) return ReportFailure(dir, std::strerror(errno));
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        struct stat st{};
        const std::string full = dir + "/" + e->d_name;
        if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.emplace_back(e->d_name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    ArchiveFile archive;
    for (const std::string& fileName : names) {
        std::string entryName, bytes;
        if (!ArgumentToCp932(fileName, entryName)) return kExitFailure;
        File in;
        const std::string full = dir + "/" + fileName;
        if (!in.OpenHost(full, File::kRead)) return ReportFailure(full, std::strerror(errno));
        const int64_t length = in.Length();
        if (length < 0 || length > kMaxEntrySize) return ReportFailure(full, "too large for an archive entry");
        bytes.resize(static_cast<size_t>(length));
        if (!in.ReadExact(bytes.data(), bytes.size())) return ReportFailure(full, "read failed");
        if (!archive.WriteString(entryName, bytes)) return ReportFailure(full, "out of memory");
    }
    const int saved = archive.Save(programPath);
    return saved == ArchiveOk ? kExitOk : ReportFailure(path, ArchiveResultText(saved));
}

int TdaMain(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "list") return List(args[1]);
    if (args.size() == 3 && args[0] == "cat") return Cat(args[1], args[2]);
    if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
    if (args.size() == 3 && args[0] == "pack") return Pack(args[1], args[2]);
    return ReportUsage("tda");
}

}  // namespace

KOVTOOL_SUBCOMMAND("tda", kUsage, TdaMain);
