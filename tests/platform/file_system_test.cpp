/*
 * Tests the program-facing file functions against real host files, with host paths put into
 * program form by ViaZ. CopyFileA is checked for leaving a whole old or new target when it is
 * killed or cut off by a size limit. It is also checked for keeping bytes and modification time,
 * and for refusing a missing or folder source. Further checks cover the C: drive folder under
 * XDG_DATA_HOME, the current directory in program form, folder containment, and free space
 * compared with statvfs.
 */
#include "platform/file_system.h"

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "platform/host_path.h"
#include "tests/support/crash_safety.h"
#include "tests/support/file_system_paths.h"
#include "tests/support/test_support.h"

namespace {

// The installer's copies: killed at any moment of a copy, the target is the whole old file
// or the whole new one; on a full disk the copy fails and the old file stays.
TEST(FileSystem, AKilledOrFullCopyLeavesAWholeTarget) {
    TempDir dir;
    std::mt19937 rng(3);
    std::string contents[2];
    for (int k = 0; k < 2; ++k) {
        // Two 1 MiB sources of different random bytes, so any mix of them in the target is seen.
        contents[k].resize(1 << 20);
        for (char& c : contents[k]) c = static_cast<char>(rng());
        ASSERT_TRUE(WriteFileBytes(dir.File("source" + std::to_string(k)), contents[k]));
    }
    const std::string target = ViaZ(dir.File("target"));
    const auto copy = [&](int i) {
        // The source alternates with i, so successive copies write different contents over the
        // target.
        CopyFileA(ViaZ(dir.File("source" + std::to_string(i % 2))).c_str(), target.c_str(), FALSE);
    };
    // A whole first copy is made before any copy is killed.
    copy(0);
    KillWhileSaving(
        copy,
        [&] {
            std::string bytes;
            ASSERT_TRUE(ReadFileBytes(dir.File("target"), bytes));
            EXPECT_TRUE(bytes == contents[0] || bytes == contents[1]) << "a whole copy of one of the sources";
        },
        40);

    std::string before;
    ASSERT_TRUE(ReadFileBytes(dir.File("target"), before));
    // Picks the source whose bytes differ from what the target now holds, so a partial write would
    // show.
    const int other = before == contents[0] ? 1 : 0;
    // 65536 bytes is far below the 1 MiB source, so the copy must fail, and the comparison below
    // shows the target untouched.
    EXPECT_FALSE(WithFileSizeLimit(65536, [&] {
        return CopyFileA(ViaZ(dir.File("source" + std::to_string(other))).c_str(), target.c_str(), FALSE) != FALSE;
    }));
    std::string after;
    ASSERT_TRUE(ReadFileBytes(dir.File("target"), after));
    EXPECT_TRUE(after == before);
}

TEST(FileSystem, CopyFileKeepsContentsAndModificationTime) {
    TempDir dir;
    // Nine bytes including a NUL and 0xFF; the length is given so the string does not stop at the
    // NUL.
    ASSERT_TRUE(WriteFileBytes(dir.File("src.bin"), std::string("\0\1binary\xFF", 9)));
    ASSERT_EQ(RunProgram({"touch", "-d", "@1600000000", dir.File("src.bin")}).exitCode, 0);
    ASSERT_TRUE(WriteFileBytes(dir.File("dst.bin"), "old"));
    // The source is named in upper case though stored in lower case, so the lookup ignores case;
    // with the last argument TRUE, an existing target makes the copy fail.
    EXPECT_FALSE(CopyFileA(ViaZ(dir.File("SRC.BIN")).c_str(), ViaZ(dir.File("dst.bin")).c_str(), TRUE));
    ASSERT_TRUE(CopyFileA(ViaZ(dir.File("SRC.BIN")).c_str(), ViaZ(dir.File("dst.bin")).c_str(), FALSE));
    std::string bytes;
    ASSERT_TRUE(ReadFileBytes(dir.File("dst.bin"), bytes));
    EXPECT_EQ(bytes, std::string("\0\1binary\xFF", 9));
    FileStatus status;
    ASSERT_TRUE(GetFileStatus(ViaZ(dir.File("dst.bin")), status));
    EXPECT_EQ(status.modified, 1600000000);
    EXPECT_EQ(status.size, 9);
    EXPECT_FALSE(status.isDirectory);
    // A missing source or a folder as source copies nothing.
    EXPECT_FALSE(CopyFileA(ViaZ(dir.File("none")).c_str(), ViaZ(dir.File("n2")).c_str(), FALSE));
    EXPECT_FALSE(CopyFileA(ViaZ(dir.Path()).c_str(), ViaZ(dir.File("n3")).c_str(), FALSE));
    EXPECT_FALSE(std::filesystem::exists(dir.File("n2")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("n3")));
}

TEST(FileSystem, CreateDirectoryMakesTheDriveFolder) {
    TempDir dir;
    const ScopedEnv dataHome("XDG_DATA_HOME", dir.Path());
    // Drive C: maps to a drive_c folder under XDG_DATA_HOME, as the check below shows.
    EXPECT_TRUE(CreateDirectoryA("C:\\Moonwhistle", nullptr));
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path() + "/moonwhistle/drive_c/Moonwhistle"));
    EXPECT_FALSE(CreateDirectoryA("C:\\Moonwhistle", nullptr));  // exists already
    // No parent folders are made, so a missing parent makes the call fail.
    EXPECT_FALSE(CreateDirectoryA("C:\\No\\Parent", nullptr));
    EXPECT_EQ(ProgramPathFromHost(dir.Path() + "/moonwhistle/drive_c/Moonwhistle"), "C:\\Moonwhistle");
}

TEST(FileSystem, CurrentDirectoryInProgramForm) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path() + "/Folder");
    // The working directory is saved and restored at the end, so other tests see it unchanged.
    char* old = getcwd(nullptr, 0);
    ASSERT_TRUE(SetCurrentDirectoryA(ViaZ(dir.File("FOLDER")).c_str()));
    // A zero-size buffer gets the length needed including the NUL; a big enough buffer gets the
    // length without it.
    const DWORD needed = GetCurrentDirectoryA(0, nullptr);
    const std::string expected = ViaZ(dir.File("Folder"));
    EXPECT_EQ(needed, expected.size() + 1);
    std::string buffer(needed, '\0');
    EXPECT_EQ(GetCurrentDirectoryA(needed, buffer.data()), expected.size());
    EXPECT_EQ(buffer.c_str(), expected);
    EXPECT_FALSE(SetCurrentDirectoryA(ViaZ(dir.File("missing")).c_str()));
    ASSERT_EQ(chdir(old), 0);
    free(old);
}

// Inside is by whole names after links, "." and ".." are resolved, with letter case as
// program paths take it; the path need not exist yet.
TEST(FileSystem, IsSameOrInsideFolder) {
    TempDir dir;
    std::filesystem::create_directories(dir.File("Game/Data"));
    std::filesystem::create_directories(dir.File("Other"));
    std::filesystem::create_directory_symlink(dir.File("Game/Data"), dir.File("Other/link"));
    const std::string game = ViaZ(dir.File("Game"));
    struct Case {
        std::string path;
        bool inside;
    };
    const Case cases[] = {
        {game, true},
        {game + "\\", true},
        {game + "\\inst\\deeper\\", true},
        {ViaZ(dir.File("GAME/DATA")), true},
        {ViaZ(dir.File("Other/link/new")), true},
        {ViaZ(dir.File("Other/../Game/x")), true},
        {ViaZ(dir.File("Game2")), false},
        {ViaZ(dir.File("Gam")), false},
        {ViaZ(dir.File("Other")), false},
        {ViaZ(dir.Path()), false},
        {"Q:\\nowhere", false},
    };
    // Game2 and Gam share a prefix with Game but are not inside it; the link under Other leads
    // into Game/Data, and Q: has no mapping.
    for (const Case& c : cases) EXPECT_EQ(IsSameOrInsideFolder(c.path, game), c.inside) << c.path;
}

TEST(FileSystem, FreeSpaceIn64Bits) {
    // Other programs write to the disk while the test runs: the reported space must lie
    // between statvfs readings taken just before and just after it (within a few clusters).
    // A busy disk can move across one such window; one of a few tries must hold.
    DWORD sectors = 0, bytes = 0, freeClusters = 0, total = 0;
    bool within = false;
    for (int attempt = 0; attempt < 20 && !within; ++attempt) {
        struct statvfs before {
        }, after{};
        ASSERT_EQ(statvfs("/", &before), 0);
        ASSERT_TRUE(GetDiskFreeSpaceA("Z:\\", &sectors, &bytes, &freeClusters, &total));
        ASSERT_EQ(statvfs("/", &after), 0);
        const uint64_t first = static_cast<uint64_t>(before.f_bavail) * before.f_frsize;
        const uint64_t last = static_cast<uint64_t>(after.f_bavail) * after.f_frsize;
        const uint64_t cluster = static_cast<uint64_t>(sectors) * bytes;
        const uint64_t reported = cluster * freeClusters;
        // The reported space may fall up to four clusters outside the two readings: with 4096-byte
        // clusters and readings of 10,000,000 and 9,990,000 bytes, it must lie between 9,973,616
        // and 10,016,384.
        within = reported + cluster * 4 >= std::min(first, last) && reported <= std::max(first, last) + cluster * 4;
    }
    EXPECT_TRUE(within) << "free clusters " << freeClusters << " of " << sectors * bytes << " bytes";
    // Drive Q: reports no free space and the call fails.
    EXPECT_FALSE(GetDiskFreeSpaceA("Q:\\", &sectors, &bytes, &freeClusters, &total));
}

}  // namespace
