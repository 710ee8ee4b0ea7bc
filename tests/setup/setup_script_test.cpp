#include "setup/setup_script.h"

#include <filesystem>
#include <random>

#include "media/archive/archive_file.h"
#include "tests/setup/script_fixture.h"
#include "tests/support/crash_safety.h"

namespace {

TEST(SetupScript, JoinPath) {
    const char* const cases[][3] = {
        {"C:\\KOV", "a.txt", "C:\\KOV\\a.txt"},
        {"C:\\KOV\\", "a.txt", "C:\\KOV\\a.txt"},
        {"", "a.txt", "\\a.txt"},
        {"C:\\KOV", "D:\\x.txt", "D:\\x.txt"},
        {"C:\\KOV", "", "C:\\KOV\\"},
        // "表" ends with the byte 0x5C in code page 932 but is no backslash.
        {"C:\\表", "a.txt", "C:\\表\\a.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(SetupScript::JoinPath(c[0], c[1]), c[2]) << c[0] << " + " << c[1];
}

TEST(SetupScript, CreateFoldersWalksTheFolderPath) {
    TempDir dir;
    const std::string base = ViaZ(dir.Path());
    SetupScript::CreateFolders(base + "\\a\\表\\c\\");
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/a/" + Utf8(u8"表") + "/c"));
    // A file in the way ends the walk.
    ASSERT_TRUE(WriteFileBytes(dir.File("file"), "x"));
    SetupScript::CreateFolders(base + "\\file\\d\\");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() + "/file/d"));
    // A path without a drive starts with "\" and creates nothing.
    SetupScript::CreateFolders("\\nowhere-at-all\\");
    EXPECT_FALSE(std::filesystem::exists("/nowhere-at-all"));
}

// The record archive: killed at any moment of SaveRecord, the installer leaves the whole old
// record or the whole new one; on a full disk the save fails with its message and the old
// record stays.
TEST(SetupScript, AKilledOrFullRecordSaveKeepsAWholeRecord) {
    InFolder folder;
    Assemble(kDefines + "SaveRecord\nExit\n", folder.Dir().File("Quenfold.QSD"));
    TempDir installed;
    std::mt19937 rng(4);
    std::string notes[2];
    for (std::string& n : notes) {
        n.resize(300000);
        for (char& c : n) c = static_cast<char>('a' + rng() % 26);
    }
    RecordingWindow window;
    const auto save = [&](int i) {
        SetupScript script(window);
        script.SetInstallFolder(ViaZ(installed.Path()) + "\\");
        script.SetVariable("N", std::to_string(i % 2));
        script.SetVariable("Notes", notes[i % 2]);
        script.OpenScript("Quenfold.QSD");
        while (script.ExecuteStatement() != std::optional<std::string>("Exit")) {
        }
    };
    save(0);
    const std::string record = installed.File("Quenfold.QAF");
    const auto load = [&](std::string& n, std::string& text) {
        ArchiveFile back;
        return back.Load(ViaZ(record)) == ArchiveOk && back.ReadString("N", n) && back.ReadString("Notes", text);
    };
    KillWhileSaving(
        save,
        [&] {
            std::string n, text;
            ASSERT_TRUE(load(n, text));
            ASSERT_TRUE(n == "0" || n == "1") << n;
            EXPECT_TRUE(text == notes[n == "1"]);
        },
        30);

    std::string before;
    ASSERT_TRUE(ReadFileBytes(record, before));
    window.messages.clear();
    WithFileSizeLimit(4096, [&] {
        save(2);
        return true;
    });
    ASSERT_EQ(window.messages.size(), 1u);
    EXPECT_NE(window.messages[0].find("Quenfold.QAF"), std::string::npos) << window.messages[0];
    std::string after;
    ASSERT_TRUE(ReadFileBytes(record, after));
    EXPECT_TRUE(after == before);
}

TEST(SetupScript, SourceFolderIsTheCurrentFolderWithItsDrive) {
    InFolder folder;
    RecordingWindow window;
    SetupScript script(window);
    char* cwd = getcwd(nullptr, 0);
    EXPECT_EQ(script.SourceFolder(), ViaZ(cwd));
    free(cwd);
}

}  // namespace
