#pragma once
// The install script interpreter with the installer's commands: copies from the source
// folder into the install folder (asking before it overwrites a file), opening documents,
// reading the registry, appending to variables, the choices the dialog lists, the install
// folder, messages, the window title and the record archive of all variables.

#include <string>
#include <string_view>
#include <vector>

#include "setup/compiled_script.h"
#include "setup/setup_window.h"

class SetupScript : public CompiledScript {
public:
    struct ChoicePair {
        std::string text;
        std::string label;
    };

    // The source folder is the current folder.
    explicit SetupScript(SetupWindow& owner);

    const std::vector<ChoicePair>& Choices() const { return choices_; }
    const std::string& InstallFolder() const { return installFolder_; }
    void SetInstallFolder(std::string_view folder) { installFolder_ = std::string(folder); }
    const std::string& SourceFolder() const { return sourceFolder_; }

    // base, "\" unless base ends with it, and name; a name with a ":" stands alone.
    static std::string JoinPath(std::string_view base, std::string_view name);
    // Creates each missing folder along a folder path that ends with "\".
    static void CreateFolders(std::string_view folderPath);

    // Copies one file or the matches of a wildcard pattern (folders recursively) into a
    // destination folder: 1 copied, 0 some file skipped, 2 cancelled, -1 failed, and
    // CopyFailure says where and why. A copy fails at a path holding a NUL byte (it names
    // no file), at a name code page 932 cannot hold, and, before it makes anything, when a
    // wildcard copy's destination is its source folder or inside it.
    int CopyFiles(const std::string& source, const std::string& destination);
    // 1 copy, 0 skip, 2 cancel, -1 when the source is missing; asks only when target exists.
    int ConfirmOverwrite(const std::string& source, const std::string& target);
    bool CopyOne(const std::string& source, const std::string& target);
    // "PATH: REASON" of the last copy that failed.
    const std::string& CopyFailure() const { return copyFailure_; }

    // The errors shown since the last ClearFailures, one text each (a copy error with its
    // CopyFailure, the record not saved, a script that could not run on): they fail a run.
    const std::vector<std::string>& Failures() const { return failures_; }
    void ClearFailures() { failures_.clear(); }

protected:
    std::optional<std::string> ExtendedCommand(uint32_t code) override;
    void ReportRunError(const std::string& message) override;

private:
    std::optional<std::string> RunAddChoice();
    std::optional<std::string> RunSaveRecord();
    std::optional<std::string> RunOneText(uint32_t code);
    std::optional<std::string> RunRegRead();
    std::optional<std::string> RunAppend();
    std::optional<std::string> RunOpen();
    std::optional<std::string> RunCopy();
    // ConfirmOverwrite, then CopyOne when the answer is to copy.
    int CopyConfirmed(const std::string& source, const std::string& target);
    // Keeps the detail of a failed copy; -1.
    int CopyFailed(std::string detail);

    SetupWindow& owner_;
    std::string installFolder_;
    std::string sourceFolder_;
    std::vector<ChoicePair> choices_;
    std::string copyFailure_;
    std::vector<std::string> failures_;
};
