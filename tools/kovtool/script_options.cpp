/*
 * Parses the run and layout options of the script subcommands and loads the script with a check of
 * its start labels. Each parser looks only at args[i], answers NotMine for a word it does not own
 * so the caller can try the next, and advances i onto a value it takes.
 */
#include "tools/kovtool/script_options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "media/archive/archive_format.h"
#include "platform/ddraw/ddraw.h"
#include "platform/file.h"
#include "platform/text_coding.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/subcommand.h"

namespace {

bool ParseNumber(const std::string& word, double& out) {
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    // Rejects an empty word, trailing text, infinity, NaN and negatives; "1e3" gives 1000.
    return !word.empty() && *end == '\0' && std::isfinite(out) && out >= 0.0;
}

bool ParseInteger(const std::string& word, long min, long max, long& out) {
    // Checked first because strtol on an empty word stops at its end and would pass as 0.
    if (word.empty()) return false;
    char* end = nullptr;
    // Cleared so that an overflow, which strtol reports through ERANGE, fails the check.
    errno = 0;
    out = std::strtol(word.c_str(), &end, 10);
    return *end == '\0' && errno == 0 && out >= min && out <= max;
}

// "a,b,..." with exactly count integers.
bool ParseIntegerList(const std::string& word, size_t count, long min, long max, long* out) {
    size_t start = 0;
    for (size_t n = 0; n < count; ++n) {
        // The last number takes the rest of the word, so extra numbers fail there: "640,480" with
        // count 2 gives 640 and 480, while "1,2,3" leaves "2,3" to ParseInteger and fails.
        const size_t comma = n + 1 < count ? word.find(',', start) : word.size();
        if (comma == std::string::npos || !ParseInteger(word.substr(start, comma - start), min, max, out[n])) {
            return false;
        }
        start = comma + 1;
    }
    return true;
}

}  // namespace

OptionParse ParseRunOption(const std::vector<std::string>& args, size_t& i, RunOptions& options) {
    const std::string& word = args[i];
    if (word != "--label" && word != "--budget" && word != "--runs") return OptionParse::NotMine;
    if (i + 1 >= args.size()) return OptionParse::Bad;
    const std::string& value = args[++i];
    double number = 0.0;
    if (word == "--label") {
        options.label = value;
    } else if (!ParseNumber(value, number)) {
        return OptionParse::Bad;
    } else if (word == "--budget") {
        options.budget = number;
    } else if (number == std::floor(number) && number <= 1e9) {
        options.runs = static_cast<long>(number);
    } else {
        return OptionParse::Bad;
    }
    return OptionParse::Taken;
}

OptionParse ParseLayoutOption(const std::vector<std::string>& args, size_t& i, LayoutOptions& options) {
    const std::string& word = args[i];
    if (word == "--no-mmx") {
        options.noMmx = true;
        return OptionParse::Taken;
    }
    if (word == "--no-cache") {
        options.noCache = true;
        return OptionParse::Taken;
    }
    if (word != "--size" && word != "--rect" && word != "--depth" && word != "--fill" && word != "--line-start") {
        return OptionParse::NotMine;
    }
    if (i + 1 >= args.size()) return OptionParse::Bad;
    const std::string& value = args[++i];
    long numbers[4] = {};
    if (word == "--size") {
        // Both sides must lie from 1 to kMaxSurfaceSide.
        if (!ParseIntegerList(value, 2, 1, kMaxSurfaceSide, numbers)) return OptionParse::Bad;
        options.width = static_cast<LONG>(numbers[0]);
        options.height = static_cast<LONG>(numbers[1]);
    } else if (word == "--rect") {
        if (!ParseIntegerList(value, 4, INT32_MIN, INT32_MAX, numbers)) return OptionParse::Bad;
        options.hasRect = true;
        options.rect = RECT{static_cast<LONG>(numbers[0]), static_cast<LONG>(numbers[1]), static_cast<LONG>(numbers[2]),
                            static_cast<LONG>(numbers[3])};
    } else if (word == "--depth") {
        // Only these exact words pass, so atoi cannot meet a malformed value.
        if (value != "8" && value != "15" && value != "16" && value != "24" && value != "32") return OptionParse::Bad;
        options.depth = std::atoi(value.c_str());
    } else if (word == "--fill") {
        char* end = nullptr;
        errno = 0;
        const unsigned long fill = std::strtoul(value.c_str(), &end, 16);
        // strtoul would accept a leading minus and negate the value, so it is refused by hand; the
        // upper bound matters where unsigned long is wider than 32 bits, and a 0x prefix is
        // accepted.
        if (value.empty() || *end != '\0' || errno != 0 || fill > 0xFFFFFFFFul || value[0] == '-')
            return OptionParse::Bad;
        options.fill = static_cast<uint32_t>(fill);
    } else if (value == "base" || value == "engine") {
        options.lineStart = value == "base" ? LineStartList::Base : LineStartList::Engine;
    } else {
        return OptionParse::Bad;
    }
    return OptionParse::Taken;
}

int LoadScript(const std::string& path, ArchiveFile& scripts, const std::string& startLabel) {
    // One label becomes a list of one; an empty one is skipped by the check below.
    return LoadScript(path, scripts, std::vector<std::string>{startLabel});
}

int LoadScript(const std::string& path, ArchiveFile& scripts, const std::vector<std::string>& startLabels) {
    std::string programPath;
    if (!ArgumentToCp932(path, programPath)) return kExitFailure;
    std::string bytes;
    if (!ReadWholeFile(programPath, bytes)) return ReportFailure(path, "cannot read the file");
    const bool archive = bytes.size() >= 4 && std::memcmp(bytes.data(), kArchiveMagic, 4) == 0;
    if (archive) {
        const int result = scripts.Load(programPath);
        if (result != ArchiveOk) return ReportFailure(path, ArchiveResultText(result));
    } else {
        std::string text;
        if (!Utf8ToCp932(bytes, text)) return ReportFailure(path, "not UTF-8 text that code page 932 can hold");
        scripts.WriteString("main", text);
    }
    for (const std::string& label : startLabels) {
        // Empty labels are not checked; with a text file only main exists, so --label intro fails
        // with the hint about main.
        if (label.empty() || scripts.FindEntry(label)) continue;
        return ReportFailure(
            path, "no label " + Cp932ToUtf8Lossy(label) + (archive ? "" : " (a text file is the label main)"));
    }
    return kExitOk;
}
