#include "tools/kovtool/script_files.h"

#include <cstdio>
#include <cstring>

#include "engine/script/script_value.h"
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

void PrintVariables(ArchiveFile& store) {
    for (auto pos = store.FirstEntry(); !pos.AtEnd();) {
        std::string name;
        store.NextEntry(pos, &name);
        ScriptValue value = ScriptValue::Reference(name);
        LoadVariable(store, value);
        const int type = value.type;
        const std::string& text = ValueToText(value);
        std::printf("%s\t%d\t%s\n", Cp932ToUtf8Lossy(name).c_str(), type, Cp932ToUtf8Lossy(text).c_str());
    }
}
