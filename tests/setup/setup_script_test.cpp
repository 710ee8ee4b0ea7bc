#include "setup/setup_script.h"

#include <filesystem>

#include "tests/setup/script_fixture.h"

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

TEST(SetupScript, SourceFolderIsTheCurrentFolderWithItsDrive) {
    InFolder folder;
    RecordingWindow window;
    SetupScript script(window);
    char* cwd = getcwd(nullptr, 0);
    EXPECT_EQ(script.SourceFolder(), ViaZ(cwd));
    free(cwd);
}

}  // namespace
