/*
 * Runs the installer's script commands on top of CompiledScript: ExtendedCommand sends each code
 * to a Run method that reads its operands and acts through the owner window. Copies join source
 * paths to the source folder taken at construction and destination paths to the install folder,
 * and they go CopyFiles, CopyConfirmed, ConfirmOverwrite, CopyOne. Along that path they report 1,
 * 0, 2 or -1, while CopyFailed keeps the detail in copyFailure_. Errors that are shown are also
 * pushed to failures_, which the dialog clears before each choice it runs. A command's string
 * result becomes the statement's result, so the script can test "skip", "cancel" or an error text.
 */
#include "setup/setup_script.h"

#include <ctime>

#include "platform/file_find.h"
#include "platform/file_system.h"
#include "platform/host_path.h"
#include "platform/registry.h"
#include "platform/shell_execute.h"
#include "setup/command_codes.h"
#include "setup/dialog_texts.h"

namespace {

using namespace command_codes;

constexpr const char* kRecordName = "Quenfold.QAF";

// The first call returns the size with its terminating NUL. The second returns the length without
// it, and a length not below that size means the buffer was too small, so the result is empty.
std::string CurrentFolder() {
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    if (needed == 0) return {};
    std::string folder(needed, '\0');
    const DWORD length = GetCurrentDirectoryA(needed, folder.data());
    if (length == 0 || length >= needed) return {};
    folder.resize(length);
    return folder;
}

// The position of the first "\" at or after pos (a character boundary), or npos.
size_t FindBackslashFrom(std::string_view path, size_t pos) {
    // Steps by whole characters, so a double-byte character whose second byte equals "\" is not
    // taken for a separator.
    for (size_t i = pos; i < path.size(); i += Cp932CharLength(path, i)) {
        if (path[i] == '\\') return i;
    }
    return std::string_view::npos;
}

std::string NameAfterLastBackslash(std::string_view path) {
    const size_t slash = FindLastBackslash(path);
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool HasWildcard(std::string_view path) { return path.find_first_of("*?") != std::string_view::npos; }

// "time (size Bytes)\r\npath", the time in local time.
std::string DescribeFile(const FileStatus& status, const std::string& path) {
    // Stays empty when the time cannot be converted, so the description then starts with " (".
    char when[64] = "";
    tm local{};
    const time_t modified = status.modified;
    if (localtime_r(&modified, &local)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", &local);
    return std::string(when) + " (" + std::to_string(status.size) + " Bytes)\r\n" + path;
}

}  // namespace

SetupScript::SetupScript(SetupWindow& owner) : owner_(owner), sourceFolder_(CurrentFolder()) {}

std::string SetupScript::JoinPath(std::string_view base, std::string_view name) {
    // A name with a drive is already complete: JoinPath("C:\\A", "B") gives "C:\\A\\B", while
    // JoinPath("C:\\A", "D:\\x") gives "D:\\x".
    if (name.find(':') != std::string_view::npos) return std::string(name);
    std::string path(base);
    if (!EndsWithBackslash(path)) path += '\\';
    path += name;
    return path;
}

void SetupScript::CreateFolders(std::string_view folderPath) {
    size_t pos = 0;
    // The search starts after the leading "\\" of a network path or after the drive's ":\", so the
    // root is never created.
    if (folderPath.substr(0, 2) == "\\\\") {
        pos = 2;
    } else if (const size_t drive = folderPath.find(":\\"); drive != std::string_view::npos) {
        pos = drive + 2;
    }
    for (;;) {
        const size_t slash = FindBackslashFrom(folderPath, pos);
        // For "C:\\A\\B\\" it creates "C:\\A" and then "C:\\A\\B", and it stops at the end or at
        // an empty part such as "\\\\".
        if (slash == std::string_view::npos || slash == pos) return;
        const std::string folder(folderPath.substr(0, slash));
        FileStatus status;
        if (!GetFileStatus(folder, status)) {
            CreateDirectoryA(folder.c_str(), nullptr);
        } else if (!status.isDirectory) {
            // A file standing where a folder belongs ends the walk, and the copy into it then
            // fails.
            return;
        }
        pos = slash + 1;
    }
}

int SetupScript::CopyFiles(const std::string& source, const std::string& destination) {
    if (HoldsNul(source) || HoldsNul(destination)) return CopyFailed("a path holding a NUL byte names no file");
    if (!HasWildcard(source)) {
        // Without a wildcard the destination is a folder, and the file keeps its own name inside
        // it.
        CreateFolders(EndsWithBackslash(destination) ? destination : destination + "\\");
        return CopyConfirmed(source, JoinPath(destination, NameAfterLastBackslash(source)));
    }
    const size_t slash = FindLastBackslash(source);
    // A pattern with no folder part searches the current folder.
    const std::string folder = slash == std::string::npos ? "." : source.substr(0, slash);
    // Into the folder it copies from, or a folder inside it, the copy would copy what it
    // writes, deeper and deeper: it fails before it makes anything.
    if (IsSameOrInsideFolder(destination, folder)) {
        return CopyFailed(destination + ": the folder it copies into is inside the folder it copies, " + folder);
    }
    CreateFolders(EndsWithBackslash(destination) ? destination : destination + "\\");
    // Subfolders are searched with the same name pattern, so "src\\*.txt" also copies the ".txt"
    // files of every folder below src.
    const std::string namePattern = NameAfterLastBackslash(source);
    int overall = 1;
    CFileFind finder;
    for (BOOL more = finder.FindFile(source); more;) {
        // Moves to the next match and tells whether another follows, so the last match is still
        // handled once more is false.
        more = finder.FindNextFile();
        if (!finder.HasCp932Name()) {
            return CopyFailed(finder.GetFilePath() + ": its name has characters code page 932 lacks");
        }
        int result = 1;
        if (finder.IsDirectory()) {
            if (finder.IsDots()) continue;
            result =
                CopyFiles(JoinPath(finder.GetFilePath(), namePattern), JoinPath(destination, finder.GetFileName()));
        } else {
            result = CopyConfirmed(finder.GetFilePath(), JoinPath(destination, finder.GetFileName()));
        }
        // A skip is remembered while copying goes on. A cancel or a failure returns at once and
        // leaves later matches uncopied.
        if (result == 0) overall = 0;
        if (result == 2 || result == -1) return result;
    }
    return overall;
}

int SetupScript::CopyConfirmed(const std::string& source, const std::string& target) {
    const int answer = ConfirmOverwrite(source, target);
    // A missing source counts as a failure, not as a skip.
    if (answer == -1) return CopyFailed(source + ": not found");
    if (answer != 1) return answer;
    return CopyOne(source, target) ? 1 : CopyFailed(source + ": cannot be copied to " + target);
}

int SetupScript::CopyFailed(std::string detail) {
    copyFailure_ = std::move(detail);
    return -1;
}

int SetupScript::ConfirmOverwrite(const std::string& source, const std::string& target) {
    FileStatus sourceStatus, targetStatus;
    if (!GetFileStatus(source, sourceStatus)) return -1;
    if (!GetFileStatus(target, targetStatus)) return 1;
    OverwriteQuestion question;
    question.destination = DescribeFile(targetStatus, target);
    question.source = DescribeFile(sourceStatus, source);
    // Only a strictly newer target gets the stronger question; equal times get the same-name one.
    question.question = targetStatus.modified > sourceStatus.modified ? kNewerTargetQuestion : kSameNameQuestion;
    switch (owner_.AskOverwrite(question)) {
    case OverwriteAnswer::Ok: return 1;
    case OverwriteAnswer::Skip: return 0;
    // Cancel, and any other answer, stops the copy with 2.
    default: return 2;
    }
}

bool SetupScript::CopyOne(const std::string& source, const std::string& target) {
    const size_t slash = FindLastBackslash(target);
    // Passing the path with its last "\" lets CreateFolders make the target's own folder.
    if (slash != std::string::npos) CreateFolders(std::string_view(target).substr(0, slash + 1));
    // FALSE lets the copy replace an existing target, which ConfirmOverwrite has already allowed.
    return CopyFileA(source.c_str(), target.c_str(), FALSE) != FALSE;
}

// "Exit" and "Select" are the results that RunToSelect stops on. The other commands return nullopt
// unless they have something to tell the script.
std::optional<std::string> SetupScript::ExtendedCommand(uint32_t code) {
    switch (code) {
    case kExit: return std::string("Exit");
    case kSelect: return std::string("Select");
    case kAddChoice: return RunAddChoice();
    case kSaveRecord: return RunSaveRecord();
    case kSetInstallFolder:
    case kMessage:
    case kTitle: return RunOneText(code);
    case kRegRead: return RunRegRead();
    case kAppend: return RunAppend();
    case kOpen: return RunOpen();
    case kCopy: return RunCopy();
    default: return std::nullopt;
    }
}

// Recording the message as well as showing it makes a script that cannot run on fail the run.
void SetupScript::ReportRunError(const std::string& message) {
    owner_.ShowMessage(message, kDefaultCaption);
    failures_.push_back(message);
}

std::optional<std::string> SetupScript::RunAddChoice() {
    ChoicePair choice;
    // If either text cannot be read, nothing is added. The dialog lists only the choices present
    // when the script first selects.
    if (ReadAnyAsText(choice.text) == ReadStatus::Failed || ReadAnyAsText(choice.label) == ReadStatus::Failed) {
        return std::nullopt;
    }
    choices_.push_back(std::move(choice));
    return std::nullopt;
}

std::optional<std::string> SetupScript::RunSaveRecord() {
    // Without an install folder the record would land at the root of a drive.
    if (installFolder_.empty() || Variables().Save(JoinPath(installFolder_, kRecordName)) != ArchiveOk) {
        owner_.ShowMessage(kRecordSaveError, kDefaultCaption);
        failures_.emplace_back(kRecordSaveError);
        return std::string(kRecordSaveError);
    }
    return std::nullopt;
}

std::optional<std::string> SetupScript::RunOneText(uint32_t code) {
    std::string text;
    if (ReadAnyAsText(text) == ReadStatus::Failed) return std::nullopt;
    if (code == kSetInstallFolder) {
        installFolder_ = std::move(text);
    } else if (code == kMessage) {
        owner_.ShowMessage(text, kInformationCaption);
    } else {
        owner_.SetTitle(text);
    }
    return std::nullopt;
}

std::optional<std::string> SetupScript::RunRegRead() {
    std::string subKey, name;
    // The second operand names the variable that receives the value.
    if (ReadAnyAsText(subKey) == ReadStatus::Failed || ReadNameOrText(name) == ReadStatus::Failed) {
        return std::nullopt;
    }
    HKEY key = nullptr;
    RegOpenKeyA(HKEY_CURRENT_USER, "", &key);
    std::string value;
    LONG size = 0;
    // The first query gets only the size of the key's default value; the buffer is allocated only
    // when that size is above zero.
    if (RegQueryValueA(key, subKey.c_str(), nullptr, &size) == ERROR_SUCCESS && size > 0) {
        std::string buffer(static_cast<size_t>(size), '\0');
        // Using c_str keeps the value only up to its first NUL, which drops the terminator that
        // the size counts.
        if (RegQueryValueA(key, subKey.c_str(), buffer.data(), &size) == ERROR_SUCCESS) value = buffer.c_str();
    }
    // Runs even when the read failed, so a missing key leaves the variable empty.
    SetVariable(name, value);
    if (key) RegCloseKey(key);
    return std::nullopt;
}

std::optional<std::string> SetupScript::RunAppend() {
    std::string name, value;
    if (ReadNameOrText(name) == ReadStatus::Failed || ReadAnyAsText(value) == ReadStatus::Failed) {
        return std::nullopt;
    }
    // An unset variable starts as GetVariable gives it, and the value is added at its end.
    SetVariable(name, GetVariable(name) + value);
    return std::nullopt;
}

std::optional<std::string> SetupScript::RunOpen() {
    std::string file, folder;
    if (ReadAnyAsText(file) == ReadStatus::Failed || ReadAnyAsText(folder) == ReadStatus::Failed) {
        return std::nullopt;
    }
    // A folder of "%" is the install folder, and any other folder is taken from the source folder.
    const std::string workFolder = folder == "%" ? installFolder_ : JoinPath(sourceFolder_, folder);
    const std::string document = JoinPath(sourceFolder_, file);
    // The shell takes C strings: a path holding a NUL byte would open another file.
    if (HoldsNul(document) || HoldsNul(workFolder)) return std::nullopt;
    ShellExecuteA(nullptr, "open", document.c_str(), nullptr, workFolder.c_str(), SW_SHOW);
    return std::nullopt;
}

std::optional<std::string> SetupScript::RunCopy() {
    std::string source, destination;
    if (ReadAnyAsText(source) == ReadStatus::Failed || ReadAnyAsText(destination) == ReadStatus::Failed) {
        return std::nullopt;
    }
    // Without an install folder the destination would be the root of a drive.
    const bool rootless = installFolder_.empty() && destination.find(':') == std::string::npos;
    const int result = rootless ? CopyFailed("no install folder")
                                : CopyFiles(JoinPath(sourceFolder_, source), JoinPath(installFolder_, destination));
    // 1 gives no result, 0 gives "skip" and 2 gives "cancel". A failure shows the copy error and
    // stores it with the detail of where and why.
    switch (result) {
    case 0: return std::string("skip");
    case 1: return std::nullopt;
    case 2: return std::string("cancel");
    default:
        owner_.ShowMessage(kCopyError, kDefaultCaption);
        failures_.push_back(std::string(kCopyError) + " (" + copyFailure_ + ")");
        return std::string(kCopyError);
    }
}
