// kovtool tda: list, print, extract and pack archive files.

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "media/archive/archive_file.h"
#include "platform/file.h"
#include "platform/text_coding.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/subcommand.h"

namespace {

constexpr const char* kUsage = "  kovtool tda list ARCHIVE\n"
                               "  kovtool tda cat ARCHIVE NAME\n"
                               "  kovtool tda extract ARCHIVE DIR\n"
                               "  kovtool tda pack [--from-utf8] DIR ARCHIVE\n";

// Opens an archive for reading entry by entry: its directory only.
int OpenDirectory(const std::string& path, ArchiveFile& archive) {
    std::string programPath;
    if (!ArgumentToCp932(path, programPath)) return kExitFailure;
    const int result = archive.Open(programPath);
    return result == ArchiveOk ? kExitOk : ReportFailure(path, ArchiveResultText(result));
}

// An entry's name as one piece of a line: UTF-8, with each control byte (a NUL among them) as
// \xNN.
std::string ShownName(std::string_view entryName) {
    std::string shown;
    for (const char c : Cp932ToUtf8Lossy(entryName)) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7F) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
            shown += escaped;
        } else {
            shown += c;
        }
    }
    return shown;
}

int ReportEntryFailure(const std::string& path, std::string_view entryName, int result) {
    return ReportFailure(path, ShownName(entryName) + ": " + ArchiveResultText(result));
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

struct EntrySize {
    std::string name;
    const ArchiveEntry* entry;
    int64_t size;
};

// Every entry of an opened archive with the size it unpacks to, found without keeping any
// (stored and run-length sizes are read, zlib data is inflated and counted), all of them
// within what an archive may hold; false with the failure reported.
bool MeasureEntries(const std::string& path, ArchiveFile& archive, std::vector<EntrySize>& sizes) {
    UnpackBudget pass(archive.DataLimit());
    for (auto pos = archive.FirstEntry(); !pos.AtEnd();) {
        EntrySize item{{}, nullptr, 0};
        item.entry = archive.NextEntry(pos, &item.name);
        const int measured = archive.MeasureEntry(item.name, pass, item.size);
        if (measured != ArchiveOk) {
            ReportEntryFailure(path, item.name, measured);
            return false;
        }
        sizes.push_back(std::move(item));
    }
    return true;
}

int List(const std::string& path) {
    ArchiveFile archive;
    if (int rc = OpenDirectory(path, archive)) return rc;
    std::vector<EntrySize> sizes;
    if (!MeasureEntries(path, archive, sizes)) return kExitFailure;
    for (const EntrySize& item : sizes) {
        std::printf("%s\t%lld\t%d\t%u\n", ShownName(item.name).c_str(), static_cast<long long>(item.size),
                    item.entry->storedSize, item.entry->flags);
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

// Every entry is measured (and every name checked) before anything is written, so an archive
// that cannot be extracted whole leaves no files; then the entries are unpacked one at a
// time, each freed once written.
int Extract(const std::string& path, const std::string& dir) {
    ArchiveFile archive;
    if (int rc = OpenDirectory(path, archive)) return rc;
    std::vector<EntrySize> sizes;
    for (auto pos = archive.FirstEntry(); !pos.AtEnd();) {
        std::string name;
        archive.NextEntry(pos, &name);
        if (SafeFileName(name).empty()) {
            return ReportFailure(path, "entry name " + ShownName(name) + " cannot be a file name");
        }
    }
    if (!MeasureEntries(path, archive, sizes)) return kExitFailure;
    if (mkdir(dir.c_str(), 0777) != 0 && errno != EEXIST) return ReportFailure(dir, std::strerror(errno));
    UnpackBudget pass(archive.DataLimit());
    for (const EntrySize& item : sizes) {
        const int loaded = archive.LoadEntryData(item.name, &pass);
        if (loaded != ArchiveOk) return ReportEntryFailure(path, item.name, loaded);
        const std::string target = dir + "/" + SafeFileName(item.name);
        SafeFileWriter out;
        const std::string_view bytes = item.entry->data.View();
        if (!out.BeginHost(target) || !out.Write(bytes.data(), bytes.size()) || !out.Commit()) {
            return ReportFailure(target, std::strerror(errno));
        }
        archive.UnloadEntry(item.name);
    }
    return kExitOk;
}

// Whether the bytes are well-formed UTF-8.
bool IsUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        const size_t length = b < 0x80             ? 1
                              : (b & 0xE0) == 0xC0 ? 2
                              : (b & 0xF0) == 0xE0 ? 3
                              : (b & 0xF8) == 0xF0 ? 4
                                                   : 0;
        if (length == 0 || i + length > bytes.size()) return false;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
        }
        i += length;
    }
    return true;
}

// UTF-8 text with a character beyond ASCII: code page 932 text of Japanese hardly ever is.
bool IsUtf8BeyondAscii(std::string_view bytes) {
    return IsUtf8(bytes) && std::any_of(bytes.begin(), bytes.end(), [](char c) { return (c & 0x80) != 0; });
}

// The first line (from 1) that the conversion refuses, converting line by line, with that
// line; 0 when every line converts.
int FirstRefusedLine(std::string_view text, bool (*convert)(std::string_view, std::string&), std::string& converted,
                     std::string_view& refused) {
    converted.clear();
    int line = 1;
    for (size_t start = 0;; ++line) {
        const size_t end = std::min(text.find('\n', start), text.size());
        std::string part;
        refused = text.substr(start, end - start);
        if (!convert(refused, part)) return line;
        converted += part;
        if (end == text.size()) return 0;
        converted += '\n';
        start = end + 1;
    }
}

// The first character of UTF-8 text that has no code page 932 form.
std::string FirstCharacterNotInCp932(std::string_view utf8) {
    std::string unused;
    for (size_t i = 0; i < utf8.size();) {
        size_t length = 1;
        while (i + length < utf8.size() && (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80) ++length;
        const std::string_view character = utf8.substr(i, length);
        if (!Utf8ToCp932(character, unused)) return std::string(character);
        i += length;
    }
    return {};
}

// The label a UTF-8 file holds, in code page 932, without the file's final line end (a line
// feed in a label is a line break on screen); false with the failure reported.
bool LabelFromUtf8(const std::string& file, std::string& bytes) {
    std::string_view text = bytes;
    if (!text.empty() && text.back() == '\n') text.remove_suffix(1);
    std::string converted;
    std::string_view refused;
    if (const int line = FirstRefusedLine(text, Utf8ToCp932, converted, refused)) {
        const std::string where = "line " + std::to_string(line);
        if (!IsUtf8(refused)) {
            ReportFailure(file, where + " is not UTF-8 text");
        } else {
            ReportFailure(
                file, where + " holds " + FirstCharacterNotInCp932(refused) + ", which code page 932 does not have");
        }
        return false;
    }
    bytes = converted;
    return true;
}

// A script label that is not code page 932 shows as stray characters in the game and the
// tool: the packing goes on, with a warning.
void WarnAboutLabelText(const std::string& file, const std::string& bytes) {
    std::string unused;
    std::string_view refused;
    if (IsUtf8BeyondAscii(bytes)) {
        std::fprintf(stderr,
                     "kovtool: %s: warning: UTF-8 text, but a script label is code page 932 (pack it with "
                     "--from-utf8)\n",
                     file.c_str());
    } else if (const int line = FirstRefusedLine(bytes, Cp932ToUtf8, unused, refused)) {
        std::fprintf(stderr, "kovtool: %s: warning: line %d is not code page 932 text\n", file.c_str(), line);
    }
}

bool NamesScriptArchive(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return strcasecmp(path.c_str() + (slash == std::string::npos ? 0 : slash + 1), "Script.TDA") == 0;
}

// Every regular file directly in DIR becomes an entry of its name. With fromUtf8 each is a
// UTF-8 label converted to code page 932 (a file that cannot be is an error, and nothing is
// written); into an archive named Script.TDA a file that is not code page 932 is warned of.
int Pack(const std::string& dir, const std::string& path, bool fromUtf8) {
    std::string programPath;
    if (!ArgumentToCp932(path, programPath)) return kExitFailure;
    DIR* d = opendir(dir.c_str());
    if (!d) return ReportFailure(dir, std::strerror(errno));
    std::vector<std::string> names;
    while (dirent* e = readdir(d)) {
        struct stat st {};
        const std::string full = dir + "/" + e->d_name;
        if (stat(full.c_str(), &st) == 0 && S_ISREG(st.st_mode)) names.emplace_back(e->d_name);
    }
    closedir(d);
    std::sort(names.begin(), names.end());
    const bool scriptArchive = NamesScriptArchive(path);
    bool refused = false;
    ArchiveFile archive;
    for (const std::string& fileName : names) {
        std::string entryName, bytes;
        if (!ArgumentToCp932(fileName, entryName)) return kExitFailure;
        File in;
        const std::string full = dir + "/" + fileName;
        if (!in.OpenHost(full, File::Mode::Read)) return ReportFailure(full, std::strerror(errno));
        const int64_t length = in.Length();
        if (length < 0 || length > kMaxEntrySize) return ReportFailure(full, "too large for an archive entry");
        bytes.resize(static_cast<size_t>(length));
        if (!in.ReadExact(bytes.data(), bytes.size())) return ReportFailure(full, "read failed");
        if (fromUtf8) {
            if (!LabelFromUtf8(full, bytes)) {
                refused = true;
                continue;
            }
        } else if (scriptArchive) {
            WarnAboutLabelText(full, bytes);
        }
        if (archive.DataBytes() + static_cast<int64_t>(bytes.size()) > archive.DataLimit()) {
            return ReportFailure(full, "would take the archive past the 1 GiB an archive may hold");
        }
        if (!archive.WriteString(entryName, bytes)) return ReportFailure(full, "out of memory");
    }
    if (refused) return kExitFailure;
    const int saved = archive.Save(programPath);
    return saved == ArchiveOk ? kExitOk : ReportFailure(path, ArchiveResultText(saved));
}

int TdaMain(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "list") return List(args[1]);
    if (args.size() == 3 && args[0] == "cat") return Cat(args[1], args[2]);
    if (args.size() == 3 && args[0] == "extract") return Extract(args[1], args[2]);
    if (args.size() == 3 && args[0] == "pack") return Pack(args[1], args[2], false);
    if (args.size() == 4 && args[0] == "pack" && args[1] == "--from-utf8") return Pack(args[2], args[3], true);
    return ReportUsage("tda");
}

}  // namespace

KOVTOOL_SUBCOMMAND("tda", kUsage, TdaMain);
