/*
 * Loads a script file into an archive, choosing by its first four bytes: the archive magic loads
 * it as an archive, and anything else, including a file under four bytes, is read as UTF-8 text,
 * converted to code page 932 and stored under the entry main.
 */
#include "tools/kovtool/script_files.h"

#include <cstring>

#include "media/archive/archive_format.h"
#include "platform/file.h"
#include "platform/text_coding.h"
#include "tools/kovtool/host_args.h"
#include "tools/kovtool/subcommand.h"

int LoadScript(const std::string& path, ArchiveFile& scripts) {
    std::string programPath;
    if (!ArgumentToCp932(path, programPath)) return kExitFailure;
    std::string bytes;
    if (!ReadWholeFile(programPath, bytes)) return ReportFailure(path, "cannot read the file");
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), kArchiveMagic, 4) == 0) {
        const int result = scripts.Load(programPath);
        return result == ArchiveOk ? kExitOk : ReportFailure(path, ArchiveResultText(result));
    }
    std::string text;
    if (!Utf8ToCp932(bytes, text)) return ReportFailure(path, "not UTF-8 text that code page 932 can hold");
    scripts.WriteString("main", text);
    return kExitOk;
}
